#pragma once

#include "output/report/ReportFormat.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSet>
#include <QString>
#include <QStringList>

namespace Report {

// Geometry is in template pixels (96 per inch) throughout; page sizes and
// margins arrive in millimetres and are kept in millimetres on the page.
constexpr double kPixelsPerMm = 96.0 / 25.4;

struct FontSpec
{
    QString name = QStringLiteral("Arial");
    int pixelHeight = 13; // the template's Font.Height, made positive
    int style = 0;        // 1 bold, 2 italic, 4 underline, 8 strike-out
    QColor color = Qt::black;
    bool operator==(const FontSpec &) const = default;
};

struct FrameSpec
{
    enum Side { Left = 1, Right = 2, Top = 4, Bottom = 8 };
    int sides = 0;
    QColor color = Qt::black;
    double width = 1.0;
    Qt::PenStyle style = Qt::SolidLine;
    bool operator==(const FrameSpec &) const = default;
};

enum class HAlign : quint8 { Left, Center, Right, Block };
enum class VAlign : quint8 { Top, Center, Bottom };
enum class StretchMode : quint8 { None, ActualHeight, MaxHeight };
enum class ShiftMode : quint8 { Always, Never, WhenOverlapped };
enum class ShapeKind : quint8 {
    Rectangle,
    RoundRectangle,
    Ellipse,
    Triangle,
    Diamond,
    Diagonal1,
    Diagonal2
};
enum class ChartKind : quint8 { Pie = 1, Lines = 2, Bars = 3, Points = 4 };

// One series of a chart: where its labels and values come from.
struct ChartSeriesSpec
{
    enum class Source : quint8 { DataSet, Band, Fixed };
    Source source = Source::DataSet;
    QString dataSet;
    QString dataBand;
    QString xSource; // an expression (Fixed: values separated by ';')
    QString ySource;
    QString title;
    int sortOrder = 0; // 0 none, 1 ascending, 2 descending (by value)
    int topN = 0;
    QString topNCaption;
    bool operator==(const ChartSeriesSpec &) const = default;
};

struct ReportObject
{
    enum class Kind : quint8 { Memo, Line, Shape, Picture, Chart, Subreport };
    Kind kind = Kind::Memo;
    QString name;
    QRectF rect; // relative to the band
    bool visible = true;
    QString visibleExpression; // when set, printed only where it is true

    // Memo
    QString text;
    FontSpec font;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    FrameSpec frame;
    QColor fill; // invalid: transparent
    DisplayFormat displayFormat;
    bool hideZeros = false;
    bool wordWrap = true;
    bool autoWidth = false;
    bool allowExpressions = true;
    bool suppressRepeated = false;
    QString openDelimiter = QStringLiteral("[");
    QString closeDelimiter = QStringLiteral("]");
    StretchMode stretchMode = StretchMode::None;
    ShiftMode shiftMode = ShiftMode::Always;
    double gapX = 2.0;
    double gapY = 1.0;
    double lineSpacing = 2.0;
    int rotation = 0; // 0, 90, 180 or 270 degrees, counter-clockwise
    // Conditional look: where the condition is true, the font takes this
    // colour and style and the box this fill (invalid colour, -1: unchanged).
    QString highlightCondition;
    QColor highlightFontColor;
    int highlightFontStyle = -1;
    QColor highlightFill;

    // Line
    bool diagonal = false;

    // Shape
    ShapeKind shape = ShapeKind::Rectangle;
    double curve = 2.0;

    // Picture
    QImage picture;
    bool pictureStretched = true;
    bool keepAspectRatio = true;
    bool pictureCentered = false;

    // Chart
    QString chartKind = QStringLiteral("3"); // a number or an expression
    QList<ChartSeriesSpec> series;
    QString chartTitle;
    QString chartXTitle; // under the categories
    QString chartYTitle; // beside the values, turned
    bool chartLegend = true;

    // Subreport
    QString subreportPage;
};

struct Band
{
    enum class Kind : quint8 {
        ReportTitle,
        PageHeader,
        Header,
        MasterData,
        DetailData,
        Footer,
        GroupHeader,
        GroupFooter,
        ReportSummary,
        PageFooter,
        Child
    };
    Kind kind = Kind::MasterData;
    QString name;
    double top = 0;
    double height = 0;
    bool visible = true;
    QString visibleExpression; // when set, printed only where it is true
    bool stretched = false;
    bool startNewPage = false;
    bool keepTogether = false;
    bool reprintOnNewPage = false;
    bool printOnFirstPage = true;
    bool printOnLastPage = true;
    QString childName;
    // Data bands
    QString dataSet;
    int rowCount = 0;
    QString filter;
    // Group header
    QString condition;
    QList<ReportObject> objects;

    bool isData() const { return kind == Kind::MasterData || kind == Kind::DetailData; }
};

struct Page
{
    QString name;
    double paperWidth = 210.0; // millimetres
    double paperHeight = 297.0;
    double leftMargin = 10.0;
    double rightMargin = 10.0;
    double topMargin = 10.0;
    double bottomMargin = 10.0;
    bool landscape = false;
    int paperSize = 9;
    bool titleBeforeHeader = true;
    QList<Band> bands;

    double widthPx() const { return paperWidth * kPixelsPerMm; }
    double heightPx() const { return paperHeight * kPixelsPerMm; }
    // The printable area, in pixels from the paper's top left corner.
    QRectF printableRect() const
    {
        return QRectF(leftMargin * kPixelsPerMm, topMargin * kPixelsPerMm,
                      (paperWidth - leftMargin - rightMargin) * kPixelsPerMm,
                      (paperHeight - topMargin - bottomMargin) * kPixelsPerMm);
    }
};

struct TemplateVariable
{
    QString category;
    QString name;
    QString value; // an expression
    bool operator==(const TemplateVariable &) const = default;
};

struct ReportTemplate
{
    QList<Page> pages;
    QStringList dataSets;              // the data sets the template names
    QList<TemplateVariable> variables; // defaults; the program's values win
};

// What the reader and the engine noticed: things skipped (notes) and things
// wrong in the template (errors).
struct LogEntry
{
    enum class Severity : quint8 { Note, Error };
    Severity severity = Severity::Note;
    QString text;
    bool operator==(const LogEntry &) const = default;
};

class LoadLog
{
public:
    void note(const QString &text) { add(LogEntry::Severity::Note, text); }
    void error(const QString &text) { add(LogEntry::Severity::Error, text); }
    const QList<LogEntry> &entries() const { return m_entries; }
    bool hasErrors() const;
    QStringList lines() const; // "nota: ..." / "error: ..."
    void clear()
    {
        m_entries.clear();
        m_seen.clear();
    }

private:
    void add(LogEntry::Severity severity, const QString &text);
    QList<LogEntry> m_entries;
    QSet<QString> m_seen;
};

QString bandKindName(Band::Kind kind); // "TfrxMasterData" …

} // namespace Report
