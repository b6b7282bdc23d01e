#pragma once

#include "core/Result.h"
#include "output/report/ReportChart.h"
#include "output/report/ReportTemplate.h"

#include <QByteArray>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>

class QPainter;

namespace Report {

// How a run of text looks; shared by every item a memo prints.
struct TextLook
{
    QFont font;
    QFontMetricsF metrics{QFont()};
    QColor color = Qt::black;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    double gapX = 2.0;
    double gapY = 1.0;
    double lineSpacing = 2.0;
    double lineHeight = 0; // font height plus line spacing
};

// Frame and fill of a memo or shape, or the pen of a line.
struct BoxLook
{
    FrameSpec frame;
    QColor fill;
};

// One thing drawn on a page, in template pixels from the paper's corner.
struct PageItem
{
    enum class Kind : quint8 { Text, Box, Line, Shape, Image, Chart };
    // Rotated text turns about the centre of its rectangle, counter-clockwise.
    enum Flag : quint8 { Clip = 1, Rotate90 = 2, Rotate180 = 4, Rotate270 = 8 };
    Kind kind = Kind::Text;
    quint8 flags = 0;
    quint8 shape = 0; // ShapeKind for shapes
    int look = -1;    // TextLook of a text
    int box = -1;     // BoxLook of a text, box, shape or line
    int payload = -1; // image or chart number
    QRectF rect;      // a line runs from topLeft to bottomRight
    // Lines of a text: '\n' ends a paragraph, U+2028 a line the text wrapped
    // (only those are spread out by block alignment).
    QString text;
};

struct PreparedPage
{
    double width = 0; // template pixels
    double height = 0;
    QList<PageItem> items;
};

// The prepared report: pages of drawing items, ready for any device.
class PreparedReport
{
public:
    QList<PreparedPage> pages;
    QList<TextLook> textLooks;
    QList<BoxLook> boxLooks;
    QList<QImage> images;
    QList<ChartData> charts;
    QString title;

    int pageCount() const { return static_cast<int>(pages.size()); }
    bool isEmpty() const { return pages.isEmpty(); }

    // Paints a page; the painter is set up in template pixels (96 per inch)
    // with the paper's top left corner at the origin.
    void paintPage(QPainter &painter, int index) const;

    // The texts of a page in the order they were placed (tests, search).
    QStringList pageTexts(int index) const;
};

// Writes the report as a PDF file, page by page in its own paper sizes.
// The file appears complete or not at all.
Result<void> exportPdf(const PreparedReport &report, const QString &path);

// Several reports drawn one after another into one PDF in memory, each from a
// page of its own; firstPages gets the index of each report's first page, to
// cut the document per report. Its fonts are embedded once for all of them,
// which is most of what writing a short report costs.
Result<QByteArray> pdfOfSeveral(const QList<PreparedReport> &reports, QList<int> &firstPages);

// The font a template face stands for among the installed ones.
QString mappedFontFamily(const QString &face);
QFont makeFont(const FontSpec &desc);

// The soft line break used between the lines of a wrapped paragraph.
inline constexpr QChar kWrapBreak = QChar(0x2028);

} // namespace Report
