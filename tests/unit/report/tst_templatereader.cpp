// Reading and writing the template format, its load log, and broken files.

#include "ReportTestSupport.h"

#include <QBuffer>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace Report;

namespace {

// Wraps the given XML in a MasterData band named "B" (top 0, height 20), which is why the log
// lines in logsWhatItSkips name "banda B"; pageAttrs goes on the page element.
Result<ReportTemplate> readOne(const QString &bandContent, LoadLog &log,
                               const QString &pageAttrs = QString())
{
    return readTemplateData(
        ReportTest::report(ReportTest::band(QStringLiteral("MasterData"), QStringLiteral("B"), 0,
                                            20, QString(), bandContent),
                           pageAttrs),
        log);
}

// Renders one aspect of an object, chosen by key, as a short string for comparison. An unknown key
// gives "?", so a mistyped key fails visibly.
QString describe(const ReportObject &o, const QString &key)
{
    // For example, Left="10,5" Top="2.25" Width="100" Height="18" gives "10.5,2.25 100x18".
    if (key == QLatin1String("rect"))
        return QStringLiteral("%1,%2 %3x%4")
            .arg(o.rect.left())
            .arg(o.rect.top())
            .arg(o.rect.width())
            .arg(o.rect.height());
    if (key == QLatin1String("text"))
        return o.text;
    // Name, pixel height, style bits and colour; for example, Font.Height="-16" comes out as 16.
    if (key == QLatin1String("font"))
        return QStringLiteral("%1 %2 %3 %4")
            .arg(o.font.name)
            .arg(o.font.pixelHeight)
            .arg(o.font.style)
            .arg(o.font.color.name());
    // An invalid colour means no fill and prints as "none".
    if (key == QLatin1String("fill"))
        return o.fill.isValid() ? o.fill.name() : QStringLiteral("none");
    if (key == QLatin1String("frame"))
        return QStringLiteral("%1 %2 %3")
            .arg(o.frame.sides)
            .arg(o.frame.color.name())
            .arg(o.frame.width);
    if (key == QLatin1String("align"))
        return QStringLiteral("%1 %2")
            .arg(static_cast<int>(o.hAlign))
            .arg(static_cast<int>(o.vAlign));
    if (key == QLatin1String("format"))
        return QStringLiteral("%1 %2 %3")
            .arg(static_cast<int>(o.displayFormat.kind))
            .arg(o.displayFormat.formatStr, o.displayFormat.decimalSeparator);
    if (key == QLatin1String("flags"))
        return QStringLiteral("wrap=%1 hide=%2 stretch=%3 auto=%4")
            .arg(o.wordWrap)
            .arg(o.hideZeros)
            .arg(static_cast<int>(o.stretchMode))
            .arg(o.autoWidth);
    // Six fields separated by '|'. An absent condition is empty, and an invalid highlight colour
    // prints as "none".
    if (key == QLatin1String("conditional"))
        return QStringLiteral("%1|%2|%3|%4|%5|%6")
            .arg(o.visibleExpression)
            .arg(o.rotation)
            .arg(o.highlightCondition, o.highlightFontColor.isValid() ? o.highlightFontColor.name()
                                                                      : QStringLiteral("none"))
            .arg(o.highlightFontStyle)
            .arg(o.highlightFill.isValid() ? o.highlightFill.name() : QStringLiteral("none"));
    if (key == QLatin1String("kind"))
        return QString::number(static_cast<int>(o.kind));
    if (key == QLatin1String("shape"))
        return QString::number(static_cast<int>(o.shape));
    if (key == QLatin1String("picture"))
        return QStringLiteral("%1x%2").arg(o.picture.width()).arg(o.picture.height());
    // The chart kind, then for each series source:dataSet:xSource:ySource:topN, with series joined
    // by ';'.
    if (key == QLatin1String("chart")) {
        QStringList s;
        for (const ChartSeriesSpec &c : o.series)
            s.append(QStringLiteral("%1:%2:%3:%4:%5")
                         .arg(static_cast<int>(c.source))
                         .arg(c.dataSet, c.xSource, c.ySource)
                         .arg(c.topN));
        return o.chartKind + QLatin1Char('|') + s.join(QLatin1Char(';'));
    }
    return QStringLiteral("?");
}

// Builds the hex for Picture.PropData: a 3×2 red PNG behind a length byte and a class tag. For
// example, "TPngImage" has nine characters, so the first byte is 0x09. The reader must skip the
// tag to get the 3x2 size that the row expects.
QString pngHex(const QString &tag)
{
    QImage img(3, 2, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray png;
    QBuffer b(&png);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    // The length is stored in a single byte, so the tag must be shorter than 256 characters.
    QByteArray data = QByteArray(1, static_cast<char>(tag.size())) + tag.toLatin1() + png;
    return QString::fromLatin1(data.toHex());
}

} // namespace

class TestTemplateReader : public QObject
{
    Q_OBJECT
private slots:
    void readsObjects_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        // A decimal comma and a decimal point are both accepted in geometry.
        QTest::newRow("geometry with decimal commas")
            << "<TfrxMemoView Left=\"10,5\" Top=\"2.25\" Width=\"100\" Height=\"18\"/>"
            << "rect"
            << "10.5,2.25 100x18";
        // Character references become quotes and line breaks; CR LF turns into "\n", and the
        // trailing break is dropped.
        QTest::newRow("text with escapes and line breaks")
            << "<TfrxMemoView Text=\"&#34;A&#34; &amp; B&#13;&#10;C&#13;&#10;\"/>"
            << "text"
            << "\"A\" & B\nC";
        QTest::newRow("older Memo.Text") << "<TfrxMemoView Memo.Text=\"Hola\"/>"
                                         << "text"
                                         << "Hola";
        // A memo with only DataSet and DataField gets the field expression as its text.
        QTest::newRow("data field without text")
            << "<TfrxMemoView DataSet=\"Datos\" DataField=\"codigo.001\"/>"
            << "text"
            << "[Datos.\"codigo.001\"]";
        QTest::newRow("font") << "<TfrxMemoView Font.Name=\"Tahoma\" Font.Height=\"-16\" "
                                 "Font.Style=\"3\" Font.Color=\"255\"/>"
                              << "font"
                              << "Tahoma 16 3 #ff0000";
        // Without font attributes the defaults are Arial, 13 pixels, style 0 and black.
        QTest::newRow("font defaults") << "<TfrxMemoView/>"
                                       << "font"
                                       << "Arial 13 0 #000000";
        // The style names add up as bits: fsBold and fsUnderline give 5.
        QTest::newRow("font style as names")
            << "<TfrxMemoView Font.Style=\"[fsBold,fsUnderline]\"/>"
            << "font"
            << "Arial 13 5 #000000";
        QTest::newRow("system font colour is black") << "<TfrxMemoView Font.Color=\"-16777208\"/>"
                                                     << "font"
                                                     << "Arial 13 0 #000000";
        // Colour values are read as BGR: 16711680 is 0xFF0000, which becomes blue; Font.Color 255
        // becomes red.
        QTest::newRow("fill BGR") << "<TfrxMemoView Color=\"16711680\"/>"
                                  << "fill"
                                  << "#0000ff";
        QTest::newRow("fill clNone") << "<TfrxMemoView Color=\"536870911\"/>"
                                     << "fill"
                                     << "none";
        QTest::newRow("newer Fill.BackColor") << "<TfrxMemoView Fill.BackColor=\"65280\"/>"
                                              << "fill"
                                              << "#00ff00";
        QTest::newRow("frame box")
            << "<TfrxMemoView Frame.Typ=\"15\" Frame.Color=\"8421504\" Frame.Width=\"2\"/>"
            << "frame"
            << "15 #808080 2";
        // The frame side names add up the same way: ftLeft and ftBottom give 9.
        QTest::newRow("frame as names") << "<TfrxMemoView Frame.Typ=\"ftLeft, ftBottom\"/>"
                                        << "frame"
                                        << "9 #000000 1";
        QTest::newRow("alignment") << "<TfrxMemoView HAlign=\"haRight\" VAlign=\"vaCenter\"/>"
                                   << "align"
                                   << "2 1";
        QTest::newRow("display format")
            << "<TfrxMemoView DisplayFormat.Kind=\"fkNumeric\" DisplayFormat.FormatStr=\"%2.2n\" "
               "DisplayFormat.DecimalSeparator=\",\"/>"
            << "format"
            << "1 %2.2n ,";
        // A format string with no Kind is treated as numeric (kind 1), and the decimal separator
        // defaults to ".".
        QTest::newRow("format string alone is numeric")
            << "<TfrxMemoView DisplayFormat.FormatStr=\"#,##0\"/>"
            << "format"
            << "1 #,##0 .";
        QTest::newRow("memo flags")
            << "<TfrxMemoView WordWrap=\"False\" HideZeros=\"True\" StretchMode=\"smMaxHeight\" "
               "AutoWidth=\"True\"/>"
            << "flags"
            << "wrap=0 hide=1 stretch=2 auto=1";
        QTest::newRow("system memo is a memo") << "<TfrxSysMemoView Text=\"[Page#]\"/>"
                                               << "kind"
                                               << "0";
        QTest::newRow("line") << "<TfrxLineView Width=\"100\" Height=\"0\"/>"
                              << "kind"
                              << "1";
        QTest::newRow("ellipse") << "<TfrxShapeView Shape=\"skEllipse\"/>"
                                 << "shape"
                                 << "2";
        QTest::newRow("picture after a class tag")
            << QStringLiteral("<TfrxPictureView Picture.PropData=\"%1\"/>")
                   .arg(pngHex(QStringLiteral("TPngImage")))
            << "picture"
            << "3x2";
        QTest::newRow("chart series")
            << "<TfrxChartView ChartKind=\"[&lt;Imprime.Grafica&gt;]\"><SeriesData><item "
               "DataType=\"dtDBData\" "
               "DataSet=\"Datos\" XSource=\"Datos.&#34;mes.001&#34;\" "
               "YSource=\"Datos.&#34;n.002&#34;\" TopN=\"5\"/>"
               "</SeriesData></TfrxChartView>"
            << "chart"
            << "[<Imprime.Grafica>]|0:Datos:Datos.\"mes.001\":Datos.\"n.002\":5";
        QTest::newRow("shown by an expression, turned, highlighted")
            << "<TfrxMemoView VisibleExpression=\"&lt;Detalle&gt; = 1\" Rotation=\"270\" "
               "Highlight.Condition=\"Value &lt; 0\" Highlight.Font.Color=\"255\" "
               "Highlight.Font.Style=\"[fsBold]\" Highlight.Color=\"clNone\"/>"
            << "conditional"
            << "<Detalle> = 1|270|Value < 0|#ff0000|1|none";
        // A rotation of -90 is stored as 270. A highlight font colour without a condition gives no
        // highlight colour and style -1.
        QTest::newRow("a turn written negative; no highlight")
            << "<TfrxMemoView Rotation=\"-90\" Highlight.Font.Color=\"255\"/>"
            << "conditional"
            << "|270||none|-1|none";
        // Without a ChartKind attribute the kind reads as "3"; a dtFixedData series gets source 2,
        // Source1 and Source2 become its x and y values, and topN is 0.
        QTest::newRow("older chart source names")
            << "<TfrxChartView><SeriesData><item DataType=\"dtFixedData\" Source1=\"a;b\" "
               "Source2=\"1;2\"/>"
               "</SeriesData></TfrxChartView>"
            << "chart"
            << "3|2::a;b:1;2:0";
    }
    void readsObjects()
    {
        QFETCH(QString, xml);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        LoadLog log;
        const Result<ReportTemplate> t = readOne(xml, log);
        // On failure the reader's error detail is printed.
        QVERIFY2(t.ok(), qPrintable(t.ok() ? QString() : t.error().detail));
        // Each row holds exactly one object; a second object or none would mean the row was
        // misread.
        QCOMPARE(t->pages.first().bands.first().objects.size(), 1);
        QCOMPARE(describe(t->pages.first().bands.first().objects.first(), key), expected);
    }

    void readsPages_data()
    {
        QTest::addColumn<QString>("attrs");
        QTest::addColumn<QString>("expected"); // width x height, margins
        // Without attributes the page is A4 with 10 mm margins. Landscape swaps a portrait size
        // but leaves an already wide size alone. A zero or negative size ends up as 20×20 with
        // margins of 6.66667, which is 20/3.
        QTest::newRow("A4 by default") << ""
                                       << "210x297 10/10/10/10";
        QTest::newRow("letter") << "PaperSize=\"1\" PaperWidth=\"215.9\" PaperHeight=\"279.4\""
                                << "215.9x279.4 10/10/10/10";
        QTest::newRow("landscape swaps a portrait size") << "Orientation=\"poLandscape\""
                                                         << "297x210 10/10/10/10";
        QTest::newRow("landscape already wide")
            << "Orientation=\"poLandscape\" PaperWidth=\"297\" PaperHeight=\"210\""
            << "297x210 10/10/10/10";
        QTest::newRow("margins")
            << "LeftMargin=\"5\" RightMargin=\"6,5\" TopMargin=\"7\" BottomMargin=\"8\""
            << "210x297 5/6.5/7/8";
        QTest::newRow("nonsense size kept printable") << "PaperWidth=\"0\" PaperHeight=\"-5\""
                                                      << "20x20 6.66667/6.66667/6.66667/6.66667";
    }
    void readsPages()
    {
        QFETCH(QString, attrs);
        QFETCH(QString, expected);
        LoadLog log;
        const QByteArray xml =
            QStringLiteral("<TfrxReport><TfrxReportPage Name=\"P\" %1/></TfrxReport>")
                .arg(attrs)
                .toUtf8();
        const Result<ReportTemplate> t = readTemplateData(xml, log);
        QVERIFY(t.ok());
        const Page &p = t->pages.first();
        // 'g' with six significant digits prints 20/3 as 6.66667 and 6.5 as 6.5.
        QCOMPARE(QStringLiteral("%1x%2 %3/%4/%5/%6")
                     .arg(p.paperWidth)
                     .arg(p.paperHeight)
                     .arg(p.leftMargin, 0, 'g', 6)
                     .arg(p.rightMargin, 0, 'g', 6)
                     .arg(p.topMargin, 0, 'g', 6)
                     .arg(p.bottomMargin, 0, 'g', 6),
                 expected);
    }

    // Data set names come from either DataSetName or DataSet. A variable whose name begins with a
    // blank opens a category, named without the blank, and the variables after it belong to that
    // category.
    void readsVariablesAndDataSets()
    {
        LoadLog log;
        const QByteArray xml =
            "<TfrxReport><Datasets><item DataSetName=\"Datos\"/><item "
            "DataSet=\"Datos2\"/></Datasets>"
            "<Variables><item Name=\" ZUNT\"/><item Name=\"Nombre.Empresa\" Value=\"'X'\"/>"
            "<item Name=\" REPORTE\"/><item Name=\"Imprime.Titulo\" Value=\"1\"/></Variables>"
            "<TfrxReportPage Name=\"P\"/></TfrxReport>";
        const Result<ReportTemplate> t = readTemplateData(xml, log);
        QVERIFY(t.ok());
        QCOMPARE(t->dataSets, (QStringList{"Datos", "Datos2"}));
        const QList<TemplateVariable> expected = {{"ZUNT", "Nombre.Empresa", "'X'"},
                                                  {"REPORTE", "Imprime.Titulo", "1"}};
        QCOMPARE(t->variables, expected);
    }

    // Each row must produce exactly one log line, naming the object and band "B", while the
    // template still loads.
    void logsWhatItSkips_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("entry");
        QTest::newRow("unknown object")
            << "<TfrxBarCodeView Name=\"Codigo\"/>"
            << "nota: se omite el objeto TfrxBarCodeView «Codigo» de la banda B (no soportado)";
        QTest::newRow("script event")
            << "<TfrxMemoView Name=\"M\" OnBeforePrint=\"MOnBeforePrint\"/>"
            << "nota: M (banda B): el evento OnBeforePrint («MOnBeforePrint») no se ejecuta";
        QTest::newRow("text rotated off a quarter turn")
            << "<TfrxMemoView Name=\"R\" Rotation=\"45\"/>"
            << "nota: R (banda B): el texto girado 45 grados se imprime horizontal";
        QTest::newRow("missing picture file")
            << "<TfrxPictureView Name=\"Logo\" FileLink=\"no-existe.png\"/>"
            << "nota: Logo (banda B): no se encontró la imagen no-existe.png";
    }
    void logsWhatItSkips()
    {
        QFETCH(QString, content);
        QFETCH(QString, entry);
        LoadLog log;
        QVERIFY(readOne(content, log).ok());
        QCOMPARE(log.lines(), QStringList{entry});
    }

    // The script, the dialog page and the unknown page child are each logged, in this order.
    void logsScriptAndUnknownBands()
    {
        LoadLog log;
        const QByteArray xml =
            "<TfrxReport ScriptText.Text=\"begin&#13;&#10;  ShowMessage('x');&#13;&#10;end.\">"
            "<TfrxDialogPage Name=\"Dialogo\"/><TfrxReportPage Name=\"P\">"
            "<TfrxOverlay Name=\"Fondo\"/></TfrxReportPage></TfrxReport>";
        QVERIFY(readTemplateData(xml, log).ok());
        QCOMPARE(log.lines(),
                 (QStringList{"nota: el guion (ScriptText) de la plantilla no se ejecuta",
                              "nota: la página de diálogo «Dialogo» no se muestra",
                              "nota: página P: se omite TfrxOverlay «Fondo»"}));
    }

    // The detail is compared only as a prefix. A hundred nested elements that are never closed are
    // refused as invalid XML with a nesting detail.
    void rejectsBrokenFiles_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("detail");
        QTest::newRow("not XML") << QByteArray("<TfrxReport><TfrxReportPage></TfrxReport>")
                                 << "La plantilla no es un XML válido."
                                 << "línea 1, columna 41: ";
        QTest::newRow("empty") << QByteArray() << "El archivo no es una plantilla de reporte."
                               << "el archivo no tiene ningún elemento";
        QTest::newRow("another document")
            << QByteArray("<html><body/></html>") << "El archivo no es una plantilla de reporte."
            << "el elemento raíz es «html», se esperaba «TfrxReport»";
        QTest::newRow("no pages") << QByteArray("<TfrxReport><Datasets/></TfrxReport>")
                                  << "La plantilla no tiene ninguna página de reporte."
                                  << "falta TfrxReportPage";
        QByteArray deep = "<TfrxReport>";
        for (int i = 0; i < 100; ++i)
            deep += "<a>";
        QTest::newRow("nested without end") << deep << "La plantilla no es un XML válido."
                                            << "línea 1: elementos anidados";
    }
    void rejectsBrokenFiles()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QString, message);
        QFETCH(QString, detail);
        LoadLog log;
        const Result<ReportTemplate> t = readTemplateData(xml, log);
        QVERIFY(!t.ok());
        QCOMPARE(t.error().message, message);
        QVERIFY2(t.error().detail.startsWith(detail), qPrintable(t.error().detail));
    }

    // The error names the path exactly as it was given.
    void missingFileSaysWhich()
    {
        LoadLog log;
        const Result<ReportTemplate> t = readTemplate(QStringLiteral("/no/such/dir/x.fr3"), log);
        QVERIFY(!t.ok());
        QCOMPARE(t.error().message, QStringLiteral("No existe la plantilla /no/such/dir/x.fr3."));
    }

    // What the designer saves reads back as the same report.
    void writtenTemplateReadsBack()
    {
        // Builds a template by hand that touches landscape paper, a group condition,
        // keep-together, visibility expressions, rotation, highlighting and memo text with quotes
        // and a line break, all of which writeTemplate must escape and readTemplate must restore.
        ReportTemplate t;
        t.dataSets = {QStringLiteral("Datos")};
        t.variables = {{"ZUNT", "Nombre.Empresa", "'ACME'"}};
        Page p;
        p.name = QStringLiteral("Page1");
        p.paperWidth = 297;
        p.paperHeight = 210;
        p.landscape = true;
        Band b;
        b.kind = Band::Kind::GroupHeader;
        b.name = QStringLiteral("G");
        b.top = 40;
        b.height = 20;
        b.condition = QStringLiteral("Datos.\"centro.003\"");
        b.keepTogether = true;
        b.visibleExpression = QStringLiteral("<Imprime.Depto> = 1");
        ReportObject m;
        m.name = QStringLiteral("M");
        m.rect = QRectF(1.5, 2, 100, 18);
        m.text = QStringLiteral("Centro \"[Datos.\"centro.003\"]\"\nsegunda línea");
        m.font.style = 1;
        m.frame.sides = 15;
        m.fill = QColor(0xF0, 0xF0, 0xF0);
        m.hAlign = HAlign::Right;
        m.displayFormat.kind = DisplayFormat::Kind::Numeric;
        m.displayFormat.formatStr = QStringLiteral("%2.2n");
        m.stretchMode = StretchMode::ActualHeight;
        m.visibleExpression = QStringLiteral("<Detalle> <> 0");
        m.rotation = 90;
        m.highlightCondition = QStringLiteral("Value < 0");
        m.highlightFontColor = QColor(Qt::red);
        m.highlightFontStyle = 3;
        m.highlightFill = QColor(0xFF, 0xCC, 0xCC);
        b.objects.append(m);
        p.bands.append(b);
        t.pages.append(p);

        QTemporaryDir dir;
        // The FReports folder does not exist yet, so writeTemplate has to create it.
        const QString path = dir.filePath(QStringLiteral("FReports/nuevo.fr3"));
        QVERIFY(writeTemplate(t, path).ok());
        LoadLog log;
        const Result<ReportTemplate> back = readTemplate(path, log);
        QVERIFY(back.ok());
        // Reading back what was written must log nothing.
        QCOMPARE(log.lines(), QStringList());
        QCOMPARE(back->dataSets, t.dataSets);
        QCOMPARE(back->variables, t.variables);
        const Page &bp = back->pages.first();
        QCOMPARE(bp.landscape, true);
        QCOMPARE(bp.paperWidth, 297.0);
        const Band &bb = bp.bands.first();
        QCOMPARE(bb.condition, b.condition);
        QCOMPARE(bb.keepTogether, true);
        const ReportObject &bm = bb.objects.first();
        QCOMPARE(bm.text, m.text);
        QCOMPARE(bm.rect, m.rect);
        QCOMPARE(bm.font, m.font);
        QCOMPARE(bm.frame, m.frame);
        QCOMPARE(bm.fill, m.fill);
        QCOMPARE(bm.displayFormat, m.displayFormat);
        QCOMPARE(static_cast<int>(bm.stretchMode), static_cast<int>(StretchMode::ActualHeight));
        QCOMPARE(bb.visibleExpression, b.visibleExpression);
        QCOMPARE(bm.visibleExpression, m.visibleExpression);
        QCOMPARE(bm.rotation, 90);
        QCOMPARE(bm.highlightCondition, m.highlightCondition);
        QCOMPARE(bm.highlightFontColor, m.highlightFontColor);
        QCOMPARE(bm.highlightFontStyle, 3);
        QCOMPARE(bm.highlightFill, m.highlightFill);
    }

    // Damaged templates (cut, bytes flipped, attributes garbled) are either
    // refused with a message or read; laying out what was read never crashes.
    void damagedTemplatesNeverCrash()
    {
        // Starts from a real template on disk; the seeded generator (7) makes all 400 mutations
        // the same on every run.
        QFile f(QStringLiteral(QUELVARO_SOURCE_DIR "/tests/data/report/grupos.fr3"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray original = f.readAll();
        QRandomGenerator rng(7);
        const QList<ReportTest::Table> tables = {
            {QStringLiteral("Datos"),
             {"centro.001", "nombre.002", "importe.003"},
             {{"A", "x", 1.5}, {"A", "y", 2.25}, {"B", "z", 3}}}};
        // sizeof counts both the explicit \0 and the terminating NUL, so NUL bytes are among the
        // bytes that can be written.
        const char garbage[] = "<>&\"'[]-0123456789.,;#xyz\r\n\t\0";
        int refused = 0;
        for (int i = 0; i < 400; ++i) {
            QByteArray xml = original;
            // i % 4 picks the kind of damage: truncation, eight random byte replacements, a huge
            // number put in front of an attribute value, or a broken expression put in front of a
            // memo's text.
            switch (i % 4) {
            case 0:
                // bounded(size) is below size, so the file always gets shorter and can become
                // empty.
                xml.truncate(static_cast<int>(rng.bounded(xml.size())));
                break;
            case 1:
                for (int k = 0; k < 8; ++k)
                    xml[static_cast<int>(rng.bounded(xml.size()))] =
                        garbage[rng.bounded(static_cast<int>(sizeof garbage))];
                break;
            case 2: {
                // Garble the value of a random attribute (numbers, expressions, names).
                const qsizetype at = xml.indexOf("=\"", rng.bounded(xml.size()));
                if (at > 0)
                    xml.insert(at + 2, QByteArray::number(rng.bounded(2) ? -1e12 : 1e9));
                break;
            }
            default: {
                const qsizetype at = xml.indexOf("Text=\"", rng.bounded(xml.size()));
                if (at > 0)
                    xml.insert(at + 6, "[IIF(&lt;x&gt; / 0, SUM(, '[");
                break;
            }
            }
            // Reads and lays out the damaged bytes; a non-empty error means the template was
            // refused.
            ReportTest::Run run(xml, tables);
            if (!run.error.isEmpty()) {
                ++refused;
                continue;
            }
            QVERIFY(run.doc.pageCount() >= 1);
            // Whatever is read must lay out to at least one page and never more than
            // kMaxReportPages.
            QVERIFY(run.doc.pageCount() <= kMaxReportPages);
        }
        // At least one refusal shows that the damage actually reaches the reader.
        QVERIFY(refused > 0);
    }
};

QTEST_MAIN(TestTemplateReader)
#include "tst_templatereader.moc"
