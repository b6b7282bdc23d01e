/*
 * Turns a ReportTemplate into XML text and saves it to disk. templateToXml walks the template in
 * document order: datasets, then variables grouped by category, then each page with its bands and
 * each band's objects. writeObject emits one element per object and picks its attributes by the
 * object's kind. Enumerations become fixed names by indexing static arrays with the enum value,
 * and many attributes are left out while they hold their default. writeTemplate builds the whole
 * XML in memory first and only then writes it through a QSaveFile.
 */
#include "output/report/TemplateWriter.h"

#include "core/SaveFile.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamWriter>

namespace Report {

namespace {

constexpr qint64 kNoColor = 0x1FFFFFFF; // clNone

// Packs the color into one integer with red in the low byte, green in the next and blue in the
// third, dropping alpha. For example, (255, 128, 0) gives 255 | (128 << 8) = 33023. An invalid
// color writes kNoColor instead.
QString colorText(const QColor &c)
{
    if (!c.isValid())
        return QString::number(kNoColor);
    return QString::number(c.red() | (c.green() << 8) | (c.blue() << 16));
}

// Uses ten significant digits in the shorter of fixed or exponent form, so 12.5 gives "12.5" and
// 1e12 gives "1e+12", with no trailing zeros.
QString numberText(double v)
{
    return QString::number(v, 'g', 10);
}

QString boolText(bool b)
{
    return b ? QStringLiteral("True") : QStringLiteral("False");
}

// The tag is taken from tags by the kind's underlying value, so the array order must follow the
// declaration order of ReportObject::Kind. Name and rectangle are always written, but Visible is
// written only when the object is hidden.
void writeObject(QXmlStreamWriter &w, const ReportObject &o)
{
    static const char *const tags[] = {"TfrxMemoView",    "TfrxLineView",  "TfrxShapeView",
                                       "TfrxPictureView", "TfrxChartView", "TfrxSubreport"};
    w.writeStartElement(QLatin1String(tags[static_cast<int>(o.kind)]));
    w.writeAttribute(QStringLiteral("Name"), o.name);
    w.writeAttribute(QStringLiteral("Left"), numberText(o.rect.left()));
    w.writeAttribute(QStringLiteral("Top"), numberText(o.rect.top()));
    w.writeAttribute(QStringLiteral("Width"), numberText(o.rect.width()));
    w.writeAttribute(QStringLiteral("Height"), numberText(o.rect.height()));
    if (!o.visible)
        w.writeAttribute(QStringLiteral("Visible"), boolText(false));
    if (!o.visibleExpression.isEmpty())
        w.writeAttribute(QStringLiteral("VisibleExpression"), o.visibleExpression);
    // Holds the frame attributes shared by every kind except Subreport. Side flags are written
    // only when nonzero, color only when not black and width only when not 1.0, so a default frame
    // adds nothing.
    const auto writeFrame = [&] {
        if (o.frame.sides)
            w.writeAttribute(QStringLiteral("Frame.Typ"), QString::number(o.frame.sides));
        if (o.frame.color != QColor(Qt::black))
            w.writeAttribute(QStringLiteral("Frame.Color"), colorText(o.frame.color));
        if (o.frame.width != 1.0)
            w.writeAttribute(QStringLiteral("Frame.Width"), numberText(o.frame.width));
    };
    switch (o.kind) {
    case ReportObject::Kind::Memo: {
        w.writeAttribute(QStringLiteral("Font.Name"), o.font.name);
        // The height is stored negated, so a pixelHeight of 13 is written as "-13".
        w.writeAttribute(QStringLiteral("Font.Height"), QString::number(-o.font.pixelHeight));
        w.writeAttribute(QStringLiteral("Font.Style"), QString::number(o.font.style));
        w.writeAttribute(QStringLiteral("Font.Color"), colorText(o.font.color));
        writeFrame();
        if (o.fill.isValid())
            w.writeAttribute(QStringLiteral("Color"), colorText(o.fill));
        if (o.rotation != 0)
            w.writeAttribute(QStringLiteral("Rotation"), QString::number(o.rotation));
        // The highlight attributes appear only when there is a condition. Each color is written
        // only if valid, and the style only if not negative, so a negative style means the
        // highlight leaves the font style alone.
        if (!o.highlightCondition.isEmpty()) {
            w.writeAttribute(QStringLiteral("Highlight.Condition"), o.highlightCondition);
            if (o.highlightFontColor.isValid())
                w.writeAttribute(QStringLiteral("Highlight.Font.Color"),
                                 colorText(o.highlightFontColor));
            if (o.highlightFontStyle >= 0)
                w.writeAttribute(QStringLiteral("Highlight.Font.Style"),
                                 QString::number(o.highlightFontStyle));
            if (o.highlightFill.isValid())
                w.writeAttribute(QStringLiteral("Highlight.Color"), colorText(o.highlightFill));
        }
        // Both alignment arrays are indexed by enum value, so their order must match the HAlign
        // and VAlign enums.
        static const char *const h[] = {"haLeft", "haCenter", "haRight", "haBlock"};
        static const char *const v[] = {"vaTop", "vaCenter", "vaBottom"};
        w.writeAttribute(QStringLiteral("HAlign"), QLatin1String(h[static_cast<int>(o.hAlign)]));
        w.writeAttribute(QStringLiteral("VAlign"), QLatin1String(v[static_cast<int>(o.vAlign)]));
        // Kind, format string and separator are written together, and only when a display format
        // is set.
        if (o.displayFormat.kind != DisplayFormat::Kind::None) {
            static const char *const k[] = {"", "fkNumeric", "fkDateTime", "fkText", "fkBoolean"};
            w.writeAttribute(QStringLiteral("DisplayFormat.Kind"),
                             QLatin1String(k[static_cast<int>(o.displayFormat.kind)]));
            w.writeAttribute(QStringLiteral("DisplayFormat.FormatStr"), o.displayFormat.formatStr);
            w.writeAttribute(QStringLiteral("DisplayFormat.DecimalSeparator"),
                             o.displayFormat.decimalSeparator);
        }
        if (o.hideZeros)
            w.writeAttribute(QStringLiteral("HideZeros"), boolText(true));
        // WordWrap is always written, unlike the other memo flags, which appear only when true.
        w.writeAttribute(QStringLiteral("WordWrap"), boolText(o.wordWrap));
        // Any mode other than None and MaxHeight is written as smActualHeight.
        if (o.stretchMode != StretchMode::None)
            w.writeAttribute(QStringLiteral("StretchMode"), o.stretchMode == StretchMode::MaxHeight
                                                                ? QStringLiteral("smMaxHeight")
                                                                : QStringLiteral("smActualHeight"));
        if (o.autoWidth)
            w.writeAttribute(QStringLiteral("AutoWidth"), boolText(true));
        // The gaps are left out at their defaults of 2 and 1.
        if (o.gapX != 2.0)
            w.writeAttribute(QStringLiteral("GapX"), numberText(o.gapX));
        if (o.gapY != 1.0)
            w.writeAttribute(QStringLiteral("GapY"), numberText(o.gapY));
        // Works on a copy so the object keeps its own line breaks. Each LF becomes CR LF, so
        // "a\nb" is written as "a\r\nb".
        QString text = o.text;
        text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
        w.writeAttribute(QStringLiteral("Text"), text);
        break;
    }
    case ReportObject::Kind::Line:
        writeFrame();
        if (o.diagonal)
            w.writeAttribute(QStringLiteral("Diagonal"), boolText(true));
        break;
    case ReportObject::Kind::Shape: {
        // Shape names are indexed by the shape enum's value, so their order must match it.
        static const char *const s[] = {"skRectangle", "skRoundRectangle", "skEllipse",
                                        "skTriangle",  "skDiamond",        "skDiagonal1",
                                        "skDiagonal2"};
        w.writeAttribute(QStringLiteral("Shape"), QLatin1String(s[static_cast<int>(o.shape)]));
        writeFrame();
        if (o.fill.isValid())
            w.writeAttribute(QStringLiteral("Color"), colorText(o.fill));
        break;
    }
    case ReportObject::Kind::Picture: {
        writeFrame();
        // A null picture writes only the frame. Otherwise the image is encoded as PNG into a
        // memory buffer, the 10-byte tag is put in front, and the result is hex-encoded in upper
        // case. Each byte becomes two characters, such as 0x0a giving "0A".
        if (!o.picture.isNull()) {
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            o.picture.save(&buffer, "PNG");
            const QByteArray tag = QByteArray("\x09TPngImage", 10);
            w.writeAttribute(QStringLiteral("Picture.PropData"),
                             QString::fromLatin1((tag + png).toHex().toUpper()));
        }
        break;
    }
    case ReportObject::Kind::Chart:
        writeFrame();
        w.writeAttribute(QStringLiteral("ChartKind"), o.chartKind);
        if (!o.chartTitle.isEmpty())
            w.writeAttribute(QStringLiteral("Title"), o.chartTitle);
        if (!o.chartXTitle.isEmpty())
            w.writeAttribute(QStringLiteral("BottomAxis.Title.Caption"), o.chartXTitle);
        if (!o.chartYTitle.isEmpty())
            w.writeAttribute(QStringLiteral("LeftAxis.Title.Caption"), o.chartYTitle);
        if (!o.chartLegend)
            w.writeAttribute(QStringLiteral("Legend.Visible"), boolText(false));
        // The SeriesData element is written even when there are no series, with one item per
        // series in list order.
        w.writeStartElement(QStringLiteral("SeriesData"));
        for (const ChartSeriesSpec &s : o.series) {
            static const char *const t[] = {"dtDBData", "dtBandData", "dtFixedData"};
            w.writeStartElement(QStringLiteral("item"));
            w.writeAttribute(QStringLiteral("DataType"),
                             QLatin1String(t[static_cast<int>(s.source)]));
            w.writeAttribute(QStringLiteral("DataSet"), s.dataSet);
            if (!s.dataBand.isEmpty())
                w.writeAttribute(QStringLiteral("DataBand"), s.dataBand);
            w.writeAttribute(QStringLiteral("XSource"), s.xSource);
            w.writeAttribute(QStringLiteral("YSource"), s.ySource);
            static const char *const so[] = {"soNone", "soAscending", "soDescending"};
            // Out-of-range sort orders are clamped, so -1 becomes soNone and 7 becomes
            // soDescending.
            w.writeAttribute(QStringLiteral("SortOrder"),
                             QLatin1String(so[std::clamp(s.sortOrder, 0, 2)]));
            w.writeAttribute(QStringLiteral("TopN"), QString::number(s.topN));
            if (!s.title.isEmpty())
                w.writeAttribute(QStringLiteral("Title"), s.title);
            w.writeEndElement();
        }
        w.writeEndElement();
        break;
    // A subreport carries only its Page reference and no frame attributes.
    case ReportObject::Kind::Subreport:
        w.writeAttribute(QStringLiteral("Page"), o.subreportPage);
        break;
    }
    w.writeEndElement();
}

} // namespace

// Builds the document in a QByteArray with auto-formatting, so nested elements are indented. The
// root element always carries Version "4.0".
QByteArray templateToXml(const ReportTemplate &report)
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("TfrxReport"));
    w.writeAttribute(QStringLiteral("Version"), QStringLiteral("4.0"));
    // The Datasets section is left out entirely when there are no datasets.
    if (!report.dataSets.isEmpty()) {
        w.writeStartElement(QStringLiteral("Datasets"));
        for (const QString &d : report.dataSets) {
            w.writeStartElement(QStringLiteral("item"));
            w.writeAttribute(QStringLiteral("DataSetName"), d);
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    // A heading item, named with a space before the category, is written before the first variable
    // and again whenever the category differs from the previous variable's. Grouping therefore
    // depends on list order: categories A, A, B, A give headings " A", " B", " A".
    if (!report.variables.isEmpty()) {
        w.writeStartElement(QStringLiteral("Variables"));
        QString category;
        bool first = true;
        for (const TemplateVariable &v : report.variables) {
            if (first || v.category != category) {
                category = v.category;
                first = false;
                w.writeStartElement(QStringLiteral("item"));
                w.writeAttribute(QStringLiteral("Name"), QLatin1Char(' ') + category);
                w.writeEndElement();
            }
            w.writeStartElement(QStringLiteral("item"));
            w.writeAttribute(QStringLiteral("Name"), v.name);
            w.writeAttribute(QStringLiteral("Value"), v.value);
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    // Paper size and margins are always written. Orientation appears only for landscape, so
    // portrait is the unwritten case.
    for (const Page &p : report.pages) {
        w.writeStartElement(QStringLiteral("TfrxReportPage"));
        w.writeAttribute(QStringLiteral("Name"), p.name);
        w.writeAttribute(QStringLiteral("PaperWidth"), numberText(p.paperWidth));
        w.writeAttribute(QStringLiteral("PaperHeight"), numberText(p.paperHeight));
        w.writeAttribute(QStringLiteral("PaperSize"), QString::number(p.paperSize));
        if (p.landscape)
            w.writeAttribute(QStringLiteral("Orientation"), QStringLiteral("poLandscape"));
        w.writeAttribute(QStringLiteral("LeftMargin"), numberText(p.leftMargin));
        w.writeAttribute(QStringLiteral("RightMargin"), numberText(p.rightMargin));
        w.writeAttribute(QStringLiteral("TopMargin"), numberText(p.topMargin));
        w.writeAttribute(QStringLiteral("BottomMargin"), numberText(p.bottomMargin));
        // Each band becomes an element named by bandKindName. Its optional attributes appear only
        // when set, with RowCount only when nonzero, and its objects are nested inside it in list
        // order.
        for (const Band &b : p.bands) {
            w.writeStartElement(bandKindName(b.kind));
            w.writeAttribute(QStringLiteral("Name"), b.name);
            w.writeAttribute(QStringLiteral("Top"), numberText(b.top));
            w.writeAttribute(QStringLiteral("Height"), numberText(b.height));
            if (!b.visible)
                w.writeAttribute(QStringLiteral("Visible"), boolText(false));
            if (!b.visibleExpression.isEmpty())
                w.writeAttribute(QStringLiteral("VisibleExpression"), b.visibleExpression);
            if (b.stretched)
                w.writeAttribute(QStringLiteral("Stretched"), boolText(true));
            if (b.startNewPage)
                w.writeAttribute(QStringLiteral("StartNewPage"), boolText(true));
            if (b.keepTogether)
                w.writeAttribute(QStringLiteral("KeepTogether"), boolText(true));
            if (b.reprintOnNewPage)
                w.writeAttribute(QStringLiteral("ReprintOnNewPage"), boolText(true));
            if (!b.childName.isEmpty())
                w.writeAttribute(QStringLiteral("Child"), b.childName);
            if (!b.dataSet.isEmpty())
                w.writeAttribute(QStringLiteral("DataSetName"), b.dataSet);
            if (b.rowCount)
                w.writeAttribute(QStringLiteral("RowCount"), QString::number(b.rowCount));
            if (!b.condition.isEmpty())
                w.writeAttribute(QStringLiteral("Condition"), b.condition);
            for (const ReportObject &o : b.objects)
                writeObject(w, o);
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

// Serializes the template and saves it to path. It returns an error built from the path and the
// file's error string if opening, writing or committing fails.
Result<void> writeTemplate(const ReportTemplate &report, const QString &path)
{
    // Creates any missing parent folders. The result is ignored, so a folder that cannot be made
    // shows up as the open failure below.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Error{QStringLiteral("No se pudo escribir la plantilla %1.")
                         .arg(QDir::toNativeSeparators(path)),
                     file.errorString()};
    const QByteArray xml = templateToXml(report);
    // A short write and a failed commit give the same message. Returning before the commit leaves
    // the existing file in place, because the QSaveFile is discarded without being committed.
    if (file.write(xml) != xml.size() || !commitWhole(file))
        return Error{QStringLiteral("No se pudo escribir la plantilla %1.")
                         .arg(QDir::toNativeSeparators(path)),
                     file.errorString()};
    return {};
}

} // namespace Report
