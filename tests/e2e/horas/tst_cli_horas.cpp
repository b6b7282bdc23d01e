// quelvaro-cli horas on the demo database: a few of the twelve templates
// rendered to PDF and read back with pdftotext -layout against the committed
// text, every line's figures adding up to the grand total to the cent and to
// the hundredth of an hour, and that total equal to the rows the procedure
// gives (--csv); a total's lines each once under their headings; the statement
// in the SQL trace; the checks, the permission and the options.
// QUELVARO_UPDATE_GOLDEN=1 rewrites the references (look at the PDFs before
// committing them).

#include "support/CliRunner.h"
#include "support/PdfText.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTest>

namespace {

const QString kData = QStringLiteral(QUELVARO_SOURCE_DIR "/tests/data/horas/");
const QStringList kPassword{QStringLiteral("QUELVARO_PASSWORD=tolu4471")};
const QStringList kFortnights{"--tipo", "4", "--periodo-de", "1", "--periodo-a", "6"};

QStringList session(const QString &empresas)
{
    return {QStringLiteral("--usuario"), QStringLiteral("administrador"),
            QStringLiteral("--empresas"), empresas, QStringLiteral("horas")};
}

qint64 hundredths(QString amount)
{
    amount.remove(QLatin1Char(','));
    const QStringList parts = amount.split(QLatin1Char('.'));
    return parts.at(0).toLongLong() * 100 + parts.value(1).toLongLong();
}

// The eight figures of a line: days, ordinary, double and triple overtime and
// total hours, ordinary, overtime and total pay; in hundredths.
using Figures = std::array<qint64, 8>;

struct Lines
{
    QStringList repeated; // body lines printed twice under the same headings
    int count = 0;        // lines of the report's body
    int employees = 0;    // employees they stand for
    Figures sum{};        // their figures added up
    int grandEmployees = -1;
    Figures grand{}; // "Total general (N empleados): …"
};

Lines lines(const QString &text, bool detalle)
{
    static const QString figure = QStringLiteral("\\s+([\\d,]+\\.\\d\\d)");
    static const QRegularExpression body(QStringLiteral("^(\\s*\\d+\\s+\\S.*?)(?:\\s(\\d+))?") +
                                         figure.repeated(8) + QStringLiteral("$"));
    // The headings a line stands under, outermost first: the company, then
    // the timetable, the cost centre or position, the department.
    static const QList<QRegularExpression> headings{
        QRegularExpression(QStringLiteral("^\\d+\\s+\\S")),
        QRegularExpression(QStringLiteral("^Horario \\d+")),
        QRegularExpression(QStringLiteral("^(Centro de costos \\d+|Puesto \\S)")),
        QRegularExpression(QStringLiteral("^Departamento \\d+"))};
    QStringList under(headings.size());
    QSet<QString> seen;
    static const QRegularExpression grand(QStringLiteral("Total general \\((\\d+) empleados?\\):") +
                                          figure.repeated(8) + QStringLiteral("$"));
    Lines l;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (const auto g = grand.match(line); g.hasMatch()) {
            l.grandEmployees = g.captured(1).toInt();
            for (int i = 0; i < 8; ++i)
                l.grand[i] = hundredths(g.captured(2 + i));
        } else if (const auto m = body.match(line); m.hasMatch()) {
            ++l.count;
            l.employees += detalle ? 1 : m.captured(2).toInt();
            for (int i = 0; i < 8; ++i)
                l.sum[i] += hundredths(m.captured(3 + i));
            const QString key =
                under.join(QLatin1Char('|')) + QLatin1Char('|') + m.captured(1).simplified();
            if (seen.contains(key))
                l.repeated.append(key);
            seen.insert(key);
        } else {
            for (qsizetype h = 0; h < headings.size(); ++h) {
                if (!headings.at(h).match(line.trimmed()).hasMatch())
                    continue;
                under[h] = line.simplified();
                for (qsizetype k = h + 1; k < under.size(); ++k)
                    under[k].clear();
                break;
            }
        }
    }
    return l;
}

// The same figures from the rows of --csv, and how many employees they hold.
struct Rows
{
    QStringList columns;
    QList<QStringList> rows;
    int employees = 0;
    Figures sum{};
};

Rows csvRows(const QString &out)
{
    Rows r;
    QStringList all = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (all.isEmpty())
        return r;
    r.columns = all.takeFirst().split(QLatin1Char(','));
    static const QStringList figures{
        "dias_trabajados", "horas_ordinarias",  "horas_extra_dobles", "horas_extra_triples",
        "horas_totales",   "importe_ordinario", "importe_extra",      "importe_total"};
    static const QRegularExpression quoted(QStringLiteral("\"[^\"]*\""));
    for (QString line : all) {
        // Names with a comma come quoted; none of the figures does.
        line.replace(quoted, QStringLiteral("x"));
        const QStringList fields = line.split(QLatin1Char(','));
        r.rows.append(fields);
        r.employees += fields.value(r.columns.indexOf(QStringLiteral("empleados"))).toInt();
        for (int i = 0; i < 8; ++i)
            r.sum[i] += hundredths(fields.value(r.columns.indexOf(figures.at(i))));
    }
    return r;
}

} // namespace

class TestCliHoras : public QObject
{
    Q_OBJECT
    CliRunner m_cli;

private slots:
    void initTestCase()
    {
        QDir(m_cli.dir()).mkpath(QStringLiteral("FReports"));
        for (const QString &name : QDir(QStringLiteral(QUELVARO_SOURCE_DIR "/FReports"))
                                       .entryList({QStringLiteral("horasLaboradas*.fr3")}))
            QVERIFY(QFile::copy(QStringLiteral(QUELVARO_SOURCE_DIR "/FReports/") + name,
                                m_cli.path(QStringLiteral("FReports/") + name)));
    }

    void golden_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("detalle");
        QTest::addColumn<QString>("reference");
        QTest::newRow("detail by schedule, company 3")
            << session("3") + kFortnights << true << "horasLaboradasDetallexHorario.txt";
        QTest::newRow("detail by position ordered by name, company 2, fortnights of 14 days")
            << session("2") + QStringList{"--tipo",      "3",     "--periodo-de",  "1",
                                          "--periodo-a", "6",     "--reporte-por", "puesto",
                                          "--orden",     "nombre"}
            << true << "horasLaboradasDetallexPuesto.txt";
        QTest::newRow("total by cost centre, every company")
            << session("todas") + kFortnights +
                   QStringList{"--imprimir", "total", "--reporte-por", "centro"}
            << false << "horasLaboradasTotalGeneralxCC.txt";
        QTest::newRow("by department, schedule and cost centre, companies 1 and 3")
            << session("1,3") + kFortnights +
                   QStringList{"--imprimir", "departamento", "--reporte-por", "horario-cc"}
            << false << "horasLaboradasCentroCostosxHorarioyCC.txt";
    }
    void golden()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, detalle);
        QFETCH(QString, reference);
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        const QString pdf = m_cli.path(QString(reference).replace(".txt", ".pdf"));
        const CliRun run = m_cli.run(args + QStringList{"--pdf", pdf}, kPassword);
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, pdf + '\n');
        const QString text = pdfTextLimpio(pdf);

        // Every line once, the grand total their sum, and that sum the procedure's rows.
        const Lines l = lines(text, detalle);
        const CliRun csv = m_cli.run(args + QStringList{"--csv"}, kPassword);
        QCOMPARE(csv.exitCode, 0);
        const Rows rows = csvRows(csv.out);
        QCOMPARE(l.count, int(rows.rows.size()));
        QCOMPARE(l.employees, rows.employees);
        QCOMPARE(l.grandEmployees, rows.employees);
        QCOMPARE(l.sum, rows.sum);
        QCOMPARE(l.grand, rows.sum);
        QVERIFY(text.contains(QStringLiteral("Periodos del 1 al 6")));
        QVERIFY(text.contains(QStringLiteral("Página 1 de ")));

        QFile ref(kData + reference);
        if (qEnvironmentVariableIsSet("QUELVARO_UPDATE_GOLDEN")) {
            QVERIFY(ref.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ref.write(text.toUtf8());
            QFile::remove(QStringLiteral("/tmp/") + QFileInfo(pdf).fileName());
            QFile::copy(pdf, QStringLiteral("/tmp/") + QFileInfo(pdf).fileName());
            return;
        }
        QVERIFY2(ref.open(QIODevice::ReadOnly), qPrintable(ref.fileName()));
        QCOMPARE(text, QString::fromUtf8(ref.readAll()));
    }

    // Each of the twelve layouts (what is printed, by what it is grouped), every
    // company: each line once, the grand total their sum, and that sum the rows
    // the report read, to the cent and the hundredth of an hour.
    void cadaPlantilla_data()
    {
        QTest::addColumn<QString>("imprimir");
        QTest::addColumn<QString>("por");
        for (const char *imprimir : {"detalle", "total", "departamento"})
            for (const char *por : {"horario", "horario-cc", "centro", "puesto"})
                QTest::addRow("%s by %s", imprimir, por) << imprimir << por;
    }
    void cadaPlantilla()
    {
        QFETCH(QString, imprimir);
        QFETCH(QString, por);
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        const QStringList args = session("todas") + kFortnights +
                                 QStringList{"--imprimir", imprimir, "--reporte-por", por};
        const QString pdf = m_cli.path(QStringLiteral("horas-%1-%2.pdf").arg(imprimir, por));
        const CliRun run = m_cli.run(args + QStringList{"--pdf", pdf}, kPassword);
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        const QString text = pdfTextLimpio(pdf);
        const Lines l = lines(text, imprimir == QLatin1String("detalle"));
        const CliRun csv = m_cli.run(args + QStringList{"--csv"}, kPassword);
        QCOMPARE(csv.exitCode, 0);
        const Rows rows = csvRows(csv.out);
        QVERIFY(!rows.rows.isEmpty());
        QCOMPARE(l.count, int(rows.rows.size()));
        QCOMPARE(l.employees, rows.employees);
        QCOMPARE(l.grandEmployees, rows.employees);
        QCOMPARE(l.sum, rows.sum);
        QCOMPARE(l.grand, rows.sum);
        QVERIFY(text.contains(QStringLiteral("Periodos del 1 al 6")));
        // A total prints each cost centre, department and position of a group once.
        if (imprimir != QLatin1String("detalle"))
            QCOMPARE(l.repeated, QStringList());
    }

    // The rows as the report reads them: the column names, one group after
    // another, and the statement the options make in the SQL trace.
    void csv()
    {
        const QString trace = m_cli.path(QStringLiteral("traza.sql"));
        const CliRun run =
            m_cli.run(QStringList{"--traza-sql", trace} + session("1,2") + kFortnights +
                          QStringList{"--reporte-por", "horario-cc", "--orden", "puesto", "--csv"},
                      kPassword);
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        const Rows rows = csvRows(run.out);
        QCOMPARE(rows.columns.mid(0, 4),
                 (QStringList{"empresa", "nombre_empresa", "horario", "descripcion_horario"}));
        QCOMPARE(rows.columns.size(), 27);
        QVERIFY(rows.rows.size() > 20);
        QSet<QString> seen;
        QString last;
        for (const QStringList &row : rows.rows) {
            const QString key = row.value(0) + '|' + row.value(2) + '|' + row.value(5);
            if (key != last)
                QVERIFY2(!seen.contains(key), qPrintable(key));
            seen.insert(key);
            last = key;
        }
        QFile file(trace);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString traced = QString::fromUtf8(file.readAll());
        QVERIFY2(traced.contains(QRegularExpression(QStringLiteral(
                     "exec QuelvaroGetHorasLaboradas +\\d+,04,1,6,2024,1,3,'S','N','',''"))),
                 qPrintable(traced));
    }

    // Refused before or after logging in: exit 2 for bad usage, 1 for a
    // filter or a run that gives nothing, with the message on standard error.
    void refusals_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("err");
        QTest::newRow("no output") << session("3") << 2 << "Indique --pdf ARCHIVO o --csv";
        QTest::newRow("both outputs")
            << session("3") + QStringList{"--csv", "--pdf", "x.pdf"} << 2 << "Indique --pdf";
        QTest::newRow("an unknown print kind")
            << session("3") + QStringList{"--imprimir", "todo", "--csv"} << 2 << "--imprimir";
        QTest::newRow("a year that is not a number")
            << session("3") + QStringList{"--ayo", "dos mil", "--csv"} << 2
            << "--ayo toma un número, no «dos mil».";
        QTest::newRow("the breakdown by schedule")
            << session("3") + QStringList{"--desglozado", "--csv"} << 2
            << "--desglozado solo se usa con --reporte-por centro o puesto.";
        QTest::newRow("a year without payrolls")
            << session("3") + QStringList{"--ayo", "2019", "--csv"} << 1
            << "No hay nóminas del año 2019";
        QTest::newRow("a period not in the list")
            << session("3") + QStringList{"--tipo", "4", "--periodo-de", "40", "--csv"} << 1
            << "No hay periodo 40 de 04 Quincenal en 2024";
        QTest::newRow("a start after the end: no data")
            << session("3") + QStringList{"--tipo",      "4", "--periodo-de", "6",
                                          "--periodo-a", "1", "--pdf",        "vacio.pdf"}
            << 1 << "El reporte no puede ser generado, no se encontro información.\n";
    }
    void refusals()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, err);
        const CliRun run = m_cli.run(args, kPassword);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.err.contains(err), qPrintable(run.err));
        QCOMPARE(run.out, QString());
        QVERIFY(!QFileInfo::exists(m_cli.path(QStringLiteral("vacio.pdf"))));
    }

    // The usage lists the verb with its options and who may run it.
    void help()
    {
        const CliRun help = m_cli.run({"--help"});
        QCOMPARE(help.exitCode, 0);
        QString text;
        bool in = false;
        for (const QString &line : help.out.split(QLatin1Char('\n'))) {
            if (line.startsWith(QLatin1String("  ")) && !line.startsWith(QLatin1String("   ")))
                in = line.startsWith(QLatin1String("  horas "));
            if (in)
                text += line.simplified() + QLatin1Char(' ');
        }
        for (const char *part : {"--reporte-por horario|horario-cc|centro|puesto",
                                 "--imprimir detalle|total|departamento", "(--pdf ARCHIVO | --csv)",
                                 "(--usuario con el permiso F1, Horas Laboradas, y --empresas)"})
            QVERIFY2(text.contains(QString::fromUtf8(part)), qPrintable(text));
    }

    // The "Horas Laboradas" button's permission (F1): a user without it gets nothing.
    void permiso()
    {
        const CliRun run = m_cli.runAs(CliRunner::mgarcia(), {"--empresas", "1", "horas", "--csv"});
        QVERIFY(run.exitCode != 0);
        QVERIFY2(run.err.contains(QStringLiteral("(QV F F1)")), qPrintable(run.err));
        QCOMPARE(run.out, QString());
    }
};

QTEST_GUILESS_MAIN(TestCliHoras)
#include "tst_cli_horas.moc"
