#pragma once

#include "core/Result.h"
#include "gateway/Backend.h"
#include "gateway/StatementBuilder.h"

#include <QString>
#include <QStringList>

#include <memory>

class TAdoDataSource;

// The open result of one statement, fetched whole when it is created. Column
// numbers are 1-based, as the kit counts them. Whoever receives an open query
// closes it.
class TSQLQuery
{
public:
    TSQLQuery(std::shared_ptr<TAdoDataSource> dataSource, BuiltStatement statement,
              QString process = QStringLiteral("GENERAL"));
    TSQLQuery(std::shared_ptr<TAdoDataSource> dataSource, const QString &select,
              QString process = QStringLiteral("GENERAL"));

    // Runs the statement; a failure has been shown and leaves 0 rows.
    TSQLQuery &Create();

    int RecCount() const { return m_open ? static_cast<int>(m_rows.size()) : 0; }
    // The rows from the current one to the end; afterwards the position is
    // past the last row.
    RowSet GetRows();
    void Close();
    bool isClosed() const { return m_closed; }

    void GoTop() { m_position = 0; }
    void Skip(int n = 1);
    bool Eof() const { return m_position >= RecCount(); }
    bool Bof() const { return m_position < 0; }
    int RecNo() const { return m_position + 1; }

    // oFieldByName(name):FieldGet — the value of a column of the current row
    // (column names compared without regard to case); null past the end.
    QVariant FieldGet(const QString &name) const;
    QVariant FieldGet(int column) const;
    Row currentRow() const;

    int FieldCount() const { return static_cast<int>(m_columns.size()); }
    QString FieldName(int n) const;
    QStringList FieldNames() const;
    QString FieldType(int n) const;
    int FieldLen(int n) const;
    const QList<ColumnInfo> &columns() const { return m_columns; }
    // Every row of the result, whatever the position (the report bridge reads them).
    const RowSet &allRows() const { return m_rows; }

    bool failed() const { return m_failed; }
    // Why it failed, in the words of the error box (the database's
    // descriptions), with the statement as traced as detail. Only when failed().
    const Error &error() const { return m_error; }
    bool hasResultSet() const { return m_hasResultSet; }
    const QString &cSelect() const { return m_statement.text; }
    const QString &cProcess() const { return m_process; }

private:
    std::shared_ptr<TAdoDataSource> m_dataSource;
    BuiltStatement m_statement;
    QString m_process;
    QList<ColumnInfo> m_columns;
    RowSet m_rows;
    int m_position = 0;
    bool m_open = false;
    bool m_closed = false;
    bool m_failed = false;
    Error m_error;
    bool m_hasResultSet = false;
};
