/*
 * Paints a white background, then the stored drawing stretched over the whole widget. A single
 * paint routine serves both screen repaints and the off-screen picture().
 */
#include "ui/ChartView.h"

#include <QPainter>

ChartView::ChartView(QWidget *parent) : QWidget(parent)
{
    // paint() fills every pixel white first, so Qt may skip clearing the background before each
    // repaint.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ChartView::setChart(Drawing drawing)
{
    m_drawing = std::move(drawing);
    update();
}

void ChartView::clearChart()
{
    setChart(Drawing());
}

void ChartView::paint(QPainter &painter) const
{
    painter.fillRect(rect(), Qt::white);
    if (!m_drawing)
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    m_drawing(painter, QRectF(rect()));
}

QImage ChartView::picture() const
{
    QImage image(size(), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    paint(painter);
    return image;
}

void ChartView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paint(painter);
}
