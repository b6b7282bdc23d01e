#pragma once

#include <QImage>
#include <QRectF>
#include <QWidget>

#include <functional>

class QPainter;

// A chart picture on a form. The chart itself is drawn by whoever owns the figures,
// the report engine (Report::drawChart in output/report/ReportChart.h), so the
// screen shows the very drawing the printed report and its PDF show:
//
//     chart->setChart([data](QPainter &p, const QRectF &r) { Report::drawChart(p, r, data); });
//
// The kit takes the drawing as a function so that it needs no report engine of its
// own (the forms sit above both). Without a chart the picture is plain white.
class ChartView : public QWidget
{
    Q_OBJECT

public:
    using Drawing = std::function<void(QPainter &painter, const QRectF &rect)>;

    explicit ChartView(QWidget *parent = nullptr);

    void setChart(Drawing drawing);
    void clearChart();
    bool hasChart() const { return static_cast<bool>(m_drawing); }

    // The picture as the control shows it, at its current size.
    QImage picture() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void paint(QPainter &painter) const;

    Drawing m_drawing;
};
