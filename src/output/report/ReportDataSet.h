#pragma once

#include "core/RowSet.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

namespace Report {

// The five callbacks through which the engine reads a data set: nothing else
// of the data is known to it.
struct DataSetCallbacks
{
    std::function<void()> first;
    std::function<void()> next;
    std::function<void()> prior;
    std::function<bool()> eof;
    std::function<QVariant(const QString &field)> value;
};

// "a;b;c;" → a, b, c (empty names dropped).
QStringList parseFieldList(const QString &fieldList);

// A data set registered with the engine. It keeps count of the row it stands
// on so that the engine can come back to a row (keep-together, charts).
class ReportDataSet
{
public:
    ReportDataSet(QString name, QStringList fields, DataSetCallbacks callbacks);

    const QString &name() const { return m_name; }
    const QStringList &fields() const { return m_fields; }
    // Field names compare without regard to case; -1 when there is none.
    int fieldIndex(const QString &field) const;

    void first();
    void next();
    void prior();
    bool eof() const;
    QVariant value(int field) const;

    int position() const { return m_position; }
    void moveTo(int position);

private:
    QString m_name;
    QStringList m_fields;
    DataSetCallbacks m_callbacks;
    int m_position = 0;
};

// Callbacks over rows held in memory, fields named as the columns.
DataSetCallbacks tableCallbacks(const QStringList &columns, const RowSet &rows);

} // namespace Report
