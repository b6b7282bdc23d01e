#pragma once

#include "output/report/ReportTemplate.h"

#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

class QPainter;

namespace Report {

// The figures of one chart, collected while the report was prepared.
struct ChartData
{
    struct Series
    {
        QString name;
        QStringList labels;
        QList<double> values;
    };
    ChartKind kind = ChartKind::Bars;
    QString title;
    QString xTitle; // axis titles of bars, lines and points
    QString yTitle;
    bool legend = true; // series names (pie: labels and shares)
    QList<Series> series;
};

// Sorts by value and folds the values after the first topN into one item.
void arrangeSeries(ChartData::Series &series, int sortOrder, int topN, const QString &topNCaption);

// Draws with plain painter calls, so the screen, the printer and the PDF show
// the same chart. The painter works in template pixels.
void drawChart(QPainter &painter, const QRectF &rect, const ChartData &chart);

// The text a value label shows: two decimals when it has any, grouped.
QString chartValueText(double value);

} // namespace Report
