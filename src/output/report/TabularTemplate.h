#pragma once

#include "output/report/ReportDataSet.h"
#include "output/report/ReportTemplate.h"

#include <QList>
#include <QSet>
#include <QString>

namespace Report {

// What the first rows of a data set say about one of its fields.
struct FieldInfo
{
    QString name;    // as registered: "importe.003"
    QString caption; // for the column header: "Importe"
    bool numeric = false;
    bool decimals = false; // some value has a fractional part
    bool total = false;    // worth a total at the foot of the column
    int chars = 4;         // the widest text seen, header included
};

// Reads up to sampleRows rows (and goes back to the first) to tell numbers
// from texts and to size the columns.
QList<FieldInfo> analyseFields(ReportDataSet &dataSet, int sampleRows = 500);

// "importe_neto.003" → "Importe neto".
QString fieldCaption(const QString &field);

struct TabularOptions
{
    QString title;
    bool landscape = false;
    QSet<QString> excluded; // "Datos.importe.003": fields left out
};

// A tabular template of the bound data sets, as the designer starts one: a
// title with the company variables that were given, one column per field,
// totals of the numeric columns, page numbers.
ReportTemplate makeTabularTemplate(const QList<ReportDataSet *> &dataSets,
                                   const QList<TemplateVariable> &variables,
                                   const TabularOptions &options);

} // namespace Report
