// quelvaro-cli sat on the demo database: one text file per chosen company
// named after --hoy, its listing as a PDF beside it (read back with pdftotext
// -layout against the committed text, the total to the cent against the
// lines), the question about every active employee, the permission of the
// IMSS movement history button (H1) and the options. QUELVARO_UPDATE_GOLDEN=1
// rewrites the references (look at the PDFs before committing them).

#include "support/CliRunner.h"
#include "support/PdfText.h"

#include "demo/Sqlite.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

namespace {

// Ends in a slash because callers append bare file names to it, such as kData +
// "altas-empresa1.txt".
const QString kData = QStringLiteral(QUELVARO_SOURCE_DIR "/tests/data/sat/");
// Environment entry handed to each run for the administrator's login, since the CLI takes the
// password only from the environment.
const QStringList kPassword{QStringLiteral("QUELVARO_PASSWORD=tolu4471")};

// Fixes --hoy so every generated name carries the same day-month-year part, defaults the user to
// the administrator, and puts the sat verb last so callers can append its options after it.
QStringList session(const QString &empresas,
                    const QString &usuario = QStringLiteral("administrador"))
{
    return {QStringLiteral("--hoy"),      QStringLiteral("2024-06-30"),
            QStringLiteral("--usuario"),  usuario,
            QStringLiteral("--empresas"), empresas,
            QStringLiteral("sat")};
}

// Turns a listing amount into whole cents so sums compare exactly: "1,234.50" loses its comma,
// then 1234 * 100 + 50 = 123450. With no '.' the fraction part is empty and counts as 0. The
// callers' regexes only hand it two-digit fractions without a sign.
qint64 cents(QString amount)
{
    amount.remove(QLatin1Char(','));
    const QStringList parts = amount.split(QLatin1Char('.'));
    return parts.at(0).toLongLong() * 100 + parts.value(1).toLongLong();
}

// A missing or unreadable file yields a marker text instead of an empty array, so QCOMPARE shows
// the absence instead of possibly matching an empty reference.
QByteArray bytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no file>");
}

// The generated TXT and PDF names here all end in _01, so this pattern finds them in the runner's
// folder. Sorting by name keeps the comparisons independent of directory order.
QStringList written(const CliRunner &cli)
{
    return QDir(cli.dir()).entryList({QStringLiteral("*_01.*")}, QDir::Files, QDir::Name);
}

} // namespace

// Most slots share m_cli, and init clears its outputs between them. rfcRechazado builds its own
// runner because it edits the database.
class TestCliSat : public QObject
{
    Q_OBJECT

private slots:
    // The PDF listing needs the report template under FReports in the runner's folder. It is
    // copied once for the shared runner, and QFile::copy would fail if the target already existed.
    void initTestCase()
    {
        QDir(m_cli.dir()).mkpath(QStringLiteral("FReports"));
        QVERIFY(QFile::copy(QStringLiteral(QUELVARO_SOURCE_DIR "/FReports/ListadoSatPP.fr3"),
                            m_cli.path(QStringLiteral("FReports/ListadoSatPP.fr3"))));
    }
    // Runs before each test function, so rechazos can assert that nothing was written and
    // dosEmpresas does not see files left by listado.
    void init()
    {
        for (const QString &name : written(m_cli))
            QFile::remove(m_cli.path(name));
    }

    // Both files of two companies, named after --hoy, each followed by its listing.
    void dosEmpresas()
    {
        const CliRun run = m_cli.run(session(QStringLiteral("1,2")), kPassword);
        QCOMPARE(run.exitCode, 0);
        QStringList expected;
        for (const char *rfc : {"CVB050314K22", "IMN980815QX4"})
            expected << m_cli.path(QLatin1String(rfc) + QStringLiteral("30062024_01.TXT"))
                     << m_cli.path(QLatin1String(rfc) + QStringLiteral("30062024_01.PDF"));
        // Standard output lists each company's TXT and then its PDF, one path per line, in the
        // order the companies were given.
        QCOMPARE(run.out, expected.join(QLatin1Char('\n')) + QLatin1Char('\n'));
        // Standard error's summary names only the TXT files, which are indexes 0 and 2 of
        // expected, and ends with a blank line.
        QCOMPARE(run.err, QStringLiteral("Se generaron los archivos: \n%1\n%2\n\n")
                              .arg(expected[0], expected[2]));
        // Company 1's text file must match the committed reference byte for byte.
        QCOMPARE(bytes(expected[0]), bytes(kData + QStringLiteral("altas-empresa1.txt")));
        // For company 2 only the ending is checked: the last record closes with its RFC and a
        // CRLF.
        QVERIFY(bytes(expected[2]).endsWith("|IMN980815QX4\r\n"));
    }

    // The listing of every active employee of company 1: the golden text, one
    // line per line of the file, and the company's total to the cent.
    void listado()
    {
        // The listing is read back through pdftotext, so without it the slot is skipped rather
        // than failed.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        // --confirmar answers the question about sending every active employee. Without it the run
        // is cancelled, as the first rechazos row shows.
        const CliRun run =
            m_cli.run(session(QStringLiteral("1")) + QStringList{QStringLiteral("--movimiento"),
                                                                 QStringLiteral("activos"),
                                                                 QStringLiteral("--confirmar")},
                      kPassword);
        QCOMPARE(run.exitCode, 0);
        const QString pdf = m_cli.path(QStringLiteral("CVB050314K2230062024_01.PDF"));
        const QString text = pdfTextLimpio(pdf);

        // One employee line of the layout text: leading spaces, a number, a dd/mm/yyyy date, then
        // an amount with optional thousands commas and two decimals. Group 3 is the amount.
        static const QRegularExpression line(
            QStringLiteral("^\\s+(\\d+)\\s+.*\\s(\\d\\d/\\d\\d/\\d{4})\\s+([\\d,]+\\.\\d\\d)"),
            QRegularExpression::MultilineOption);
        // The footer for company 1: group 1 is the employee count and group 2 the printed total.
        static const QRegularExpression total(
            QStringLiteral("Total RFC CVB050314K22 \\((\\d+) empleados\\):\\s+([\\d,]+\\.\\d\\d)"));
        int count = 0;
        qint64 sum = 0;
        for (auto it = line.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            ++count;
            sum += cents(m.captured(3));
        }
        const QRegularExpressionMatch t = total.match(text);
        QVERIFY2(t.hasMatch(), qPrintable(text));
        // The footer's count must equal the number of matched lines, and its total must equal
        // their sum to the cent.
        QCOMPARE(t.captured(1).toInt(), count);
        QCOMPARE(cents(t.captured(2)), sum);
        const QByteArray file = bytes(m_cli.path(QStringLiteral("CVB050314K2230062024_01.TXT")));
        // Each record of the TXT ends in CRLF, so the number of CRLFs must equal the number of
        // listing lines.
        QCOMPARE(int(file.count("\r\n")), count);
        // The indicator of the file and the mark of the listing agree.
        QCOMPARE(int(file.count("|1|CVB050314K22\r\n")),
                 int(text.count(QRegularExpression(QStringLiteral("\\.\\d\\d\\s+X\\n")))));

        QFile ref(kData + QStringLiteral("ListadoSatPP.txt"));
        // In update mode the extracted text becomes the new reference and the PDF is copied to
        // /tmp for a visual check. The slot returns before comparing.
        if (qEnvironmentVariableIsSet("QUELVARO_UPDATE_GOLDEN")) {
            QVERIFY(ref.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ref.write(text.toUtf8());
            QFile::copy(pdf, QStringLiteral("/tmp/ListadoSatPP.pdf"));
            return;
        }
        // On failure the message names the reference path that could not be opened.
        QVERIFY2(ref.open(QIODevice::ReadOnly), qPrintable(ref.fileName()));
        QCOMPARE(text, QString::fromUtf8(ref.readAll()));
    }

    // A company whose RFC is no RFC gets no file and fails the run; the
    // files of the others are written and printed.
    void rfcRechazado()
    {
        // A private runner keeps the altered database away from m_cli, so it needs its own copy of
        // the template.
        CliRunner cli;
        QDir(cli.dir()).mkpath(QStringLiteral("FReports"));
        QVERIFY(QFile::copy(QStringLiteral(QUELVARO_SOURCE_DIR "/FReports/ListadoSatPP.fr3"),
                            cli.path(QStringLiteral("FReports/ListadoSatPP.fr3"))));
        {
            // The block limits db to the edit, which finishes before the CLI is started.
            sqlite3 *raw = nullptr;
            QCOMPARE(
                sqlite3_open_v2(
                    QFile::encodeName(cli.path(QStringLiteral("quelvaro-demo.db"))).constData(),
                    &raw, SQLITE_OPEN_READWRITE, nullptr),
                SQLITE_OK);
            const SqliteDb db(raw);
            // Gives company 3 an RFC containing path characters, which the CLI must reject as no
            // RFC.
            QCOMPARE(sqlite3_exec(raw,
                                  "UPDATE empresas SET rfc_empresa = '../SHC12' WHERE empresa = 3",
                                  nullptr, nullptr, nullptr),
                     SQLITE_OK);
        }
        const CliRun run = cli.run(session(QStringLiteral("1,3")), kPassword);
        // Exit code 1 even though company 1's files are written and printed.
        QCOMPARE(run.exitCode, 1);
        const QString txt = cli.path(QStringLiteral("CVB050314K2230062024_01.TXT"));
        QCOMPARE(run.out,
                 txt + '\n' + cli.path(QStringLiteral("CVB050314K2230062024_01.PDF")) + '\n');
        // Standard error carries the CLI's "no information" line, then the rejection naming
        // company 3 and its RFC, then a summary that lists only company 1's TXT.
        QCOMPARE(run.err,
                 QStringLiteral("No hay información a procesar.\nLa empresa 3 (RFC «../SHC12») no "
                                "tiene un RFC válido; no se generó su archivo.\n\nSe generaron "
                                "los archivos: \n%1\n\n")
                     .arg(txt));
        // Only company 1's pair exists. In name order the PDF sorts before the TXT.
        QCOMPARE(written(cli),
                 (QStringList{"CVB050314K2230062024_01.PDF", "CVB050314K2230062024_01.TXT"}));
    }

    // Nothing is written when the run is refused, cancelled or misused.
    void rechazos_data()
    {
        // Columns: the arguments, the expected exit code, and the standard error text. That text
        // is exact for exit 1 and a fragment for exit 2.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("err");
        // With no --confirmar the question is answered with its default [no] and the run ends with
        // "Proceso Cancelado" and exit 1.
        QTest::newRow("active employees without --confirmar")
            << session("1") + QStringList{"--movimiento", "activos"} << 1
            << "Utilice esta opcion si no ha enviado esta informacion en todo el año [no]\n"
               "Proceso Cancelado\n";
        // A user whose account lacks the H1 permission is refused with exit 1.
        QTest::newRow("a user without the permission")
            << session("1", "mgarcia") << 1
            << "El usuario mgarcia no tiene permiso para el archivo del SAT (QV H H1).\n";
        // Usage errors exit with 2. Only a fragment of their message is given because more usage
        // text may follow.
        QTest::newRow("an unknown movement")
            << session("1") + QStringList{"--movimiento", "bajas"} << 2 << "--movimiento";
        QTest::newRow("an unknown option")
            << session("1") + QStringList{"--pdf", "x.pdf"} << 2 << "Argumento desconocido: --pdf";
    }
    void rechazos()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, err);
        // Each row gets the password of the user named in its arguments.
        const CliRun run = m_cli.run(args, {QStringLiteral("QUELVARO_PASSWORD=") +
                                            (args.contains("mgarcia") ? "bajio2024" : "tolu4471")});
        QCOMPARE(run.exitCode, exitCode);
        QCOMPARE(run.out, QString());
        if (exitCode == 2)
            QVERIFY2(run.err.contains(err), qPrintable(run.err));
        else
            QCOMPARE(run.err, err);
        // Whatever the reason for failing, no TXT or PDF may be left behind.
        QCOMPARE(written(m_cli), QStringList());
    }

private:
    CliRunner m_cli;
};

QTEST_MAIN(TestCliSat)
#include "tst_cli_sat.moc"
