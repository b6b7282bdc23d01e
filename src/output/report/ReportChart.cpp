/*
 * Draws a chart into a rectangle on a QPainter, either as a pie or as bars, lines or points over a
 * value axis, and prepares series data for it. drawChart clips to the rectangle, places the
 * optional title and sends the remaining area to drawPie or drawAxes, or shows a no-data message.
 * Each of those draws its own legend through the shared palette, so series or slice i has the same
 * colour in the plot and in the legend. arrangeSeries sorts a series and folds its tail into one
 * entry before drawing, and chartValueText formats each value label, tick label and pie legend
 * value.
 */
#include "output/report/ReportChart.h"

#include "output/report/ReportFormat.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace Report {

namespace {

const QColor kPalette[] = {QColor(0x2F, 0x6F, 0xB3), QColor(0xE0, 0x7B, 0x22),
                           QColor(0x3E, 0x9A, 0x4A), QColor(0xC8, 0x3B, 0x3B),
                           QColor(0x7E, 0x5B, 0xA8), QColor(0x8C, 0x6A, 0x3F),
                           QColor(0xD4, 0x6F, 0xB0), QColor(0x70, 0x70, 0x70),
                           QColor(0xA8, 0xA8, 0x2A), QColor(0x2A, 0xA8, 0xB8)};

// Colours repeat every ten entries, so index 12 gets the same colour as index 2.
QColor paletteColor(int i)
{
    return kPalette[static_cast<size_t>(i) % (sizeof(kPalette) / sizeof(kPalette[0]))];
}

QFont chartFont(int pixels, bool bold = false)
{
    // Charts use one fixed family whatever fonts the template uses, with hinting turned off.
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

double niceStep(double range)
{
    // Aims at about five intervals by rounding the raw step up to 1, 2, 2.5, 5 or 10 times a power
    // of ten. A range of 37 gives raw 7.4 and magnitude 1, so the step is 10; zero, negative or
    // non-finite ranges fall back to 1.
    if (range <= 0 || !std::isfinite(range))
        return 1.0;
    const double raw = range / 5.0;
    const double mag = std::pow(10.0, std::floor(std::log10(raw)));
    const double n = raw / mag;
    const double nice = n <= 1 ? 1 : n <= 2 ? 2 : n <= 2.5 ? 2.5 : n <= 5 ? 5 : 10;
    return nice * mag;
}

void drawCentered(QPainter &p, const QRectF &r, const QString &text, int flags = Qt::AlignCenter)
{
    p.drawText(r, flags | Qt::TextSingleLine, text);
}

QString elided(const QFontMetricsF &fm, const QString &text, double width)
{
    // A negative width is clamped to zero, so narrow slots elide to nothing instead of failing.
    return fm.elidedText(text, Qt::ElideRight, std::max(0.0, width));
}

// Sizes in template pixels: 11 px prints at about 8 points, 9 px at 7.
constexpr int kTextPixels = 11;
constexpr int kValuePixels = 9;
constexpr int kTitlePixels = 13;

void drawLegend(QPainter &p, const QRectF &area, const QStringList &names, const QStringList &extra)
{
    const QFont font = chartFont(kTextPixels);
    p.setFont(font);
    const QFontMetricsF fm(font);
    // Each legend row is the font height plus 3 px, with an 8 px colour square and the text 12 px
    // to its right. Rows that would pass the area's bottom, allowing half a pixel of slack, are
    // dropped.
    const double row = fm.height() + 3;
    double y = area.top();
    for (int i = 0; i < names.size() && y + row <= area.bottom() + 0.5; ++i) {
        p.fillRect(QRectF(area.left(), y + (row - 8) / 2, 8, 8), paletteColor(i));
        QString text = names[i];
        if (i < extra.size() && !extra[i].isEmpty())
            text += QStringLiteral("  ") + extra[i];
        p.setPen(Qt::black);
        p.drawText(QPointF(area.left() + 12, y + (row - fm.height()) / 2 + fm.ascent()),
                   elided(fm, text, area.width() - 12));
        y += row;
    }
}

void drawPie(QPainter &p, const QRectF &area, const ChartData &chart)
{
    // Only the first series is drawn; drawChart has already checked that there is one.
    const ChartData::Series &s = chart.series.first();
    double total = 0;
    // Negative and zero values are left out of the total and get no slice, and their percentage
    // shows as 0.
    for (double v : s.values)
        total += v > 0 ? v : 0;
    if (total <= 0) {
        p.setPen(Qt::black);
        p.setFont(chartFont(kTextPixels));
        drawCentered(p, area, QStringLiteral("Sin datos"));
        return;
    }
    QStringList extra;
    for (double v : s.values)
        extra.append(
            QStringLiteral("%1 (%2%)")
                .arg(chartValueText(v),
                     Format::groupedFixed(Number::fromDouble(v > 0 ? v / total * 100.0 : 0), 1,
                                          QLatin1Char('.'), QLatin1Char(','))));
    const QFontMetricsF fm(chartFont(kTextPixels));
    double wanted = 0;
    for (int i = 0; i < s.labels.size(); ++i)
        wanted = std::max(
            wanted, fm.horizontalAdvance(s.labels[i] + QStringLiteral("  ") + extra.value(i)) + 14);
    // The legend takes the width its longest entry needs, but at most 45% of the area.
    const double legendWidth = chart.legend ? std::min(area.width() * 0.45, wanted) : 0.0;
    const double gap = chart.legend ? 10.0 : 0.0;
    // The diameter is the area height or the width left beside the legend, whichever is smaller,
    // but never under 10 px.
    const double d = std::max(10.0, std::min(area.height(), area.width() - legendWidth - gap));
    // Circle and legend side by side, the pair centred.
    const double left = area.left() + std::max(0.0, (area.width() - d - gap - legendWidth) / 2);
    const QRectF circle(left, area.top() + (area.height() - d) / 2, d, d);
    // Angles are in sixteenths of a degree (5760 is a full turn), starting at the top and running
    // clockwise by subtraction. With values 1 and 3 the first slice spans 1440 to 0, a quarter
    // turn. Both ends come from the rounded running sum, so rounding never leaves a gap between
    // slices.
    int start = 90 * 16;
    double accumulated = 0;
    for (int i = 0; i < s.values.size(); ++i) {
        const double v = s.values[i];
        if (v <= 0)
            continue;
        const int from = start - static_cast<int>(std::lround(accumulated / total * 5760.0));
        accumulated += v;
        const int to = start - static_cast<int>(std::lround(accumulated / total * 5760.0));
        p.setBrush(paletteColor(i));
        p.setPen(QPen(Qt::white, 1));
        p.drawPie(circle, from, to - from);
    }
    if (!chart.legend)
        return;
    const double legendRows = s.labels.size() * (fm.height() + 3);
    drawLegend(p,
               QRectF(circle.right() + 10,
                      area.top() + std::max(0.0, (area.height() - legendRows) / 2), legendWidth,
                      area.height()),
               s.labels, extra);
}

void drawAxes(QPainter &p, const QRectF &area, const ChartData &chart)
{
    // Category labels come from the first series only, while the number of slots is the length of
    // the longest series.
    QStringList categories = chart.series.first().labels;
    int count = 0;
    // Starting both bounds at 0 keeps zero inside the scale, so lo never exceeds 0 and bars always
    // grow from the zero line.
    double lo = 0;
    double hi = 0;
    for (const auto &s : chart.series) {
        count = std::max(count, static_cast<int>(s.values.size()));
        for (double v : s.values) {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    }
    if (count == 0) {
        p.setPen(Qt::black);
        p.setFont(chartFont(kTextPixels));
        drawCentered(p, area, QStringLiteral("Sin datos"));
        return;
    }
    // A flat range is widened by 1 so the step and the scale division stay finite.
    if (hi == lo)
        hi = lo + 1;
    const double step = niceStep(hi - lo);
    // The bounds are pushed outward to whole steps: with values up to 37 and a step of 10, hi
    // becomes 40, and the axis has four intervals and five labels.
    lo = std::floor(lo / step) * step;
    hi = std::ceil(hi / step) * step;

    const QFont font = chartFont(kTextPixels);
    p.setFont(font);
    const QFontMetricsF fm(font);
    double labelWidth = 0;
    QStringList ticks;
    // The number of ticks is capped at 50.
    const int tickCount = std::min(50, static_cast<int>(std::lround((hi - lo) / step)));
    for (int i = 0; i <= tickCount; ++i) {
        ticks.append(chartValueText(lo + i * step));
        labelWidth = std::max(labelWidth, fm.horizontalAdvance(ticks.last()));
    }
    // One series shows its name only when it has one; several always do.
    const bool legend =
        chart.legend && (chart.series.size() > 1 || !chart.series.first().name.isEmpty());
    const double legendHeight = legend ? fm.height() + 4 : 0;
    const double yTitleWidth = chart.yTitle.isEmpty() ? 0 : fm.height() + 4;
    const double xTitleHeight = chart.xTitle.isEmpty() ? 0 : fm.height() + 2;
    // The plot leaves room on the left for the turned y title and the widest tick label, half a
    // text line at the top, and room below for category labels, the x title and the legend row;
    // each side is at least 10 px.
    const QRectF plot(
        area.left() + yTitleWidth + labelWidth + 6, area.top() + fm.height() / 2,
        std::max(10.0, area.width() - yTitleWidth - labelWidth - 8),
        std::max(10.0, area.height() - fm.height() * 1.5 - 6 - legendHeight - xTitleHeight));
    // Maps a value to a y coordinate, with lo at the plot's bottom and hi at its top.
    const auto yOf = [&](double v) { return plot.bottom() - (v - lo) / (hi - lo) * plot.height(); };

    // Grid and value axis
    for (int i = 0; i <= tickCount; ++i) {
        const double y = yOf(lo + i * step);
        p.setPen(QPen(QColor(0xD8, 0xD8, 0xD8), 0.5));
        p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        p.setPen(Qt::black);
        drawCentered(
            p, QRectF(area.left() + yTitleWidth, y - fm.height() / 2, labelWidth + 2, fm.height()),
            ticks[i], Qt::AlignRight | Qt::AlignVCenter);
    }
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(plot.bottomLeft(), plot.bottomRight());
    p.drawLine(plot.topLeft(), plot.bottomLeft());
    // A zero line is drawn only when the scale spans both signs.
    if (lo < 0 && hi > 0)
        p.drawLine(QPointF(plot.left(), yOf(0)), QPointF(plot.right(), yOf(0)));

    // Each category gets an equal slot across the plot width.
    const double slot = plot.width() / count;
    for (int i = 0; i < count; ++i) {
        const QString label = i < categories.size() ? categories[i] : QString();
        p.setPen(Qt::black);
        drawCentered(p, QRectF(plot.left() + i * slot, plot.bottom() + 3, slot, fm.height()),
                     elided(fm, label, slot - 2), Qt::AlignHCenter | Qt::AlignTop);
    }

    // Axis titles: the categories' under their labels, the values' turned
    // to read upwards beside the scale.
    p.setFont(font);
    p.setPen(Qt::black);
    if (!chart.xTitle.isEmpty())
        drawCentered(
            p, QRectF(plot.left(), plot.bottom() + 3 + fm.height() + 2, plot.width(), fm.height()),
            elided(fm, chart.xTitle, plot.width()), Qt::AlignHCenter | Qt::AlignTop);
    if (!chart.yTitle.isEmpty()) {
        p.save();
        p.translate(area.left() + fm.height() / 2, plot.center().y());
        p.rotate(-90);
        drawCentered(p, QRectF(-plot.height() / 2, -fm.height() / 2, plot.height(), fm.height()),
                     elided(fm, chart.yTitle, plot.height()));
        p.restore();
    }

    const QFont small = chartFont(kValuePixels);
    const QFontMetricsF sfm(small);
    const int seriesCount = static_cast<int>(chart.series.size());
    for (int si = 0; si < seriesCount; ++si) {
        const ChartData::Series &s = chart.series[si];
        const QColor c = paletteColor(si);
        if (chart.kind == ChartKind::Bars) {
            // The bars of one category share 70% of its slot, split evenly among the series, with
            // series 0 leftmost.
            const double groupWidth = slot * 0.7;
            const double barWidth = groupWidth / seriesCount;
            for (int i = 0; i < s.values.size(); ++i) {
                const double x = plot.left() + i * slot + (slot - groupWidth) / 2 + si * barWidth;
                const double y0 = yOf(std::max(lo, 0.0));
                const double y1 = yOf(s.values[i]);
                const QRectF bar(x, std::min(y0, y1), barWidth, std::fabs(y1 - y0));
                p.fillRect(bar, c);
                p.setFont(small);
                p.setPen(Qt::black);
                const QString text = chartValueText(s.values[i]);
                // A value label is drawn above its bar only when it fits within the bar width plus
                // 30% of the slot.
                if (sfm.horizontalAdvance(text) <= barWidth + slot * 0.3)
                    drawCentered(p,
                                 QRectF(x - slot * 0.15, bar.top() - sfm.height() - 1,
                                        barWidth + slot * 0.3, sfm.height()),
                                 text, Qt::AlignHCenter | Qt::AlignBottom);
            }
        } else {
            // Each point sits in the middle of its slot.
            QPolygonF points;
            for (int i = 0; i < s.values.size(); ++i)
                points.append(QPointF(plot.left() + (i + 0.5) * slot, yOf(s.values[i])));
            // Antialiasing is on for the polyline and the dots only, and is turned off again
            // before the labels.
            p.setRenderHint(QPainter::Antialiasing, true);
            if (chart.kind == ChartKind::Lines) {
                p.setPen(QPen(c, 2));
                p.setBrush(Qt::NoBrush);
                p.drawPolyline(points);
            }
            p.setPen(QPen(c.darker(130), 1));
            p.setBrush(c);
            // Points charts use larger dots than the markers on a line chart.
            const double r = chart.kind == ChartKind::Points ? 3.5 : 2.5;
            for (const QPointF &pt : points)
                p.drawEllipse(pt, r, r);
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setFont(small);
            p.setPen(Qt::black);
            for (int i = 0; i < points.size(); ++i)
                drawCentered(p,
                             QRectF(points[i].x() - slot / 2, points[i].y() - r - sfm.height() - 1,
                                    slot, sfm.height()),
                             chartValueText(s.values[i]), Qt::AlignHCenter | Qt::AlignBottom);
        }
    }
    // The legend is one row along the bottom with entries side by side; unnamed series are
    // numbered from 1.
    if (legend) {
        p.setFont(font);
        double x = plot.left();
        const double y = area.bottom() - legendHeight + 2;
        for (int si = 0; si < seriesCount; ++si) {
            const QString name = chart.series[si].name.isEmpty()
                                     ? QStringLiteral("Serie %1").arg(si + 1)
                                     : chart.series[si].name;
            p.fillRect(QRectF(x, y + (fm.height() - 8) / 2, 8, 8), paletteColor(si));
            p.setPen(Qt::black);
            p.drawText(QPointF(x + 11, y + fm.ascent()), name);
            x += 11 + fm.horizontalAdvance(name) + 14;
        }
    }
}

} // namespace

QString chartValueText(double value)
{
    const Number n = Number::fromDouble(value);
    // Values within 1e-9 of a whole number print without decimals, and all others with two.
    const bool whole = std::fabs(value - std::round(value)) < 1e-9;
    return Format::groupedFixed(n, whole ? 0 : 2, QLatin1Char('.'), QLatin1Char(','));
}

void arrangeSeries(ChartData::Series &series, int sortOrder, int topN, const QString &topNCaption)
{
    // Labels and values are first cut to the shorter of the two lengths.
    const int n = static_cast<int>(std::min(series.labels.size(), series.values.size()));
    series.labels.resize(n);
    series.values.resize(n);
    // With no sorting and no effective top-N limit, the series is left as it stands.
    if (sortOrder == 0 && (topN <= 0 || topN >= n))
        return;
    std::vector<int> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    if (sortOrder != 0) {
        // sortOrder 1 sorts ascending and any other non-zero value descending; the stable sort
        // keeps equal values in their original order.
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return sortOrder == 1 ? series.values[a] < series.values[b]
                                  : series.values[a] > series.values[b];
        });
    }
    ChartData::Series out;
    out.name = series.name;
    double rest = 0;
    for (int i = 0; i < n; ++i) {
        const int k = order[static_cast<size_t>(i)];
        // Entries past the first topN are summed into one rest entry, labelled with the caption or
        // a default. For example, values 5, 1, 3, 2 sorted descending with topN 2 give 5, 3 and a
        // rest of 3.
        if (topN > 0 && i >= topN) {
            rest += series.values[k];
            continue;
        }
        out.labels.append(series.labels[k]);
        out.values.append(series.values[k]);
    }
    if (topN > 0 && n > topN) {
        out.labels.append(topNCaption.isEmpty() ? QStringLiteral("Otros") : topNCaption);
        out.values.append(rest);
    }
    series = out;
}

void drawChart(QPainter &p, const QRectF &rect, const ChartData &chart)
{
    p.save();
    // Clipping to the rectangle keeps labels and legends from spilling out, and the save and
    // restore hand the painter back unchanged.
    p.setClipRect(rect);
    // The chart is inset 6 px on every side, and a title takes its line height plus 4 px off the
    // top.
    QRectF area = rect.adjusted(6, 6, -6, -6);
    if (!chart.title.isEmpty()) {
        const QFont tf = chartFont(kTitlePixels, true);
        p.setFont(tf);
        p.setPen(Qt::black);
        const double h = QFontMetricsF(tf).height();
        drawCentered(p, QRectF(area.left(), area.top(), area.width(), h), chart.title);
        area.setTop(area.top() + h + 4);
    }
    // No series, or an area under 10 px in either direction, shows the no-data text instead of a
    // chart.
    if (chart.series.isEmpty() || area.width() < 10 || area.height() < 10) {
        p.setFont(chartFont(kTextPixels));
        p.setPen(Qt::black);
        drawCentered(p, area, QStringLiteral("Sin datos"));
    } else if (chart.kind == ChartKind::Pie) {
        drawPie(p, area, chart);
    } else {
        drawAxes(p, area, chart);
    }
    p.restore();
}

} // namespace Report
