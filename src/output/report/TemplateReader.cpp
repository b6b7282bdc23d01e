/*
 * Loads a report template written as TfrxReport XML into a ReportTemplate. readTemplate opens the
 * file and hands its bytes and folder to readTemplateData, whose Reader first parses the whole
 * document into a tree of Element values and then builds pages, bands and objects from that tree.
 * Attribute values are read leniently: missing or unreadable numbers, booleans and colours fall
 * back to defaults, and geometry is clamped. Whatever is skipped or not executed, such as scripts,
 * events, dialog pages and unknown objects, becomes a note in the LoadLog, which keeps one entry
 * per distinct message; failures come back as an Error with a message and a detail.
 */
#include "output/report/TemplateReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <cmath>

namespace Report {

namespace {

// Nesting deeper than this is not a template; it keeps hostile files from
// exhausting the stack.
constexpr int kMaxElementDepth = 64;
// Geometry beyond this many pixels (about 26 m) is nonsense; clamp it.
constexpr double kMaxCoordinate = 100000.0;
// Compared after the number is parsed, so both the hexadecimal and the decimal spelling of it mean
// no colour.
constexpr qint64 kNoColor = 0x1FFFFFFF; // clNone

// One parsed XML element. Attribute keys are stored lower-cased and has and str lower-case their
// key too, so lookups ignore case; On… attributes are kept again under their own names for the
// notes, and the line is kept for messages.
struct Element
{
    QString name;
    QHash<QString, QString> attrs;         // lower-case names
    QList<QPair<QString, QString>> events; // script events, with their own names
    QList<Element> children;
    qint64 line = 0;

    bool has(const char *key) const
    {
        return attrs.contains(QLatin1String(key).toString().toLower());
    }
    QString str(const char *key, const QString &def = QString()) const
    {
        const auto it = attrs.constFind(QString::fromLatin1(key).toLower());
        return it == attrs.constEnd() ? def : *it;
    }
};

class Reader
{
public:
    // baseDir is the folder against which relative picture links are resolved; it may be empty.
    Reader(LoadLog &log, QString baseDir) : m_log(log), m_baseDir(std::move(baseDir)) {}

    Result<ReportTemplate> read(const QByteArray &xml)
    {
        if (xml.trimmed().isEmpty())
            return Error{QStringLiteral("El archivo no es una plantilla de reporte."),
                         QStringLiteral("el archivo no tiene ningún elemento")};
        QXmlStreamReader xr(xml);
        Element root;
        bool haveRoot = false;
        while (!xr.atEnd()) {
            xr.readNext();
            if (xr.isStartElement()) {
                // Only the first element of the document is read into root; whatever follows its
                // end tag is never looked at.
                if (!readElement(xr, root, 1))
                    break;
                haveRoot = true;
                break;
            }
        }
        // XML errors are reported before anything else, with the reader's line and column.
        if (xr.hasError() && xr.error() != QXmlStreamReader::NoError) {
            return Error{QStringLiteral("La plantilla no es un XML válido."),
                         QStringLiteral("línea %1, columna %2: %3")
                             .arg(xr.lineNumber())
                             .arg(xr.columnNumber())
                             .arg(xr.errorString())};
        }
        // The depth limit stops reading without a reader error, so it is reported from its own
        // message.
        if (!m_depthError.isEmpty())
            return Error{QStringLiteral("La plantilla no es un XML válido."), m_depthError};
        // The root must be TfrxReport exactly; any other name is named in the detail.
        if (!haveRoot || root.name != QLatin1String("TfrxReport"))
            return Error{QStringLiteral("El archivo no es una plantilla de reporte."),
                         haveRoot
                             ? QStringLiteral("el elemento raíz es «%1», se esperaba «TfrxReport»")
                                   .arg(root.name)
                             : QStringLiteral("el archivo no tiene ningún elemento")};
        return build(root);
    }

private:
    LoadLog &m_log;
    QString m_baseDir;
    QString m_depthError;

    // Recursive: fills e from the current start element and its subtree, and returns once its end
    // tag is read. Returns false on the depth limit or a reader error; the caller then stops at
    // once.
    bool readElement(QXmlStreamReader &xr, Element &e, int depth)
    {
        if (depth > kMaxElementDepth) {
            m_depthError = QStringLiteral("línea %1: elementos anidados a más de %2 niveles")
                               .arg(xr.lineNumber())
                               .arg(kMaxElementDepth);
            return false;
        }
        e.name = xr.name().toString();
        e.line = xr.lineNumber();
        for (const QXmlStreamAttribute &a : xr.attributes()) {
            const QString name = a.name().toString();
            // When two attribute names differ only in case, the later one replaces the earlier.
            e.attrs.insert(name.toLower(), a.value().toString());
            // "OnBeforePrint" counts as an event; "Once" does not, because its third letter is
            // lower-case.
            if (name.size() > 2 && name.startsWith(QLatin1String("On")) && name[2].isUpper())
                e.events.append({name, a.value().toString()});
        }
        // Text, comments and other tokens between children are skipped.
        while (!xr.atEnd()) {
            xr.readNext();
            if (xr.isEndElement())
                return true;
            if (xr.isStartElement()) {
                e.children.append(Element());
                if (!readElement(xr, e.children.last(), depth + 1))
                    return false;
            }
        }
        // Input ended before this element's end tag; true only if the reader saw no error.
        return !xr.hasError();
    }

    // ---- attribute values ----

    static double number(const Element &e, const char *key, double def)
    {
        // Blank or missing gives the default, as does text that is not a finite number.
        QString s = e.str(key).trimmed();
        if (s.isEmpty())
            return def;
        // A comma counts as the decimal point, so "12,5" reads as 12.5.
        s.replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        const double v = s.toDouble(&ok);
        if (!ok || !std::isfinite(v))
            return def;
        return std::clamp(v, -kMaxCoordinate, kMaxCoordinate);
    }

    static int integer(const Element &e, const char *key, int def)
    {
        // Goes through number, so the value is already clamped to ±100000; rounding is half away
        // from zero, 2.5 gives 3.
        const double v = number(e, key, def);
        return static_cast<int>(std::clamp(std::round(v), -1.0e9, 1.0e9));
    }

    static bool boolean(const Element &e, const char *key, bool def)
    {
        const QString s = e.str(key).trimmed();
        if (s.isEmpty())
            return def;
        if (s.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || s == QLatin1String("1"))
            return true;
        if (s.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 || s == QLatin1String("0"))
            return false;
        // Any other text, such as "yes", gives the default.
        return def;
    }

    // A Delphi colour: 0xBBGGRR; negative numbers are system colours.
    static QColor color(const Element &e, const char *key, const QColor &def,
                        bool noneIsTransparent)
    {
        // Accepts "$hex", "0xhex", "clNone" or a decimal number; anything unparsable gives the
        // default.
        QString s = e.str(key).trimmed();
        if (s.isEmpty())
            return def;
        qint64 v = 0;
        bool ok = false;
        if (s.startsWith(QLatin1Char('$')))
            v = s.mid(1).toLongLong(&ok, 16);
        else if (s.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
            v = s.mid(2).toLongLong(&ok, 16);
        else if (s.compare(QLatin1String("clNone"), Qt::CaseInsensitive) == 0)
            return noneIsTransparent ? QColor() : def;
        else
            v = s.toLongLong(&ok);
        if (!ok)
            return def;
        // noneIsTransparent decides whether "no colour" means an invalid QColor (nothing drawn) or
        // the default.
        if (v == kNoColor)
            return noneIsTransparent ? QColor() : def;
        // System colours (negative) and values above 24 bits give the default.
        if (v < 0 || v > 0xFFFFFF)
            return def;
        // The low byte is red: "$0000FF" gives red 255, green 0, blue 0.
        return QColor(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF),
                      static_cast<int>((v >> 16) & 0xFF));
    }

    // Sets come as a number of bits or as "[ftLeft,ftTop]" names.
    static int bits(const Element &e, const char *key, const QList<QPair<const char *, int>> &names)
    {
        const QString s = e.str(key).trimmed();
        if (s.isEmpty())
            return 0;
        bool ok = false;
        const int v = s.toInt(&ok);
        // A plain number is taken as the bit set as it is.
        if (ok)
            return v;
        int r = 0;
        for (const auto &n : names) {
            // Names are found as substrings in any order: "[ftLeft,ftTop]" gives 1 | 4 = 5.
            if (s.contains(QLatin1String(n.first), Qt::CaseInsensitive))
                r |= n.second;
        }
        return r;
    }

    // The first present of Text, Memo.Text, Memo.UTF8W and Memo.UTF8 is used, in that order.
    static QString memoText(const Element &e)
    {
        QString t;
        if (e.has("Text"))
            t = e.str("Text");
        else if (e.has("Memo.Text"))
            t = e.str("Memo.Text");
        else if (e.has("Memo.UTF8W"))
            t = e.str("Memo.UTF8W");
        else if (e.has("Memo.UTF8")) {
            t = e.str("Memo.UTF8");
            bool latin = true;
            for (const QChar c : t)
                latin = latin && c.unicode() < 256;
            // UTF-8 bytes that reached the attribute as one character per byte are rejoined: "ñ"
            // stored as two Latin-1 characters becomes "ñ" again. Text with any character above
            // 255 is left as it is.
            if (latin)
                t = QString::fromUtf8(t.toLatin1());
        }
        // Both CRLF and lone CR become LF, so the text has one kind of line break.
        t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        // The stored lines end with a line break; the last one is not a line.
        if (t.endsWith(QLatin1Char('\n')))
            t.chop(1);
        return t;
    }

    void noteEvents(const Element &e, const QString &owner)
    {
        for (const auto &event : e.events) {
            // Events with empty or blank code are not reported.
            if (!event.second.trimmed().isEmpty())
                m_log.note(QStringLiteral("%1: el evento %2 («%3») no se ejecuta")
                               .arg(owner, event.first, event.second));
        }
    }

    // ---- building ----

    Result<ReportTemplate> build(const Element &root)
    {
        ReportTemplate t;
        // The script is never run; it is only reported.
        const QString script = root.str("ScriptText.Text").trimmed();
        if (!script.isEmpty()) {
            QString compact = script.toLower();
            compact.remove(QRegularExpression(QStringLiteral("\\s")));
            // With all whitespace removed, "begin end." becomes "beginend.", so a script with
            // nothing between begin and end. is not reported.
            if (compact != QLatin1String("begin end.") && compact != QLatin1String("beginend."))
                m_log.note(QStringLiteral("el guion (ScriptText) de la plantilla no se ejecuta"));
        }
        noteEvents(root, QStringLiteral("reporte"));
        for (const Element &child : root.children) {
            if (child.name == QLatin1String("Datasets")) {
                for (const Element &item : child.children) {
                    // DataSetName is preferred; DataSet is the fallback.
                    QString n = item.str("DataSetName", item.str("DataSet"));
                    if (!n.isEmpty())
                        t.dataSets.append(n);
                }
            } else if (child.name == QLatin1String("Variables")) {
                QString category;
                for (const Element &item : child.children) {
                    const QString name = item.str("Name");
                    // A name beginning with a blank opens a category: " Empresa" followed by
                    // "Nombre" records Nombre under Empresa, until the next such line.
                    if (name.startsWith(QLatin1Char(' '))) {
                        category = name.trimmed();
                        continue;
                    }
                    if (!name.isEmpty())
                        t.variables.append({category, name, item.str("Value")});
                }
            } else if (child.name == QLatin1String("TfrxReportPage")) {
                t.pages.append(buildPage(child));
            } else if (child.name == QLatin1String("TfrxDataPage") ||
                       child.name == QLatin1String("TfrxDialogPage")) {
                // Data pages are skipped silently; dialog pages are noted because they are not
                // shown.
                if (child.name == QLatin1String("TfrxDialogPage"))
                    m_log.note(QStringLiteral("la página de diálogo «%1» no se muestra")
                                   .arg(child.str("Name")));
            } else {
                m_log.note(QStringLiteral("se omite el elemento %1 (línea %2)")
                               .arg(child.name)
                               .arg(child.line));
            }
        }
        // A file without any report page is an error even though it parsed.
        if (t.pages.isEmpty())
            return Error{QStringLiteral("La plantilla no tiene ninguna página de reporte."),
                         QStringLiteral("falta TfrxReportPage")};
        return t;
    }

    Page buildPage(const Element &e)
    {
        Page p;
        p.name = e.str("Name");
        // PaperSize 1 and 5 have their own sizes; any other value starts at 210 × 297.
        p.paperSize = integer(e, "PaperSize", 9);
        double w = p.paperSize == 1 ? 215.9 : 210.0;
        double h = p.paperSize == 1 ? 279.4 : 297.0;
        if (p.paperSize == 5) { // legal
            w = 215.9;
            h = 355.6;
        }
        // Explicit PaperWidth and PaperHeight override the size given by PaperSize.
        w = number(e, "PaperWidth", w);
        h = number(e, "PaperHeight", h);
        p.landscape =
            e.str("Orientation").compare(QLatin1String("poLandscape"), Qt::CaseInsensitive) == 0;
        // Landscape letter with no explicit sizes becomes 279.4 × 215.9; sizes already wider than
        // tall are kept.
        if (p.landscape && w < h)
            std::swap(w, h);
        // A page smaller than a stamp is a broken file; keep it printable.
        p.paperWidth = std::clamp(w, 20.0, 5000.0);
        p.paperHeight = std::clamp(h, 20.0, 5000.0);
        // Each margin is kept between 0 and a third of its dimension: 100 on a 215.9 width becomes
        // about 71.97.
        p.leftMargin = std::clamp(number(e, "LeftMargin", 10.0), 0.0, p.paperWidth / 3);
        p.rightMargin = std::clamp(number(e, "RightMargin", 10.0), 0.0, p.paperWidth / 3);
        p.topMargin = std::clamp(number(e, "TopMargin", 10.0), 0.0, p.paperHeight / 3);
        p.bottomMargin = std::clamp(number(e, "BottomMargin", 10.0), 0.0, p.paperHeight / 3);
        p.titleBeforeHeader = boolean(e, "TitleBeforeHeader", true);
        // The page is still built, but with a single column.
        if (integer(e, "Columns", 1) > 1)
            m_log.note(QStringLiteral("página %1: las columnas múltiples se imprimen en una sola")
                           .arg(p.name));
        noteEvents(e, QStringLiteral("página %1").arg(p.name));
        for (const Element &child : e.children) {
            // Children that are not a known band, such as a page-level object, are noted and
            // skipped.
            std::optional<Band::Kind> kind = bandKind(child.name);
            if (!kind) {
                m_log.note(QStringLiteral("página %1: se omite %2 «%3»")
                               .arg(p.name, child.name, child.str("Name")));
                continue;
            }
            p.bands.append(buildBand(child, *kind));
        }
        return p;
    }

    // Maps an element name to a band kind; sub-detail bands become DetailData, and unknown names
    // give nullopt.
    static std::optional<Band::Kind> bandKind(const QString &tag)
    {
        static const QHash<QString, Band::Kind> kinds = {
            {QStringLiteral("TfrxReportTitle"), Band::Kind::ReportTitle},
            {QStringLiteral("TfrxPageHeader"), Band::Kind::PageHeader},
            {QStringLiteral("TfrxHeader"), Band::Kind::Header},
            {QStringLiteral("TfrxMasterData"), Band::Kind::MasterData},
            {QStringLiteral("TfrxDetailData"), Band::Kind::DetailData},
            {QStringLiteral("TfrxSubdetailData"), Band::Kind::DetailData},
            {QStringLiteral("TfrxFooter"), Band::Kind::Footer},
            {QStringLiteral("TfrxGroupHeader"), Band::Kind::GroupHeader},
            {QStringLiteral("TfrxGroupFooter"), Band::Kind::GroupFooter},
            {QStringLiteral("TfrxReportSummary"), Band::Kind::ReportSummary},
            {QStringLiteral("TfrxPageFooter"), Band::Kind::PageFooter},
            {QStringLiteral("TfrxChild"), Band::Kind::Child},
        };
        const auto it = kinds.constFind(tag);
        if (it == kinds.constEnd())
            return std::nullopt;
        return *it;
    }

    Band buildBand(const Element &e, Band::Kind kind)
    {
        Band b;
        b.kind = kind;
        b.name = e.str("Name");
        b.top = number(e, "Top", 0);
        // Height is non-negative; Top may be negative.
        b.height = std::max(0.0, number(e, "Height", 0));
        b.visible = boolean(e, "Visible", true);
        b.visibleExpression = e.str("VisibleExpression").trimmed();
        b.stretched = boolean(e, "Stretched", false);
        b.startNewPage = boolean(e, "StartNewPage", false);
        b.keepTogether = boolean(e, "KeepTogether", false);
        b.reprintOnNewPage = boolean(e, "ReprintOnNewPage", false);
        b.printOnFirstPage = boolean(e, "PrintOnFirstPage", true);
        b.printOnLastPage = boolean(e, "PrintOnLastPage", true);
        b.childName = e.str("Child");
        b.dataSet = e.str("DataSetName", e.str("DataSet"));
        b.rowCount =
            std::clamp(integer(e, "RowCount", 0), 0, 10000); // fixed rows fill forms, not books
        b.filter = e.str("Filter");
        b.condition = e.str("Condition");
        noteEvents(e, QStringLiteral("banda %1").arg(b.name));
        for (const Element &child : e.children) {
            // Objects buildObject rejects are left out; they were noted there.
            if (auto o = buildObject(child, b.name))
                b.objects.append(std::move(*o));
        }
        return b;
    }

    // Font.Height wins over Font.Size; with neither, the pixel height already in f is kept, and
    // the result is clamped to 1..2000 in every case.
    void readFont(const Element &e, FontSpec &f)
    {
        f.name = e.str("Font.Name", f.name);
        if (e.has("Font.Height")) {
            // Heights are stored negative, hence abs: -13 gives 13 pixels.
            f.pixelHeight = std::abs(integer(e, "Font.Height", -13));
        } else if (e.has("Font.Size")) {
            // Points to pixels at 96 dpi: 10 pt gives lround(13.33) = 13.
            f.pixelHeight = static_cast<int>(std::lround(number(e, "Font.Size", 10) * 96.0 / 72.0));
        }
        f.pixelHeight = std::clamp(f.pixelHeight, 1, 2000);
        f.style = bits(e, "Font.Style",
                       {{"fsBold", 1}, {"fsItalic", 2}, {"fsUnderline", 4}, {"fsStrikeOut", 8}});
        f.color = color(e, "Font.Color", Qt::black, false);
    }

    void readFrame(const Element &e, FrameSpec &f)
    {
        // Masked to the four side bits, so a stray number such as 31 keeps only 15.
        f.sides =
            bits(e, "Frame.Typ", {{"ftLeft", 1}, {"ftRight", 2}, {"ftTop", 4}, {"ftBottom", 8}}) &
            15;
        f.color = color(e, "Frame.Color", Qt::black, false);
        // Width kept between 0 and 50; a missing width means 1.
        f.width = std::clamp(number(e, "Frame.Width", 1.0), 0.0, 50.0);
        const QString style = e.str("Frame.Style");
        if (style == QLatin1String("fsDash"))
            f.style = Qt::DashLine;
        else if (style == QLatin1String("fsDot"))
            f.style = Qt::DotLine;
        else if (style == QLatin1String("fsDashDot"))
            f.style = Qt::DashDotLine;
        else if (style == QLatin1String("fsDashDotDot"))
            f.style = Qt::DashDotDotLine;
        else
            f.style = Qt::SolidLine;
    }

    // Builds a memo, line, shape, picture, chart or subreport from the element; any other element
    // is noted and gives nullopt. Geometry and visibility are read first for every kind.
    std::optional<ReportObject> buildObject(const Element &e, const QString &bandName)
    {
        ReportObject o;
        o.name = e.str("Name");
        // Negative widths and heights become 0 here; lines read their own rectangle below.
        o.rect =
            QRectF(number(e, "Left", 0), number(e, "Top", 0), std::max(0.0, number(e, "Width", 0)),
                   std::max(0.0, number(e, "Height", 0)));
        o.visible = boolean(e, "Visible", true);
        o.visibleExpression = e.str("VisibleExpression").trimmed();
        const QString owner = QStringLiteral("%1 (banda %2)").arg(o.name, bandName);
        if (e.name == QLatin1String("TfrxMemoView") || e.name == QLatin1String("TfrxSysMemoView") ||
            e.name == QLatin1String("TfrxDMPMemoView")) {
            o.kind = ReportObject::Kind::Memo;
            o.text = memoText(e);
            // A memo with no text but a DataField shows that field: DataSet Datos and field
            // importe give [Datos."importe"].
            if (o.text.isEmpty() && e.has("DataField") && !e.str("DataField").isEmpty())
                o.text = QStringLiteral("[%1.\"%2\"]")
                             .arg(e.str("DataSet", e.str("DataSetName")), e.str("DataField"));
            readFont(e, o.font);
            readFrame(e, o.frame);
            o.fill = color(e, "Fill.BackColor", QColor(), true);
            // Color, when present, overrides Fill.BackColor; clNone in either gives no fill.
            if (e.has("Color"))
                o.fill = color(e, "Color", QColor(), true);
            const QString h = e.str("HAlign");
            o.hAlign = h == QLatin1String("haCenter")  ? HAlign::Center
                       : h == QLatin1String("haRight") ? HAlign::Right
                       : h == QLatin1String("haBlock") ? HAlign::Block
                                                       : HAlign::Left;
            const QString v = e.str("VAlign");
            o.vAlign = v == QLatin1String("vaCenter")   ? VAlign::Center
                       : v == QLatin1String("vaBottom") ? VAlign::Bottom
                                                        : VAlign::Top;
            const QString kind = e.str("DisplayFormat.Kind");
            o.displayFormat.kind =
                kind == QLatin1String("fkNumeric")    ? DisplayFormat::Kind::Numeric
                : kind == QLatin1String("fkDateTime") ? DisplayFormat::Kind::DateTime
                : kind == QLatin1String("fkBoolean")  ? DisplayFormat::Kind::Boolean
                : kind == QLatin1String("fkText")     ? DisplayFormat::Kind::Text
                                                      : DisplayFormat::Kind::None;
            o.displayFormat.formatStr = e.str("DisplayFormat.FormatStr");
            // A format string alone means a number format, as the designer saves it.
            if (o.displayFormat.kind == DisplayFormat::Kind::None &&
                !o.displayFormat.formatStr.isEmpty())
                o.displayFormat.kind = DisplayFormat::Kind::Numeric;
            // Separators are set only when present, so an empty attribute still replaces the
            // default.
            if (e.has("DisplayFormat.DecimalSeparator"))
                o.displayFormat.decimalSeparator = e.str("DisplayFormat.DecimalSeparator");
            if (e.has("DisplayFormat.ThousandSeparator"))
                o.displayFormat.thousandSeparator = e.str("DisplayFormat.ThousandSeparator");
            o.hideZeros = boolean(e, "HideZeros", false);
            o.wordWrap = boolean(e, "WordWrap", true);
            o.autoWidth = boolean(e, "AutoWidth", false);
            o.allowExpressions = boolean(e, "AllowExpressions", true);
            o.suppressRepeated = boolean(e, "SuppressRepeated", false);
            const QString delims = e.str("ExpressionDelimiters");
            // Split at the first comma: "<,>" gives "<" and ">"; if either side is empty, the
            // object's default delimiters stay.
            if (delims.contains(QLatin1Char(','))) {
                const qsizetype comma = delims.indexOf(QLatin1Char(','));
                const QString open = delims.left(comma);
                const QString close = delims.mid(comma + 1);
                if (!open.isEmpty() && !close.isEmpty()) {
                    o.openDelimiter = open;
                    o.closeDelimiter = close;
                }
            }
            const QString stretch = e.str("StretchMode");
            o.stretchMode = stretch == QLatin1String("smActualHeight") ? StretchMode::ActualHeight
                            : stretch == QLatin1String("smMaxHeight")  ? StretchMode::MaxHeight
                                                                       : StretchMode::None;
            const QString shift = e.str("ShiftMode");
            o.shiftMode = shift == QLatin1String("smDontShift")        ? ShiftMode::Never
                          : shift == QLatin1String("smWhenOverlapped") ? ShiftMode::WhenOverlapped
                                                                       : ShiftMode::Always;
            o.gapX = std::clamp(number(e, "GapX", 2.0), 0.0, 1000.0);
            o.gapY = std::clamp(number(e, "GapY", 1.0), 0.0, 1000.0);
            o.lineSpacing = std::clamp(number(e, "LineSpacing", 2.0), 0.0, 1000.0);
            // Normalised to 0..359, so -90 becomes 270; angles that are not multiples of 90, such
            // as 45, leave the object's rotation untouched and are noted.
            const int rotation = ((integer(e, "Rotation", 0) % 360) + 360) % 360;
            if (rotation % 90 == 0)
                o.rotation = rotation;
            else
                m_log.note(QStringLiteral("%1: el texto girado %2 grados se imprime horizontal")
                               .arg(owner)
                               .arg(rotation));
            // Highlight colours and style are read only when there is a condition.
            o.highlightCondition = e.str("Highlight.Condition").trimmed();
            if (!o.highlightCondition.isEmpty()) {
                o.highlightFontColor = color(e, "Highlight.Font.Color", QColor(), false);
                if (e.has("Highlight.Font.Style"))
                    o.highlightFontStyle = bits(
                        e, "Highlight.Font.Style",
                        {{"fsBold", 1}, {"fsItalic", 2}, {"fsUnderline", 4}, {"fsStrikeOut", 8}});
                o.highlightFill = color(e, "Highlight.Color", QColor(), true);
                if (e.has("Highlight.Fill.BackColor"))
                    o.highlightFill = color(e, "Highlight.Fill.BackColor", QColor(), true);
            }
        } else if (e.name == QLatin1String("TfrxLineView")) {
            o.kind = ReportObject::Kind::Line;
            // Unlike other objects, a line keeps negative widths and heights.
            o.rect = QRectF(number(e, "Left", 0), number(e, "Top", 0), number(e, "Width", 0),
                            number(e, "Height", 0));
            readFrame(e, o.frame);
            o.diagonal = boolean(e, "Diagonal", false);
        } else if (e.name == QLatin1String("TfrxShapeView")) {
            o.kind = ReportObject::Kind::Shape;
            readFrame(e, o.frame);
            o.fill = color(e, "Fill.BackColor", QColor(), true);
            if (e.has("Color"))
                o.fill = color(e, "Color", QColor(), true);
            const QString s = e.str("Shape");
            o.shape = s == QLatin1String("skRoundRectangle") ? ShapeKind::RoundRectangle
                      : s == QLatin1String("skEllipse")      ? ShapeKind::Ellipse
                      : s == QLatin1String("skTriangle")     ? ShapeKind::Triangle
                      : s == QLatin1String("skDiamond")      ? ShapeKind::Diamond
                      : s == QLatin1String("skDiagonal1")    ? ShapeKind::Diagonal1
                      : s == QLatin1String("skDiagonal2")    ? ShapeKind::Diagonal2
                                                             : ShapeKind::Rectangle;
            o.curve = std::clamp(number(e, "Curve", 2.0), 0.0, 100.0);
        } else if (e.name == QLatin1String("TfrxPictureView")) {
            o.kind = ReportObject::Kind::Picture;
            // Picture options default to stretched, keeping aspect ratio, not centred.
            o.pictureStretched = boolean(e, "Stretched", true);
            o.keepAspectRatio = boolean(e, "KeepAspectRatio", true);
            o.pictureCentered = boolean(e, "Center", false);
            readFrame(e, o.frame);
            o.picture = readPicture(e, owner);
        } else if (e.name == QLatin1String("TfrxChartView")) {
            o.kind = ReportObject::Kind::Chart;
            // A missing ChartKind is kept as the text "3".
            o.chartKind = e.str("ChartKind", QStringLiteral("3"));
            o.chartTitle = e.str("Title");
            // Axis titles and legend under the names the chart's own settings use.
            o.chartXTitle = e.str("BottomAxis.Title.Caption");
            o.chartYTitle = e.str("LeftAxis.Title.Caption");
            o.chartLegend = boolean(e, "Legend.Visible", true);
            readFrame(e, o.frame);
            // Series may sit inside a SeriesData element or directly under the chart; both are
            // collected in document order.
            for (const Element &child : e.children) {
                if (child.name == QLatin1String("SeriesData")) {
                    for (const Element &item : child.children)
                        o.series.append(readSeries(item));
                } else if (child.name == QLatin1String("TfrxSeriesItem")) {
                    o.series.append(readSeries(child));
                }
            }
            // The chart is still built without series; only a note is written.
            if (o.series.isEmpty())
                m_log.note(QStringLiteral("%1: la gráfica no tiene series de datos").arg(owner));
        } else if (e.name == QLatin1String("TfrxSubreport")) {
            o.kind = ReportObject::Kind::Subreport;
            // Only the page name is stored.
            o.subreportPage = e.str("Page");
        } else {
            m_log.note(QStringLiteral("se omite el objeto %1 «%2» de la banda %3 (no soportado)")
                           .arg(e.name, o.name, bandName));
            // Unsupported objects are skipped; their events are not noted.
            return std::nullopt;
        }
        noteEvents(e, owner);
        return o;
    }

    ChartSeriesSpec readSeries(const Element &e)
    {
        ChartSeriesSpec s;
        const QString type = e.str("DataType");
        // Anything other than band or fixed data is read as data-set data.
        s.source = type == QLatin1String("dtBandData")    ? ChartSeriesSpec::Source::Band
                   : type == QLatin1String("dtFixedData") ? ChartSeriesSpec::Source::Fixed
                                                          : ChartSeriesSpec::Source::DataSet;
        s.dataSet = e.str("DataSet", e.str("DataSetName"));
        s.dataBand = e.str("DataBand");
        // XSource falls back to Source1 and YSource to Source2.
        s.xSource = e.str("XSource", e.str("Source1"));
        s.ySource = e.str("YSource", e.str("Source2"));
        s.title = e.str("Title");
        const QString sort = e.str("SortOrder");
        // 1 ascending, 2 descending, 0 unsorted.
        s.sortOrder = sort == QLatin1String("soAscending")    ? 1
                      : sort == QLatin1String("soDescending") ? 2
                                                              : 0;
        s.topN = std::clamp(integer(e, "TopN", 0), 0, 10000);
        s.topNCaption = e.str("TopNCaption");
        return s;
    }

    // Embedded data wins over a file link; with neither, an empty image is returned.
    QImage readPicture(const Element &e, const QString &owner)
    {
        const QString hex = e.str("Picture.PropData").trimmed();
        if (!hex.isEmpty()) {
            const QByteArray bytes = QByteArray::fromHex(hex.toLatin1());
            // A short class tag comes first; the image starts at its signature.
            static const QByteArray signatures[] = {QByteArray("\x89PNG", 4),
                                                    QByteArray("\xFF\xD8\xFF", 3),
                                                    QByteArray("BM", 2), QByteArray("GIF8", 4)};
            // The earliest signature found within the first 64 bytes marks where the image starts;
            // a match further in is ignored.
            qsizetype best = -1;
            for (const QByteArray &sig : signatures) {
                const qsizetype at = bytes.indexOf(sig);
                if (at >= 0 && at < 64 && (best < 0 || at < best))
                    best = at;
            }
            if (best >= 0) {
                QImage img;
                // The image is decoded from its signature to the end of the data.
                if (img.loadFromData(bytes.mid(best)))
                    return img;
            }
            // Unreadable embedded data gives an empty image and a note; the file link is not tried
            // then.
            m_log.note(QStringLiteral("%1: la imagen guardada no se pudo leer").arg(owner));
            return QImage();
        }
        const QString link = e.str("FileLink").trimmed();
        if (!link.isEmpty()) {
            QString path = link;
            // Backslashes become slashes so that links written with Windows separators resolve.
            path.replace(QLatin1Char('\\'), QLatin1Char('/'));
            // Relative links are resolved against baseDir; with an empty baseDir they stay
            // relative to the working directory.
            if (QFileInfo(path).isRelative() && !m_baseDir.isEmpty())
                path = QDir(m_baseDir).filePath(path);
            QImage img(path);
            // A missing or unreadable file still returns the null image, after a note.
            if (img.isNull())
                m_log.note(QStringLiteral("%1: no se encontró la imagen %2").arg(owner, link));
            return img;
        }
        return QImage();
    }
};

} // namespace

// Checks that the file exists and opens, then reads it whole; a failed read keeps the detail and
// adds the file name to the message.
Result<ReportTemplate> readTemplate(const QString &path, LoadLog &log)
{
    QFile file(path);
    if (!file.exists())
        return Error{
            QStringLiteral("No existe la plantilla %1.").arg(QDir::toNativeSeparators(path)), path};
    if (!file.open(QIODevice::ReadOnly))
        return Error{
            QStringLiteral("No se pudo abrir la plantilla %1.").arg(QDir::toNativeSeparators(path)),
            file.errorString()};
    Result<ReportTemplate> r =
        readTemplateData(file.readAll(), log, QFileInfo(path).absolutePath());
    if (!r.ok())
        return Error{QStringLiteral("%1 (%2)").arg(r.error().message, QFileInfo(path).fileName()),
                     r.error().detail};
    return r;
}

Result<ReportTemplate> readTemplateData(const QByteArray &xml, LoadLog &log, const QString &baseDir)
{
    Reader reader(log, baseDir);
    return reader.read(xml);
}

// ---- LoadLog -----------------------------------------------------------------------

bool LoadLog::hasErrors() const
{
    // True when any entry is an error; notes alone do not count.
    for (const LogEntry &e : m_entries) {
        if (e.severity == LogEntry::Severity::Error)
            return true;
    }
    return false;
}

// Each entry becomes one line prefixed "error: " or "nota: ", in the order added.
QStringList LoadLog::lines() const
{
    QStringList out;
    for (const LogEntry &e : m_entries)
        out.append((e.severity == LogEntry::Severity::Error ? QStringLiteral("error: ")
                                                            : QStringLiteral("nota: ")) +
                   e.text);
    return out;
}

void LoadLog::add(LogEntry::Severity severity, const QString &text)
{
    // The same problem in every row is one entry, not ten thousand.
    const QString key = QString::number(static_cast<int>(severity)) + text;
    // The key joins severity and text, so the same text as note and as error gives two entries,
    // while a repeated note gives one.
    if (m_seen.contains(key))
        return;
    m_seen.insert(key);
    m_entries.append({severity, text});
}

QString bandKindName(Band::Kind kind)
{
    // Indexed by the numeric value of the kind, so the entries must follow the order of
    // Band::Kind's values.
    static const char *const names[] = {"TfrxReportTitle", "TfrxPageHeader",  "TfrxHeader",
                                        "TfrxMasterData",  "TfrxDetailData",  "TfrxFooter",
                                        "TfrxGroupHeader", "TfrxGroupFooter", "TfrxReportSummary",
                                        "TfrxPageFooter",  "TfrxChild"};
    return QString::fromLatin1(names[static_cast<int>(kind)]);
}

} // namespace Report
