// The SAT listing's actions on the demo database: the RFC check, the income
// indicator in exact decimals, the records (separators and line breaks inside
// values), the files byte for byte for one company and for two, the companies
// left without a file and why, the statements sent and each company's
// listing with that company's header. The files are named after 30 June 2024.
// Company 1 (RFC CVB050314K22) operates June 2024, company 2 (IMN980815QX4)
// July, company 3 (SHC120221AB4) May.

#include "support/TestSession.h"

#include "core/Messages.h"
#include "folders/sat/Sat.h"
#include "output/report/ReportPresenter.h"

#include <QDir>
#include <QTest>

namespace {

// archivo spells this date by hand as 30062024 in each expected file name, so changing kDia means
// changing that literal too.
const QDate kDia(2024, 6, 30);
// Sent to choose as the number 12345; the same number closes every statement the tests expect to
// see sent.
const QString kKey = QStringLiteral("12345");
// The folder is joined to QUELVARO_SOURCE_DIR at compile time, so the golden files are read from
// the source tree and not the build folder.
const QString kData = QStringLiteral(QUELVARO_SOURCE_DIR "/tests/data/sat/");

// Expected path of a company's file in the session folder: for CVB050314K22 the name is
// CVB050314K2230062024_01.TXT.
QString archivo(const TestSession &s, const QString &rfc)
{
    return s.path(rfc + QStringLiteral("30062024_01.TXT"));
}

// A missing file yields the text <no file>, not empty bytes, so a file that was never written
// cannot equal an empty golden file or an empty expectation.
QByteArray leer(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no file>");
}

// Plain files named *.TXT in the session folder, sorted by name; the tests compare this with the
// names they expect, so any extra file fails them.
QStringList archivosTxt(const TestSession &s)
{
    return QDir(s.dir()).entryList({QStringLiteral("*.TXT")}, QDir::Files, QDir::Name);
}

// The employees the tax authority hears of, counted in SQLite: those hired in
// the company's operating month and still employed at its end (or every one
// employed then).
int empleados(const TestSession &s, int empresa, bool soloAltas)
{
    // :desde becomes the first day of the company's operating month, and date(:desde, '+1 month',
    // '-1 day') its last day. Company 1 (June 2024) gives 2024-06-01 and 2024-06-30, so an
    // employee counts if hired by 2024-06-30 and not gone by that day.
    QString sql = QStringLiteral(
        "SELECT count(*) FROM empleados e JOIN empresas c USING (empresa) "
        "WHERE e.empresa = :empresa AND e.fecha_ingreso <= date(:desde, '+1 month', '-1 day') "
        "AND (e.fecha_baja IS NULL OR e.fecha_baja > date(:desde, '+1 month', '-1 day')) "
        "AND (:todos OR e.fecha_ingreso >= :desde)");
    // Textual replacement, not binding, because :desde stands for an SQL expression over the
    // joined company row and appears three times. substr('0' || month, -2) pads the month: 6
    // becomes '06'.
    sql.replace(QStringLiteral(":desde"),
                QStringLiteral("(c.ayo_operacion || '-' || substr('0' || c.mes_operacion, -2) || "
                               "'-01')"));
    sql.replace(QStringLiteral(":empresa"), QString::number(empresa));
    // With 1 the OR is true and every employee active at month end counts; with 0 only those hired
    // on or after the first day of the month count.
    sql.replace(QStringLiteral(":todos"), soloAltas ? QStringLiteral("0") : QStringLiteral("1"));
    return s.storedValue(sql).toInt();
}

// The closing text: mensajeArchivos, a lone CR, then each path in native separators ending in CR
// LF, the last one included, e.g. one file gives mensajeArchivos + "\r" + path + "\r\n".
QString generados(const QStringList &paths)
{
    QString text = Sat::mensajeArchivos() + QLatin1Char('\r');
    for (const QString &p : paths)
        text += QDir::toNativeSeparators(p) + QStringLiteral("\r\n");
    return text;
}

} // namespace

// A QTest class: each private slot is one test, and a slot ending in _data supplies its rows,
// which the test reads with QFETCH.
class TestSat : public QObject
{
    Q_OBJECT

private slots:
    // The rows accept the 12-character company form, the 13-character personal form, & and Ñ, and
    // the leap day 29 February 2000. They reject 30 February and month 13, and any case, blank,
    // path or separator that could not go into a file name or a statement.
    void rfc_data()
    {
        QTest::addColumn<QString>("rfc");
        QTest::addColumn<bool>("valido");
        QTest::newRow("company") << "CVB050314K22" << true;
        QTest::newRow("person") << "GODE561231GR8" << true;
        QTest::newRow("ampersand and Ñ") << "Ñ&A000229AB1" << true; // 29 Feb 2000
        QTest::newRow("empty") << "" << false;
        QTest::newRow("lower case") << "cvb050314k22" << false;
        QTest::newRow("month 13") << "CVB051314K22" << false;
        QTest::newRow("30 February") << "CVB050230K22" << false;
        QTest::newRow("too short") << "CVB050314K2" << false;
        QTest::newRow("blank inside") << "CVB 50314K22" << false;
        QTest::newRow("a path") << "../../etc/x" << false;
        QTest::newRow("a separator") << "CVB050314K2|" << false;
        QTest::newRow("surrounding blank") << " CVB050314K22" << false;
    }
    void rfc()
    {
        QFETCH(QString, rfc);
        QFETCH(bool, valido);
        // Each row checks rfcValido alone, with no database.
        QCOMPARE(Sat::rfcValido(rfc), valido);
    }

    // The annual base is exact: 1095.89 × 365 = 399999.85, 1095.90 × 365 = 400003.50.
    void indicador_data()
    {
        // A QVariant, because the salary may arrive as a double, a float, an integer or text. The
        // expected indicator is 1 when salary × 365 is above 400000, 2 when below, and empty when
        // the value is no number.
        QTest::addColumn<QVariant>("salario");
        QTest::addColumn<QString>("indicador");
        // 1095.89 has no exact double, yet it still gives 2, as the comment above requires.
        QTest::newRow("just below") << QVariant(1095.89) << "2";
        QTest::newRow("just above") << QVariant(1095.90) << "1";
        QTest::newRow("text below") << QVariant(QStringLiteral("1095.89")) << "2";
        // Blanks around text are accepted; blanks inside are not (see blank inside below).
        QTest::newRow("text above") << QVariant(QStringLiteral(" 1095.90 ")) << "1";
        // 1095.8905 × 365 = 400000.0325 and 1095.8904 × 365 = 399999.996, so the fourth decimal
        // decides.
        QTest::newRow("four decimals above") << QVariant(QStringLiteral("1095.8905")) << "1";
        QTest::newRow("four decimals below") << QVariant(QStringLiteral("1095.8904")) << "2";
        QTest::newRow("zero") << QVariant(0) << "2";
        // Text that is no number and a null value both give an empty indicator, not 2.
        QTest::newRow("no number") << QVariant(QStringLiteral("abc")) << "";
        QTest::newRow("null") << QVariant() << "";
        // A column with more decimals (a float, a decimal of six places) is
        // as exact: 1095.890411 × 365 = 400000.000015, 1095.89041 × 365 =
        // 399999.99965; the limit itself is 400000 / 365 = 1095.890410958904…
        QTest::newRow("six decimals above") << QVariant(QStringLiteral("1095.890411")) << "1";
        QTest::newRow("six decimals below") << QVariant(QStringLiteral("1095.890410")) << "2";
        QTest::newRow("float above") << QVariant(1095.890411) << "1";
        QTest::newRow("float below") << QVariant(1095.89041) << "2";
        // A single float near 1095.8905 must still be read as above the limit.
        QTest::newRow("single float above") << QVariant(1095.8905f) << "1";
        // These two strings differ only in their last digit and bracket 400000 / 365 =
        // 1095.89041095890410958904109589041…; as doubles they cannot be told apart, so text has
        // to be compared exactly.
        QTest::newRow("closer than a double, below")
            << QVariant(QStringLiteral("1095.8904109589041095890410958904")) << "2";
        QTest::newRow("closer than a double, above")
            << QVariant(QStringLiteral("1095.8904109589041095890410958905")) << "1";
        // 0.005 × 365 = 1.825: a fraction of a cent is a number, giving 2, not an error.
        QTest::newRow("half a cent") << QVariant(QStringLiteral("0.005")) << "2";
        // Negatives are numbers and give 2, even -1095.90, which is large in size.
        QTest::newRow("negative") << QVariant(QStringLiteral("-1.23456")) << "2";
        QTest::newRow("negative, large") << QVariant(QStringLiteral("-1095.90")) << "2";
        QTest::newRow("plus sign") << QVariant(QStringLiteral("+1095.90")) << "1";
        // A leading point and exponents are read: 1e3 is 1000 → 365000 → 2, while 1.0959E3 and
        // 10959e-1 are 1095.9 → 400003.5 → 1.
        QTest::newRow("no leading digit") << QVariant(QStringLiteral(".5")) << "2";
        QTest::newRow("power of ten") << QVariant(QStringLiteral("1e3")) << "2";
        QTest::newRow("power of ten above") << QVariant(QStringLiteral("1.0959E3")) << "1";
        QTest::newRow("negative power of ten") << QVariant(QStringLiteral("10959e-1")) << "1";
        // An integer type: 1096 × 365 = 400040 → 1.
        QTest::newRow("integer") << QVariant(qlonglong(1096)) << "1";
        // Decimal comma, grouping, a second point, inner blanks, a lone point or sign and an
        // exponent with no digits all give empty.
        QTest::newRow("a comma") << QVariant(QStringLiteral("1095,90")) << "";
        QTest::newRow("grouping") << QVariant(QStringLiteral("1,095.90")) << "";
        QTest::newRow("two points") << QVariant(QStringLiteral("1.2.3")) << "";
        QTest::newRow("blank inside") << QVariant(QStringLiteral("1 095.90")) << "";
        QTest::newRow("a point alone") << QVariant(QStringLiteral(".")) << "";
        QTest::newRow("a sign alone") << QVariant(QStringLiteral("-")) << "";
        QTest::newRow("no exponent") << QVariant(QStringLiteral("1e")) << "";
        QTest::newRow("empty text") << QVariant(QString()) << "";
        // Infinity and NaN, as text or as doubles, give empty, as do a date and a truth value,
        // though QVariant could turn true into 1.
        QTest::newRow("infinity as text") << QVariant(QStringLiteral("inf")) << "";
        QTest::newRow("infinity") << QVariant(qInf()) << "";
        QTest::newRow("not a number") << QVariant(qQNaN()) << "";
        QTest::newRow("a date") << QVariant(QDate(2024, 6, 30)) << "";
        QTest::newRow("a truth value") << QVariant(true) << "";
    }
    void indicador()
    {
        QFETCH(QVariant, salario);
        QFETCH(QString, indicador);
        // The raw QVariant goes straight to indicadorIngreso with no conversion first.
        QCOMPARE(Sat::indicadorIngreso(salario), indicador);
    }

    // A company whose salaries carry more than four decimals gets its file;
    // text that is no number still leaves it without one, and says why.
    void archivoDecimales_data()
    {
        // contenido holds either the indicators split by commas or the error text; the test picks
        // the branch by comparing the split count with the number of salaries, so an error text
        // must not split into as many pieces as there are salaries.
        QTest::addColumn<QVariantList>("salarios");
        QTest::addColumn<QString>("contenido"); // the indicators, or the error
        QTest::newRow("six decimals and a float")
            << QVariantList{QStringLiteral("1095.890411"), 1095.89041, QStringLiteral("250.5")}
            << "1,2,2";
        // 1O95.90 has a letter O in it; employee 2 is the second row, since Codigo is i + 1.
        QTest::newRow("text that is no number")
            << QVariantList{QStringLiteral("1095.890411"), QStringLiteral("1O95.90")}
            << "El salario diario integrado del empleado 2 («1O95.90») no es un importe.";
    }
    void archivoDecimales()
    {
        QFETCH(QVariantList, salarios);
        QFETCH(QString, contenido);
        // Rows are built by hand with 13 columns, the width carga shows coming from the server;
        // only the columns registro reads are filled.
        RowSet rows;
        QByteArray esperado;
        const QStringList indicadores = contenido.split(QLatin1Char(','));
        for (qsizetype i = 0; i < salarios.size(); ++i) {
            Row row(13);
            row[Sat::Codigo] = int(i + 1);
            row[Sat::Curp] = QStringLiteral("HEOS830104MGTRRS06");
            row[Sat::Paterno] = QStringLiteral("Herrera");
            row[Sat::Materno] = QStringLiteral("Ortega");
            row[Sat::Nombres] = QStringLiteral("Susana");
            row[Sat::FechaAlta] = QStringLiteral("04/01/2010");
            row[Sat::SalarioIntegrado] = salarios.at(i);
            rows.append(row);
            // value(i) gives an empty indicator past the end of the list, so esperado is built in
            // the error case too but is never compared.
            esperado += "HEOS830104MGTRRS06|Herrera|Ortega|Susana|04/01/2010|" +
                        indicadores.value(i).toLatin1() + "|CVB050314K22\r\n";
        }
        // contenidoArchivo gives either the bytes of the whole file or an error naming the
        // employee.
        const Result<QByteArray> r = Sat::contenidoArchivo(rows, QStringLiteral("CVB050314K22"));
        if (indicadores.size() == salarios.size()) {
            QVERIFY(bool(r));
            QCOMPARE(*r, esperado);
        } else {
            QVERIFY(!r);
            QCOMPARE(r.error().message, contenido);
        }
    }

    void registro_data()
    {
        // The five stored values in file order; registro adds the indicator and the RFC as the
        // sixth and seventh fields.
        QTest::addColumn<QStringList>("valores"); // CURP, paterno, materno, nombres, alta
        QTest::addColumn<QString>("linea");
        QTest::newRow("as stored")
            << QStringList{"HEOS830104MGTRRS06", "Herrera", "Ortega", "Susana", "04/01/2010"}
            << "HEOS830104MGTRRS06|Herrera|Ortega|Susana|04/01/2010|1|"
               "CVB050314K22";
        // A CURP of 17 is padded with one blank to 18; blanks around names are trimmed, blanks
        // inside are kept (José  Ángel), and accents stay as they are.
        QTest::newRow("CURP of 17, blanks around")
            << QStringList{"HEOS830104MGTRRS0", " Peña ", " Núñez", "José  Ángel ", "04/01/2010"}
            << "HEOS830104MGTRRS0 |Peña|Núñez|José  Ángel|04/01/2010|1|CVB050314K22";
        // A CURP of 20 is cut to its first 18 characters.
        QTest::newRow("CURP too long") << QStringList{"HEOS830104MGTRRS0699", "A", "B", "C", "D"}
                                       << "HEOS830104MGTRRS06|A|B|C|D|1|CVB050314K22";
        // A separator, tab or line break inside a value becomes one blank; one at the end is
        // dropped, so Ortega\r\n gives Ortega and Ana\nMaría\tLuz gives Ana María Luz.
        QTest::newRow("separator and line breaks inside")
            << QStringList{"HEOS830104MGTRRS06", "De la|Peña", "Ortega\r\n", "Ana\nMaría\tLuz",
                           "04/01/2010\r"}
            << "HEOS830104MGTRRS06|De la Peña|Ortega|Ana María Luz|04/01/2010|1|CVB050314K22";
        // U+2028 counts as a line break too; X is padded with 17 blanks to 18, and empty names
        // stay empty fields.
        QTest::newRow("Unicode line separator")
            << QStringList{"X", QStringLiteral("A\u2028B"), "", "", ""}
            << "X                 |A B||||1|CVB050314K22";
    }
    void registro()
    {
        QFETCH(QStringList, valores);
        QFETCH(QString, linea);
        Row row(13);
        row[Sat::Curp] = valores.at(0);
        row[Sat::Paterno] = valores.at(1);
        row[Sat::Materno] = valores.at(2);
        row[Sat::Nombres] = valores.at(3);
        row[Sat::FechaAlta] = valores.at(4);
        // 4351.23 × 365 = 1588198.95, above 400000, so every line ends in indicator 1.
        row[Sat::SalarioIntegrado] = 4351.23;
        // The RFC goes in with blanks around it and must come out trimmed.
        QCOMPARE(Sat::registro(row, QStringLiteral(" CVB050314K22 ")), linea);
    }

    // One company: the file byte for byte (ISO-8859-1, CR LF, no header), the
    // statements, the listing and the closing message.
    void unaEmpresa()
    {
        TestSession s;
        // The listing template the preview needs; without it there would be no listing to check.
        s.installTemplates({"ListadoSatPP.fr3"});
        QVERIFY(s.choose(kKey.toInt(), {1}));
        // The recorders keep the messages and previews, so the run opens no dialog and no report
        // window.
        ScopedMessageRecorder messages;
        RecordingReportPresenter presenter;
        ScopedReportPresenter scoped(&presenter);
        QStringList heard;
        // The callback is called with each path written; heard must match archivos.
        const Sat::Resultado r =
            Sat::generaArchivos(ParametrosSat(), kDia, Sat::Confirmacion::Preguntar,
                                [&heard](const QString &a) { heard.append(a); });

        const QString file = archivo(s, QStringLiteral("CVB050314K22"));
        QCOMPARE(r.archivos, QStringList{file});
        QVERIFY(r.completo);
        QCOMPARE(heard, QStringList{file});
        QCOMPARE(archivosTxt(s), QStringList{QFileInfo(file).fileName()});
        // Order of the statements: the RFC query with the key, the company list, then one listing
        // per company with movement, RFC and key. The movement is 1 for the default ParametrosSat
        // here and 2 for EmpleadosActivos in carga.
        QCOMPARE(s.sent,
                 (QStringList{
                     QStringLiteral(" exec dbo.QuelvaroObtenRFC 12345"),
                     QStringLiteral(" exec QuelvaroGetCompanyList 'administrador'"),
                     QStringLiteral(" exec dbo.QuelvaroObtenListadoSAT 1,'CVB050314K22',12345"),
                 }));
        // Success leaves a single Info message: the title and the list of written files.
        QCOMPARE(messages.entries(),
                 (QList<MessageRecorder::Entry>{
                     {MsgKind::Info, Sat::tituloAtencion(), generados({file})}}));

        const QByteArray bytes = leer(file);
        QFile golden(kData + QStringLiteral("altas-empresa1.txt"));
        // With QUELVARO_UPDATE_GOLDEN set the golden file in the source tree is overwritten and
        // nothing is compared; a later run without it checks against the new file.
        if (qEnvironmentVariableIsSet("QUELVARO_UPDATE_GOLDEN")) {
            QVERIFY(golden.open(QIODevice::WriteOnly | QIODevice::Truncate));
            golden.write(bytes);
        } else {
            QVERIFY(golden.open(QIODevice::ReadOnly));
            QCOMPARE(bytes, golden.readAll());
        }
        // One CR LF line per hire of the month, seven fields, Latin-1 accents.
        const int hires = empleados(s, 1, true);
        QVERIFY(hires > 0);
        // CR LF count equal to LF count means no bare LF; six | per line means seven fields and no
        // separator left inside a value.
        QCOMPARE(bytes.count("\r\n"), hires);
        QCOMPARE(bytes.count('\n'), hires);
        QCOMPARE(bytes.count('|'), hires * 6);
        QVERIFY(bytes.endsWith("|CVB050314K22\r\n"));
        // Any byte of 0x80 or above grows when re-encoded to UTF-8, so this holds only if the data
        // has at least one accented character written as one Latin-1 byte.
        QVERIFY(QString::fromLatin1(bytes).toUtf8() != bytes); // accents are single bytes
        QVERIFY(!bytes.contains("\xC3"));                      // no UTF-8 sequence

        // One company, one preview, made from the template plantillaListado names.
        QCOMPARE(presenter.previews.size(), 1);
        QCOMPARE(QFileInfo(presenter.previews.first().fileName).fileName(),
                 Sat::plantillaListado());
        // The first page must carry company 1's name and the hires heading.
        const QString page = presenter.previews.first().firstPageTexts.join(QLatin1Char('\n'));
        QVERIFY2(page.contains(QStringLiteral("Comercializadora Valle del Bajío")),
                 qPrintable(page));
        QVERIFY(page.contains(QStringLiteral("ALTAS DEL MES")));
    }

    // Two companies: two files, each with only its own employees and its own
    // RFC at the end of every line; each listing with its own company's header.
    void dosEmpresas_data()
    {
        QTest::addColumn<int>("movimiento");
        QTest::newRow("hires of the month") << 1;
        QTest::newRow("every active employee") << 2;
    }
    void dosEmpresas()
    {
        QFETCH(int, movimiento);
        TestSession s;
        s.installTemplates({"ListadoSatPP.fr3"});
        QVERIFY(s.choose(kKey.toInt(), {1, 2}));
        ScopedMessageRecorder messages;
        messages.scriptAnswers({true});
        RecordingReportPresenter presenter;
        ScopedReportPresenter scoped(&presenter);
        ParametrosSat p;
        p.movimiento = static_cast<ParametrosSat::Movimiento>(movimiento);
        const Sat::Resultado r = Sat::generaArchivos(p, kDia);

        const QStringList rfcs{QStringLiteral("CVB050314K22"), QStringLiteral("IMN980815QX4")};
        const QStringList names{QStringLiteral("Comercializadora Valle del Bajío"),
                                QStringLiteral("Industrias Metalúrgicas del Norte")};
        // The files come in the order of the chosen companies, 1 then 2.
        QCOMPARE(r.archivos, (QStringList{archivo(s, rfcs[0]), archivo(s, rfcs[1])}));
        QVERIFY(r.completo);
        QCOMPARE(messages.last().text, generados(r.archivos));
        QCOMPARE(presenter.previews.size(), 2);
        for (int i = 0; i < 2; ++i) {
            const QByteArray bytes = leer(r.archivos[i]);
            // Splitting on LF leaves an empty piece after the last CR LF, hence size() - 1, and
            // each line keeps its CR.
            const QList<QByteArray> lines = bytes.split('\n');
            // soloAltas follows the movement, so the count matches what each file should hold.
            QCOMPARE(lines.size() - 1, empleados(s, i + 1, movimiento == 1));
            for (int l = 0; l + 1 < lines.size(); ++l)
                QVERIFY2(lines[l].endsWith("|" + rfcs[i].toLatin1() + "\r"), lines[l].constData());
            const QString page = presenter.previews[i].firstPageTexts.join(QLatin1Char('\n'));
            QVERIFY2(page.contains(names[i]), qPrintable(page));
            // The other company's name must be absent: each listing has only its own company's
            // header.
            QVERIFY2(!page.contains(names[1 - i]), qPrintable(page));
            QVERIFY(page.contains(QStringLiteral("RFC: ") + rfcs[i]));
        }
        if (movimiento == 2)
            QCOMPARE(messages.entries().first(),
                     (MessageRecorder::Entry{MsgKind::YesNo, Sat::tituloPregunta(),
                                             Sat::preguntaActivos()}));
    }

    // An RFC that is not one is never a file name nor sent to the server: its
    // company is reported, the others get their files.
    void rfcRechazado_data()
    {
        // Each value replaces company 2's RFC in the database; none holds a quote, which keeps the
        // UPDATE built with arg() valid SQL.
        QTest::addColumn<QString>("rfc");
        QTest::newRow("a path") << "../../rfc-fuera";
        QTest::newRow("a separator") << "IMN98|815QX4";
        QTest::newRow("empty") << "";
        QTest::newRow("lower case") << "imn980815qx4";
        QTest::newRow("no date") << "IMN981315QX4";
    }
    void rfcRechazado()
    {
        QFETCH(QString, rfc);
        TestSession s;
        s.installTemplates({"ListadoSatPP.fr3"});
        QCOMPARE(s.stored(QStringLiteral("UPDATE empresas SET rfc_empresa = '%1' WHERE empresa = 2")
                              .arg(rfc)),
                 RowSet());
        QVERIFY(s.choose(kKey.toInt(), {1, 2}));
        ScopedMessageRecorder messages;
        // Company 1 keeps its valid RFC, so exactly one file is expected.
        const Sat::Resultado r = Sat::generaArchivos(ParametrosSat(), kDia);

        const QString file = archivo(s, QStringLiteral("CVB050314K22"));
        QCOMPARE(r.archivos, QStringList{file});
        // One file was written, yet the run is incomplete because company 2 got none.
        QVERIFY(!r.completo);
        QCOMPARE(archivosTxt(s), QStringList{QFileInfo(file).fileName()});
        // Nothing written where the path would lead (a name no other program uses).
        QCOMPARE(QDir(s.dir() + QStringLiteral("/..")).entryList({QStringLiteral("rfc-fuera*")}),
                 QStringList());
        // Only company 1's listing was asked for; the rejected RFC never reached a statement.
        QCOMPARE(s.sent.filter(QStringLiteral("QuelvaroObtenListadoSAT")).size(), 1);
        // A Stop message: mensajeSinInformacion, CR, the reason with the RFC quoted as stored, two
        // CRs, then the list of files that were written.
        QCOMPARE(messages.entries(),
                 (QList<MessageRecorder::Entry>{
                     {MsgKind::Stop, Sat::tituloAtencion(),
                      Sat::mensajeSinInformacion() +
                          QStringLiteral("\rLa empresa 2 (RFC «%1») no tiene un RFC válido; no se "
                                         "generó su archivo.\r\r")
                              .arg(rfc) +
                          generados({file})}}));
    }

    // A company without hires in its month: no file, and the message says
    // which files were written and which company had nothing.
    void empresaSinFilas()
    {
        TestSession s;
        s.installTemplates({"ListadoSatPP.fr3"});
        // Company 3 operates in May 2024; moving every hire to 2001 leaves it no hires that month,
        // with the default movement of hires.
        s.stored(
            QStringLiteral("UPDATE empleados SET fecha_ingreso = '2001-01-01' WHERE empresa = 3"));
        QVERIFY(s.choose(kKey.toInt(), {1, 3}));
        ScopedMessageRecorder messages;
        RecordingReportPresenter presenter;
        ScopedReportPresenter scoped(&presenter);
        const Sat::Resultado r = Sat::generaArchivos(ParametrosSat(), kDia);

        const QString file = archivo(s, QStringLiteral("CVB050314K22"));
        QCOMPARE(r.archivos, QStringList{file});
        QVERIFY(!r.completo);
        QCOMPARE(archivosTxt(s), QStringList{QFileInfo(file).fileName()});
        // No file and no listing for company 3.
        QCOMPARE(presenter.previews.size(), 1);
        // Same layout as for a rejected RFC, with the reason being that there is nobody to report.
        QCOMPARE(messages.entries(),
                 (QList<MessageRecorder::Entry>{
                     {MsgKind::Stop, Sat::tituloAtencion(),
                      Sat::mensajeSinInformacion() +
                          QStringLiteral("\rLa empresa 3 (RFC «SHC120221AB4») no tiene empleados "
                                         "que reportar.\r\r") +
                          generados({file})}}));
    }

    // A listing the database refuses leaves its company without a file and
    // says so; it is not taken for a company without employees.
    void consultaFallida()
    {
        TestSession s;
        QVERIFY(s.choose(kKey.toInt(), {1}));
        // Without the employees table the listing query fails; the test must tell this apart from
        // an empty result.
        QCOMPARE(s.stored(QStringLiteral("DROP TABLE empleados")), RowSet());
        ScopedMessageRecorder messages;
        const Sat::Resultado r = Sat::generaArchivos(ParametrosSat(), kDia);
        QCOMPARE(r.archivos, QStringList());
        QVERIFY(!r.completo);
        QCOMPARE(archivosTxt(s), QStringList());
        // Two messages: the database's own error, then this Stop, which holds no list of files
        // because none was written.
        QCOMPARE(messages.count(), 2); // the database's refusal, then the folder's
        QCOMPARE(messages.last(),
                 (MessageRecorder::Entry{
                     MsgKind::Stop, Sat::tituloAtencion(),
                     Sat::mensajeSinInformacion() +
                         QStringLiteral("\rLa empresa 1 (RFC «CVB050314K22»): la consulta de sus "
                                        "empleados falló.")}));
    }

    // Values that carry the separator or line breaks stay inside their field.
    void valoresConSeparadores()
    {
        TestSession s;
        // The lowest code among company 1's June 2024 hires still employed, so the edited employee
        // is one of the lines of the file.
        const QString codigo =
            s.storedValue(
                 QStringLiteral("SELECT min(codigo) FROM empleados WHERE empresa = 1 "
                                "AND fecha_ingreso >= '2024-06-01' AND fecha_baja IS NULL"))
                .toString();
        // char(13) || char(10) puts a real CR LF into the value inside SQLite; the CURP has 17
        // characters, so it comes out padded.
        s.stored(
            QStringLiteral("UPDATE empleados SET apellido_paterno = 'Peña|Gómez', "
                           "apellido_materno = ' Ruiz' || char(13) || char(10), "
                           "nombres = 'Ana' || char(10) || 'Sofía', curp = 'PEGA900101MGTXRN0' "
                           "WHERE empresa = 1 AND codigo = %1")
                .arg(codigo));
        QVERIFY(s.choose(kKey.toInt(), {1}));
        ScopedMessageRecorder messages;
        const Sat::Resultado r = Sat::generaArchivos(ParametrosSat(), kDia);
        QVERIFY(r.completo);
        const QByteArray bytes = leer(r.archivos.value(0));
        // Peña|Gómez becomes Peña Gómez, " Ruiz" + CR LF becomes Ruiz, Ana + LF + Sofía becomes
        // Ana Sofía.
        const QByteArray line =
            QStringLiteral("PEGA900101MGTXRN0 |Peña Gómez|Ruiz|Ana Sofía|").toLatin1();
        // The edited line may be first or later in the file, so it is looked for at the start or
        // just after an LF.
        QVERIFY2(bytes.startsWith(line) || bytes.contains("\n" + line), bytes.constData());
        // The counts match the hires, so no value's break added a line or a field.
        QCOMPARE(bytes.count("\r\n"), empleados(s, 1, true));
        QCOMPARE(bytes.count('\n'), empleados(s, 1, true));
        QCOMPARE(bytes.count('|'), empleados(s, 1, true) * 6);
    }

    // What cannot be written leaves its company without a file (never half a
    // file) and is reported; the run is not a success.
    void archivoNoEscrito_data()
    {
        QTest::addColumn<QString>("nombres");
        QTest::addColumn<bool>("carpeta"); // a folder stands where the file goes
        QTest::addColumn<QString>("motivo");
        // ë is in Latin-1 and passes; Œ is not, and the message names it and the employee, whose
        // code fills %1.
        QTest::newRow("a character outside Latin-1")
            << "Zoë Œ" << false
            << "Los datos del empleado %1 llevan el carácter «Œ», que el archivo del SAT no "
               "admite.";
        // A folder where the file should be makes the write fail; motivo is just the start of the
        // message, whose details may vary.
        QTest::newRow("the file cannot be written") << "" << true << "No se pudo escribir";
    }
    void archivoNoEscrito()
    {
        QFETCH(QString, nombres);
        QFETCH(bool, carpeta);
        QFETCH(QString, motivo);
        TestSession s;
        const QString codigo =
            s.storedValue(
                 QStringLiteral("SELECT min(codigo) FROM empleados WHERE empresa = 1 "
                                "AND fecha_ingreso >= '2024-06-01' AND fecha_baja IS NULL"))
                .toString();
        // An empty nombres leaves the data as it is, so only the folder case stops the write.
        if (!nombres.isEmpty())
            s.stored(QStringLiteral("UPDATE empleados SET nombres = '%1' WHERE empresa = 1 AND "
                                    "codigo = %2")
                         .arg(nombres, codigo));
        const QString file = archivo(s, QStringLiteral("CVB050314K22"));
        if (carpeta)
            QVERIFY(QDir().mkpath(file));
        QVERIFY(s.choose(kKey.toInt(), {1}));
        ScopedMessageRecorder messages;
        const Sat::Resultado r = Sat::generaArchivos(ParametrosSat(), kDia);
        QCOMPARE(r.archivos, QStringList());
        QVERIFY(!r.completo);
        // Neither a whole file nor a part of one may be left at the path.
        QCOMPARE(QFileInfo(file).isFile(), false);
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().kind, MsgKind::Stop);
        const QString text = messages.last().text;
        // Compared by prefix, since the rest of the message may vary; %1 is filled with the code
        // only when motivo has one.
        QVERIFY2(
            text.startsWith(Sat::mensajeSinInformacion() +
                            QStringLiteral("\rLa empresa 1 (RFC «CVB050314K22»): ") +
                            (motivo.contains(QLatin1String("%1")) ? motivo.arg(codigo) : motivo)),
            qPrintable(text));
        // With no file written, the message has no list of files.
        QVERIFY(!text.contains(Sat::mensajeArchivos()));
    }

    // Declining the question about every active employee writes nothing;
    // without a company RFC there is nothing to write either.
    void nadaQueEscribir_data()
    {
        QTest::addColumn<QList<int>>("empresas");
        QTest::addColumn<int>("movimiento");
        QTest::addColumn<QStringList>("textos");
        // Declining gives the question and then the cancel message; choosing no company gives only
        // the no-data message.
        QTest::newRow("active employees declined")
            << QList<int>{1} << 2 << QStringList{Sat::preguntaActivos(), Sat::mensajeCancelado()};
        QTest::newRow("no company chosen")
            << QList<int>{} << 1 << QStringList{Sat::mensajeSinDatos()};
    }
    void nadaQueEscribir()
    {
        QFETCH(QList<int>, empresas);
        QFETCH(int, movimiento);
        QFETCH(QStringList, textos);
        TestSession s;
        QVERIFY(s.choose(kKey.toInt(), empresas));
        ScopedMessageRecorder messages;
        // Answers no to the question, if one is asked.
        messages.scriptAnswers({false});
        ParametrosSat p;
        p.movimiento = static_cast<ParametrosSat::Movimiento>(movimiento);
        const Sat::Resultado r = Sat::generaArchivos(p, kDia);
        QCOMPARE(r.archivos, QStringList());
        QVERIFY(!r.completo);
        QCOMPARE(archivosTxt(s), QStringList());
        QStringList shown;
        for (const MessageRecorder::Entry &e : messages.entries())
            shown.append(e.text);
        QCOMPARE(shown, textos);
        // Only the RFC query is sent: neither the company list nor any listing is asked for in
        // either case.
        QCOMPARE(s.sent, QStringList{QStringLiteral(" exec dbo.QuelvaroObtenRFC 12345")});
    }

    // "Cargar": every chosen company's rows in one statement with an empty RFC.
    void carga()
    {
        TestSession s;
        QVERIFY(s.choose(kKey.toInt(), {1, 3}));
        ParametrosSat p;
        p.movimiento = ParametrosSat::Movimiento::EmpleadosActivos;
        // One statement for companies 1 and 3 together: movement 2, an empty RFC and the key.
        const Gateway::Rows rows = Sat::carga(p);
        QVERIFY(!rows.failed());
        QCOMPARE(s.sent,
                 QStringList{QStringLiteral(" exec dbo.QuelvaroObtenListadoSAT 2,'',12345")});
        // Every employee active at month end for both companies, each at its own operating month.
        QCOMPARE(rows.size(), empleados(s, 1, false) + empleados(s, 3, false));
        // Thirteen columns, the width of the rows built by hand above.
        QCOMPARE(rows.first().size(), 13);
    }
};

// QTEST_MAIN supplies main; the .moc include is needed because a Q_OBJECT class is declared in
// this .cpp.
QTEST_MAIN(TestSat)
#include "tst_sat.moc"
