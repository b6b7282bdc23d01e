/*
 * Wraps a data source given as five callbacks in a cursor that also counts the row it stands on,
 * so the engine can return to an earlier row with moveTo. tableCallbacks supplies such callbacks
 * over rows held in memory.
 */
#include "output/report/ReportDataSet.h"

namespace Report {

QStringList parseFieldList(const QString &fieldList)
{
    QStringList out;
    // Consecutive or trailing separators give empty names, which are skipped: "a;;b;" yields a and
    // b.
    for (const QString &f : fieldList.split(QLatin1Char(';'))) {
        if (!f.isEmpty())
            out.append(f);
    }
    return out;
}

ReportDataSet::ReportDataSet(QString name, QStringList fields, DataSetCallbacks callbacks)
    : m_name(std::move(name)), m_fields(std::move(fields)), m_callbacks(std::move(callbacks))
{
}

int ReportDataSet::fieldIndex(const QString &field) const
{
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i].compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void ReportDataSet::first()
{
    if (m_callbacks.first)
        m_callbacks.first();
    m_position = 0;
}

void ReportDataSet::next()
{
    if (eof())
        return;
    if (m_callbacks.next)
        m_callbacks.next();
    ++m_position;
}

void ReportDataSet::prior()
{
    if (m_position <= 0)
        return;
    if (m_callbacks.prior)
        m_callbacks.prior();
    --m_position;
}

bool ReportDataSet::eof() const
{
    // Without an eof callback the set counts as ended, so next() never moves it.
    return m_callbacks.eof ? m_callbacks.eof() : true;
}

QVariant ReportDataSet::value(int field) const
{
    if (field < 0 || field >= m_fields.size() || !m_callbacks.value)
        return QVariant();
    return m_callbacks.value(m_fields[field]);
}

void ReportDataSet::moveTo(int position)
{
    // Rewinds to the start when the target is nearer row 0 than the current row. At row 10,
    // moveTo(3) tests 3 < 7, so it calls first() and then next() three times; moveTo(6) tests 6 <
    // 4, which is false, so it calls prior() four times.
    if (position < m_position - position) {
        first();
    }
    while (m_position > position)
        prior();
    // Stops early at eof, so a target past the last row leaves the position at the end.
    while (m_position < position && !eof())
        next();
}

DataSetCallbacks tableCallbacks(const QStringList &columns, const RowSet &rows)
{
    struct State
    {
        QStringList columns;
        RowSet rows;
        qsizetype position = 0;
    };
    // All five lambdas share one State through the shared pointer. It holds its own columns and
    // rows and lives as long as any copy of the callbacks.
    auto s = std::make_shared<State>(State{columns, rows, 0});
    DataSetCallbacks cb;
    cb.first = [s] { s->position = 0; };
    cb.next = [s] { s->position = std::min(s->position + 1, s->rows.size()); };
    cb.prior = [s] { s->position = std::max<qsizetype>(s->position - 1, 0); };
    cb.eof = [s] { return s->position >= s->rows.size(); };
    cb.value = [s](const QString &field) -> QVariant {
        if (s->position < 0 || s->position >= s->rows.size())
            return QVariant();
        // An exact column match is tried first. Only when it fails are the names compared without
        // regard to case, and the first such match wins.
        const qsizetype c = s->columns.indexOf(field, 0);
        if (c < 0) {
            for (qsizetype i = 0; i < s->columns.size(); ++i) {
                if (s->columns[i].compare(field, Qt::CaseInsensitive) == 0)
                    return s->rows[s->position].value(i);
            }
            return QVariant();
        }
        return s->rows[s->position].value(c);
    };
    return cb;
}

} // namespace Report
