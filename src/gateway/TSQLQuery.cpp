/*
 * Holds the whole result of one statement in memory, with a cursor over it. Create runs the
 * statement through the data source's query and keeps columns and rows only on success. The
 * navigation and field methods then read those lists through a 0-based position, where -1 means
 * before the first row and RecCount means past the last. Close empties the lists and marks the
 * query closed, after which RecCount reads 0.
 */
#include "gateway/TSQLQuery.h"

#include "gateway/TAdoDataSource.h"

TSQLQuery::TSQLQuery(std::shared_ptr<TAdoDataSource> dataSource, BuiltStatement statement,
                     QString process)
    : m_dataSource(std::move(dataSource)), m_statement(std::move(statement)),
      m_process(std::move(process))
{
}

TSQLQuery::TSQLQuery(std::shared_ptr<TAdoDataSource> dataSource, const QString &select,
                     QString process)
    : TSQLQuery(std::move(dataSource), BuiltStatement{select, select}, std::move(process))
{
}

TSQLQuery &TSQLQuery::Create()
{
    // Create may be called again, so everything from an earlier run is reset first.
    m_rows.clear();
    m_columns.clear();
    m_position = 0;
    m_failed = false;
    m_closed = false;
    if (!m_dataSource) {
        // No connection at all: the same as a closed one.
        TAdoDataSource::showClosed(QStringLiteral("TSQLQuery:Create"));
        m_failed = true;
        // The detail is the traced statement, so secret values stay masked.
        m_error = Error{QStringLiteral("Connection closed"), m_statement.traced};
        m_open = false;
        return *this;
    }
    Outcome outcome = m_dataSource->query(m_statement, QStringLiteral("TSQLQuery:Create"));
    m_failed = !outcome.ok;
    m_error = Error();
    if (m_failed) {
        QStringList descriptions;
        for (const ProviderError &error : outcome.errors)
            descriptions.append(error.description);
        m_error = Error{descriptions.join(QLatin1Char('\n')), m_statement.traced};
        // Errors with empty descriptions, or no errors at all, still produce a message.
        if (m_error.message.isEmpty())
            m_error.message = QStringLiteral("Error desconocido del proveedor.");
    }
    m_open = outcome.ok;
    m_hasResultSet = outcome.ok && outcome.hasResultSet;
    if (outcome.ok) {
        m_columns = std::move(outcome.columns);
        m_rows = std::move(outcome.rows);
    }
    return *this;
}

RowSet TSQLQuery::GetRows()
{
    RowSet rows;
    // Position -1 (Bof) also returns every row, and a position at or past the end returns none.
    // With 5 rows at position 2, rows 3 to 5 come back and the position becomes 5.
    if (m_position <= 0)
        rows = m_rows;
    else if (m_position < m_rows.size())
        rows = m_rows.mid(m_position);
    m_position = RecCount();
    return rows;
}

void TSQLQuery::Close()
{
    m_rows.clear();
    // squeeze also releases the memory the rows held, not only their count.
    m_rows.squeeze();
    m_columns.clear();
    m_open = false;
    m_closed = true;
    m_position = 0;
}

void TSQLQuery::Skip(int n)
{
    // Clamped to the range -1 to RecCount. With 3 rows at position 2, Skip(5) stops at 3 (Eof) and
    // Skip(-10) stops at -1 (Bof).
    m_position = std::clamp(m_position + n, -1, RecCount());
}

Row TSQLQuery::currentRow() const
{
    if (m_position < 0 || m_position >= RecCount())
        return {};
    return m_rows.at(m_position);
}

QVariant TSQLQuery::FieldGet(int column) const
{
    if (m_position < 0 || m_position >= RecCount() || column < 1 || column > FieldCount())
        return {};
    // Column numbers are 1-based; value() gives a null QVariant when the row is shorter than the
    // column list.
    return m_rows.at(m_position).value(column - 1);
}

QVariant TSQLQuery::FieldGet(const QString &name) const
{
    for (int i = 0; i < m_columns.size(); ++i) {
        // When names repeat, the first matching column wins.
        if (m_columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return FieldGet(i + 1);
    }
    return {};
}

QString TSQLQuery::FieldName(int n) const
{
    return n >= 1 && n <= FieldCount() ? m_columns.at(n - 1).name : QString();
}

QStringList TSQLQuery::FieldNames() const
{
    QStringList names;
    for (const ColumnInfo &column : m_columns)
        names.append(column.name);
    return names;
}

QString TSQLQuery::FieldType(int n) const
{
    return n >= 1 && n <= FieldCount() ? QString(m_columns.at(n - 1).type) : QString();
}

int TSQLQuery::FieldLen(int n) const
{
    if (n < 1 || n > FieldCount())
        return 0;
    const ColumnInfo &column = m_columns.at(n - 1);
    // Logical and date columns report the fixed lengths 1 and 8, whatever length the backend gave.
    if (column.type == QLatin1Char('L'))
        return 1;
    if (column.type == QLatin1Char('D'))
        return 8;
    return column.length;
}
