// quelvaro-cli kardex on the demo database: the printed record card read back
// with pdftotext -layout against the committed text, with and without the
// lines of earnings and deductions; the totals checked to the cent against
// the card's own lines and the stored payroll; the month range, the person by
// code and company, the permission and the usage errors.
// QUELVARO_UPDATE_GOLDEN=1 rewrites the references (look at the PDFs before
// committing them).

#include "support/CliRunner.h"
#include "support/PdfText.h"

#include "demo/Sqlite.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

namespace {

// Runs the kardex verb through the command line against the demo database and checks the employee
// record card it prints. Most cases go through kardex(), which adds the administrator login from
// session() and the password from m_password; the card's text comes from pdfTextLimpio(). golden()
// compares that text with references under kData. totales() parses the detail lines with detalle()
// and the footers with figura(), then compares both with sums that stored() and lineasGuardadas()
// read from the runner's copy of the database. Other cases cover the template reader's notes and
// errors, the printed range, refusals after login (exit 1), the permission and usage errors (exit
// 2).
const QString kData = QStringLiteral(QUELVARO_SOURCE_DIR "/tests/data/kardex/");
// One employment, courses, languages, schooling, an Infonavit credit and vacations in 2024.
const QString kUnEmpleo = QStringLiteral("13116856207");
// Employed in company 1 after an earlier employment in company 2.
const QString kDosEmpleos = QStringLiteral("13148802005");

// Login options plus the verb; the company list defaults to every company.
QStringList session(const QString &empresas = QStringLiteral("todas"))
{
    return {QStringLiteral("--usuario"), QStringLiteral("administrador"),
            QStringLiteral("--empresas"), empresas, QStringLiteral("kardex")};
}

// Callers only pass amounts matched with exactly two decimals, so the fraction read as an integer
// is the cents: '1,234.05' gives 123405.
qint64 cents(QString amount)
{
    amount.remove(QLatin1Char(','));
    const QStringList parts = amount.split(QLatin1Char('.'));
    return parts.at(0).toLongLong() * 100 + parts.value(1).toLongLong();
}

// The lines between a section's title and the next title, by kind (P, D) of
// the detail lines: their amounts summed, and the figures of the footers.
struct Seccion
{
    // Sums in cents, keyed by the kind letter of each detail line (P, D or I).
    QHash<QString, qint64> porTipo;
    // How many detail lines matched; if the regex misses a card's lines, this stays at zero.
    int lineas = 0;
};

Seccion detalle(const QString &text)
{
    // A detail line: a four-digit year, the period, a token, a date, a number, a description, the
    // kind letter, more text, and the amount with two decimals at the end.
    static const QRegularExpression linea(
        QStringLiteral("^\\s*\\d{4}\\s+\\d+\\s+\\S+\\s+\\d\\d/\\d\\d/\\d{4}\\s+\\d+\\s+.*\\s([PDI])"
                       "\\s+.*\\s([\\d,]+\\.\\d\\d)$"));
    Seccion s;
    bool dentro = false;
    for (const QString &l : text.split(QLatin1Char('\n'))) {
        // The section title switches collection on and the totals-by-concept title switches it
        // off, so lines of the same shape elsewhere on the card are not summed.
        if (l.contains(QStringLiteral("PERCEPCIONES Y DEDUCCIONES (DETALLE)")))
            dentro = true;
        else if (l.contains(QStringLiteral("TOTALES POR CONCEPTO")))
            dentro = false;
        if (!dentro)
            continue;
        if (const auto m = linea.match(l); m.hasMatch()) {
            s.porTipo[m.captured(1)] += cents(m.captured(2));
            ++s.lineas;
        }
    }
    return s;
}

qint64 figura(const QString &text, const QString &label)
{
    // The label is escaped and must be followed by a colon, so 'Percepciones' matches only its own
    // footer, not 'Percepciones menos deducciones'. The match is case-sensitive, which keeps
    // 'Total de percepciones' apart as well.
    const QRegularExpression re(QRegularExpression::escape(label) +
                                QStringLiteral(":\\s+([\\d,]+\\.\\d\\d)"));
    const auto m = re.match(text);
    // A missing figure gives -1, which can never equal a stored sum, since those are zero or more.
    return m.hasMatch() ? cents(m.captured(1)) : -1;
}

// One value from the working folder's demo database.
qint64 stored(const QString &db, const QString &sql)
{
    sqlite3 *raw = nullptr;
    // The database is opened read-only. -1 stands for a database that cannot be opened, a
    // statement that fails, or a query with no row.
    if (sqlite3_open_v2(db.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return -1;
    sqlite3_stmt *st = nullptr;
    qint64 v = -1;
    if (sqlite3_prepare_v2(raw, sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        v = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(raw);
    return v;
}

QString lineasGuardadas(const QString &nss, const QString &tipo, int desde, int hasta)
{
    // Sums payroll lines in cents for one social security number and concept kind, over receipts
    // whose operating year*100+month lies in [desde, hasta] inclusive. A range across a year end
    // works because month 12 of a year gives less than month 1 of the next. coalesce turns no
    // lines into 0.
    return QStringLiteral(
               "select coalesce(sum(l.importe_cent), 0) from nomina_lineas as l join recibos as r "
               "on r.empresa = l.empresa and r.tipo_nomina = l.tipo_nomina and r.ayo_operacion = "
               "l.ayo_operacion and r.periodo = l.periodo and r.nomina = l.nomina and r.codigo = "
               "l.codigo join empleados as e on e.empresa = r.empresa and e.codigo = r.codigo "
               "join conceptos as c on c.concepto = l.concepto where e.afiliacion = '%1' and "
               "c.tipo = '%2' and r.ayo_operacion * 100 + r.mes_operacion between %3 and %4")
        .arg(nss, tipo)
        .arg(desde)
        .arg(hasta);
}

} // namespace

class TestCliKardex : public QObject
{
    Q_OBJECT

    CliRunner m_cli;
    // Passed in the environment of every run made through kardex().
    const QStringList m_password{QStringLiteral("QUELVARO_PASSWORD=tolu4471")};

    CliRun kardex(const QStringList &args, const QString &empresas = QStringLiteral("todas"))
    {
        return m_cli.run(session(empresas) + args, m_password);
    }

private slots:
    void initTestCase()
    {
        QDir(m_cli.dir()).mkpath(QStringLiteral("FReports"));
        QVERIFY(QFile::copy(QStringLiteral(QUELVARO_SOURCE_DIR "/FReports/Kardex.fr3"),
                            m_cli.path(QStringLiteral("FReports/Kardex.fr3"))));
    }

    // What the template reader notices about an ordinary card (a data set it
    // did not get because the employee has no such rows) is printed only when
    // asked for; a fault of the template is always said, and the run fails.
    void notes_data()
    {
        QTest::addColumn<QString>("notas"); // QUELVARO_NOTAS
        QTest::addColumn<bool>("faulty");   // a field the data does not have
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("prefix"); // of every line on standard error; none: no line
        // Notes off must leave standard error empty, and notes on must make every line a note. A
        // faulty template makes every line before the closing one an error. With both, lines of
        // both kinds may mix, so no prefix is required.
        QTest::newRow("an ordinary card") << "0" << false << 0 << "";
        QTest::newRow("notes asked for") << "1" << false << 0 << "nota: ";
        QTest::newRow("a faulty template") << "0" << true << 1 << "error: ";
        QTest::newRow("a faulty template, notes asked for") << "1" << true << 1 << "";
    }
    void notes()
    {
        QFETCH(QString, notas);
        QFETCH(bool, faulty);
        QFETCH(int, exitCode);
        QFETCH(QString, prefix);
        // Each row gets its own runner and folder, so the altered template never reaches the
        // folder the other cases use.
        CliRunner cli;
        QDir(cli.dir()).mkpath(QStringLiteral("FReports"));
        QFile source(QStringLiteral(QUELVARO_SOURCE_DIR "/FReports/Kardex.fr3"));
        QVERIFY(source.open(QIODevice::ReadOnly));
        QByteArray xml = source.readAll();
        if (faulty) {
            // If the template no longer held that field, the replace would do nothing and the
            // faulty rows would test an ordinary card.
            QVERIFY(xml.contains("Datos1.\"curp.020\""));
            xml.replace("Datos1.\"curp.020\"", "Datos1.\"curpx.020\"");
        }
        QFile target(cli.path(QStringLiteral("FReports/Kardex.fr3")));
        QVERIFY(target.open(QIODevice::WriteOnly));
        target.write(xml);
        target.close();
        const CliRun run = cli.run(session() + QStringList{"--afiliacion", kUnEmpleo, "--detalle",
                                                           "no", "--pdf", "nota.pdf"},
                                   m_password + QStringList{"QUELVARO_NOTAS=" + notas});
        QCOMPARE(run.exitCode, exitCode);
        QStringList lines = run.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        if (faulty) {
            QVERIFY2(!lines.filter(QStringLiteral("error: ")).isEmpty(), qPrintable(run.err));
            QVERIFY2(run.err.contains(QStringLiteral("curpx")), qPrintable(run.err));
            // A report that does not fit its template is not written, and says so last.
            QVERIFY(!QFileInfo::exists(cli.path(QStringLiteral("nota.pdf"))));
            QVERIFY(!lines.isEmpty());
            // takeLast removes the closing line, so the prefix loop below sees only the error
            // lines.
            QVERIFY2(lines.takeLast().startsWith(QStringLiteral("No se escribió ")),
                     qPrintable(run.err));
        }
        if (notas == QLatin1String("1"))
            QVERIFY2(!lines.filter(QStringLiteral("nota: ")).isEmpty(), qPrintable(run.err));
        // With no prefix and a good template, nothing may be printed at all.
        if (prefix.isEmpty() && !faulty)
            QCOMPARE(run.err, QString());
        for (const QString &line : lines) {
            if (!prefix.isEmpty())
                QVERIFY2(line.startsWith(prefix), qPrintable(run.err));
        }
    }

    // The card as a personnel officer files it, with and without the lines of
    // earnings and deductions; by code and company the same card as by number.
    void golden_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("reference");
        // The first two rows share a reference: the card by code and company with detail on must
        // equal the card by number with no --detalle option.
        QTest::newRow("un empleo, con detalle")
            << QStringList{"--afiliacion", kUnEmpleo, "--pdf", "con-detalle.pdf"}
            << "con-detalle.txt";
        QTest::newRow("por código y empresa")
            << QStringList{"--codigo",  "1072", "--empresa", "1",
                           "--detalle", "si",   "--pdf",     "por-codigo.pdf"}
            << "con-detalle.txt";
        QTest::newRow("dos empleos, sin detalle")
            << QStringList{"--afiliacion", kDosEmpleos, "--detalle",
                           "no",           "--pdf",     "sin-detalle.pdf"}
            << "sin-detalle.txt";
        QTest::newRow("de un año al siguiente")
            << QStringList{"--afiliacion",  kUnEmpleo, "--mes-inicial", "11",
                           "--ayo-inicial", "2022",    "--mes-final",   "2",
                           "--ayo-final",   "2023",    "--pdf",         "periodo.pdf"}
            << "periodo.txt";
    }

    void golden()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, reference);
        // Skips only this case when pdftotext is missing, since the PDF is read back as text.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        const QString pdf = m_cli.path(args.last());
        const CliRun run = kardex(args);
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, pdf + '\n');
        const QString text = pdfTextLimpio(pdf);
        QFile ref(kData + reference);
        // With QUELVARO_UPDATE_GOLDEN set, the reference is rewritten, the PDF is copied to /tmp
        // for a look, and the case returns before comparing.
        if (qEnvironmentVariableIsSet("QUELVARO_UPDATE_GOLDEN")) {
            QVERIFY(ref.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ref.write(text.toUtf8());
            QFile::copy(pdf, QStringLiteral("/tmp/") + QFileInfo(pdf).fileName());
            return;
        }
        QVERIFY2(ref.open(QIODevice::ReadOnly), qPrintable(ref.fileName()));
        QCOMPARE(text, QString::fromUtf8(ref.readAll()));
    }

    // The totals of the card: the detail's footer is the sum of its lines,
    // the totals by concept agree with it, and both are the stored payroll's.
    void totales_data()
    {
        QTest::addColumn<QString>("nss");
        QTest::addColumn<QStringList>("periodo");
        QTest::addColumn<int>("desde");
        QTest::addColumn<int>("hasta");
        // desde and hasta are year*100+month bounds that must match the range the card covers.
        // This row passes no range options and relies on the card's default range.
        QTest::newRow("2024") << kUnEmpleo << QStringList() << 202401 << 202412;
        QTest::newRow("noviembre 2022 a febrero 2023")
            << kUnEmpleo << QStringList{"--mes-inicial", "11", "--ayo-inicial", "2022",
                                        "--mes-final",   "2",  "--ayo-final",   "2023"}
            << 202211 << 202302;
        QTest::newRow("dos empleos, 2023")
            << kDosEmpleos << QStringList{"--ayo-inicial", "2023", "--ayo-final", "2023"} << 202301
            << 202312;
    }

    void totales()
    {
        QFETCH(QString, nss);
        QFETCH(QStringList, periodo);
        QFETCH(int, desde);
        QFETCH(int, hasta);
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        const QString pdf = m_cli.path(QStringLiteral("totales.pdf"));
        const CliRun run =
            kardex(QStringList{"--afiliacion", nss, "--pdf", "totales.pdf"} + periodo);
        QCOMPARE(run.exitCode, 0);
        const QString text = pdfTextLimpio(pdf);
        const Seccion lineas = detalle(text);
        // At least one detail line must be found, or the sums below would compare zeros.
        QVERIFY(lineas.lineas > 0);
        const QString db = m_cli.path(QStringLiteral("quelvaro-demo.db"));
        const qint64 percepciones = stored(db, lineasGuardadas(nss, "P", desde, hasta));
        const qint64 deducciones = stored(db, lineasGuardadas(nss, "D", desde, hasta));
        // A zero sum of earnings would let an empty card pass.
        QVERIFY(percepciones > 0);
        // The detail lines' sums by kind, the footers and the net figure must all equal the stored
        // payroll, in cents.
        QCOMPARE(lineas.porTipo.value("P"), percepciones);
        QCOMPARE(lineas.porTipo.value("D"), deducciones);
        QCOMPARE(figura(text, "Percepciones"), percepciones);
        QCOMPARE(figura(text, "Deducciones"), deducciones);
        QCOMPARE(figura(text, "Total de percepciones"), percepciones);
        QCOMPARE(figura(text, "Total de deducciones"), deducciones);
        QCOMPARE(figura(text, "Percepciones menos deducciones"), percepciones - deducciones);
    }

    // The card names its range; the notices and payments stay inside it.
    void periodoImpreso()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        const CliRun run =
            kardex({"--afiliacion", kUnEmpleo, "--mes-inicial", "3", "--ayo-inicial", "2023",
                    "--mes-final", "4", "--ayo-final", "2023", "--pdf", "rango.pdf"});
        QCOMPARE(run.exitCode, 0);
        const QString text = pdfTextLimpio(m_cli.path(QStringLiteral("rango.pdf")));
        QVERIFY(text.contains(
            QStringLiteral("El reporte se genero desde MARZO del 2023 hasta Abril del 2023")));
        // A payment line begins with its four-digit operating year, which must be the range's year
        // on every such line of the card.
        static const QRegularExpression pago(
            QStringLiteral("^\\s*(\\d{4})\\s+\\d+\\s+\\S+\\s+\\d\\d/(\\d\\d)/(\\d{4})\\s"));
        int lineas = 0;
        for (const QString &l : text.split(QLatin1Char('\n'))) {
            if (const auto m = pago.match(l); m.hasMatch()) {
                QCOMPARE(m.captured(1), QStringLiteral("2023"));
                ++lineas;
            }
        }
        // The range holds payments, so finding none means the pattern missed them.
        QVERIFY(lineas > 0);
    }

    // Refusals after the login: each message on standard error, exit 1, no file.
    void rechazos_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("empresas");
        QTest::addColumn<QString>("message");
        // The first two rows expect the same message: an unknown number and a number outside the
        // chosen companies are not told apart.
        QTest::newRow("nadie con ese número")
            << QStringList{"--afiliacion", "00000000000"} << "todas"
            << "No se encontró al trabajador con N.S.S. 00000000000 en las empresas elegidas.";
        QTest::newRow("empleado de otra empresa")
            << QStringList{"--afiliacion", kUnEmpleo} << "2,3"
            << "No se encontró al trabajador con N.S.S. 13116856207 en las empresas elegidas.";
        QTest::newRow("código que no existe")
            << QStringList{"--codigo", "99999", "--empresa", "1"} << "todas"
            << "No se encontró al trabajador 99999 de la empresa 1 en las empresas elegidas.";
        // Only the months are given, and the start month comes after the end month.
        QTest::newRow("periodo al revés")
            << QStringList{"--afiliacion", kUnEmpleo, "--mes-inicial", "5", "--mes-final", "4"}
            << "todas"
            << "El mes inicial es posterior al mes final; corrija el periodo.";
    }

    void rechazos()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, empresas);
        QFETCH(QString, message);
        // Every refusal asks for the same file name, which must not appear.
        const CliRun run = kardex(args + QStringList{"--pdf", "rechazo.pdf"}, empresas);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QCOMPARE(run.out, QString());
        QVERIFY(!QFile::exists(m_cli.path(QStringLiteral("rechazo.pdf"))));
    }

    // The card asks for the record card button's permission.
    void permiso_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("exitCode");
        // Each user carries its own password; the refused one must be told the permission code.
        QTest::newRow("mgarcia, con L1") << "mgarcia"
                                         << "bajio2024" << 0;
        QTest::newRow("consulta, sin permisos") << "consulta"
                                                << "norte2024" << 1;
    }

    void permiso()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(int, exitCode);
        const CliRun run =
            m_cli.runAs(CliUser{user, password}, {"--empresas", "todas", "kardex", "--afiliacion",
                                                  kUnEmpleo, "--pdf", "permiso.pdf"});
        QCOMPARE(run.exitCode, exitCode);
        if (exitCode != 0)
            QVERIFY2(run.err.contains(QStringLiteral("(QV L L1)")), qPrintable(run.err));
    }

    // Bad usage: the problem and the usage text, exit 2, before any login.
    void uso_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        // Neither --afiliacion nor --codigo is given.
        QTest::newRow("sin trabajador") << QStringList{"--pdf", "x.pdf"} << "--afiliacion NSS";
        QTest::newRow("número y código")
            << QStringList{"--afiliacion", kUnEmpleo, "--codigo", "1",
                           "--empresa",    "1",       "--pdf",    "x.pdf"}
            << "uno de los dos";
        QTest::newRow("código sin empresa")
            << QStringList{"--codigo", "1072", "--pdf", "x.pdf"} << "--codigo y --empresa";
        QTest::newRow("mes 13") << QStringList{"--afiliacion", kUnEmpleo, "--mes-final",
                                               "13",           "--pdf",   "x.pdf"}
                                << "--mes-final";
        QTest::newRow("detalle tal vez")
            << QStringList{"--afiliacion", kUnEmpleo, "--detalle", "quizas", "--pdf", "x.pdf"}
            << "--detalle";
        QTest::newRow("sin pdf") << QStringList{"--afiliacion", kUnEmpleo} << "--pdf";
        QTest::newRow("opción desconocida")
            << QStringList{"--afiliacion", kUnEmpleo, "--pdf", "x.pdf", "--color", "rojo"}
            << "Argumento desconocido: --color";
    }

    void uso()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        // No login options: usage is checked before any login, so these runs need neither user nor
        // password.
        const CliRun run = m_cli.run(QStringList{"kardex"} + args);
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        // Besides the specific problem, standard error must carry the verb's synopsis.
        QVERIFY2(run.err.contains(QStringLiteral("kardex (--afiliacion NSS")), qPrintable(run.err));
    }
};

QTEST_GUILESS_MAIN(TestCliKardex)
#include "tst_cli_kardex.moc"
