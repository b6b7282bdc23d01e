/*
 * Builds the ChartData for one chart object at print time. The chart kind comes from its compiled
 * expression; it defaults to 3, and an error value or a number outside 1..4 also gives 3, with a
 * logged error. Each series takes its points from fixed lists, from a collector filled as its data
 * band printed, or from a full pass over its data set. arrangeSeries then orders and trims the
 * series.
 */
#include "output/report/ReportLayoutPrivate.h"

namespace Report::LayoutDetail {

ChartData Layout::chartData(const CompiledObject &co)
{
    ChartData data;
    data.title = co.obj->chartTitle;
    data.xTitle = co.obj->chartXTitle;
    data.yTitle = co.obj->chartYTitle;
    data.legend = co.obj->chartLegend;
    int kind = 3;
    if (co.chartKind) {
        const Value v = evaluate(*co.chartKind, *this);
        kind = static_cast<int>(v.toNumber().truncated());
        if (v.isError() || kind < 1 || kind > 4) {
            m_log.error(QStringLiteral(
                            "%1: la clase de gráfica «%2» no es 1, 2, 3 ni 4; se dibuja de barras")
                            .arg(co.obj->name, v.toText()));
            kind = 3;
        }
    }
    data.kind = static_cast<ChartKind>(kind);
    for (const SeriesSource &s : co.series) {
        ChartData::Series series;
        series.name = s.title;
        if (s.source == ChartSeriesSpec::Source::Fixed) {
            series.labels = s.fixedLabels;
            series.values = s.fixedValues;
        } else if (s.collector >= 0) {
            series.labels = m_collectorState[s.collector].labels;
            series.values = m_collectorState[s.collector].values;
        } else if (s.dataSet >= 0 && s.x && s.y) {
            ReportDataSet *ds = m_dataSets[s.dataSet];
            // The data set's row is saved and restored, so the walk leaves printing where it was.
            // The loop stops at eof or once guard reaches kMaxRows.
            const int back = ds->position();
            ds->first();
            qint64 guard = 0;
            while (!ds->eof() && ++guard < kMaxRows) {
                series.labels.append(evaluate(*s.x, *this).toText());
                series.values.append(evaluate(*s.y, *this).toNumber().toDouble());
                ds->next();
            }
            ds->moveTo(back);
        }
        arrangeSeries(series, s.sortOrder, s.topN, s.topNCaption);
        data.series.append(series);
    }
    return data;
}

} // namespace Report::LayoutDetail
