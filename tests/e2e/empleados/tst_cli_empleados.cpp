// quelvaro-cli empleados on a private copy of the demo database: the CSV list
// holds exactly the stored employees of the filter; a password assignment
// changes only the employees named by company and code (company 1's 1001, not
// the other companies' 1001); random passwords are printed once, stored
// scrambled and traced as '***'; the marked employees; the permission of the
// "Utilerías Quelvaro" button; the refusals and the usage errors.

#include "support/CliRunner.h"

#include <QFile>
#include <QTest>

namespace {

// Each run made through stored() and empleados() logs in as this user; refused() builds its own
// arguments so it can log in as someone else.
const QStringList kAdmin{QStringLiteral("--usuario"), QStringLiteral("administrador")};
// The password reaches every run as an environment entry, so none of the argument lists carries
// it.
const QStringList kPassword{QStringLiteral("QUELVARO_PASSWORD=tolu4471")};

// Splits output into lines and drops only the empty piece a final newline leaves: "a\nb\n" gives
// {"a", "b"} and "" gives {}. Empty lines in the middle are kept.
QStringList lines(const QString &text)
{
    QStringList out = text.split(QLatin1Char('\n'));
    if (!out.isEmpty() && out.last().isEmpty())
        out.removeLast();
    return out;
}

} // namespace

class TestCliEmpleados : public QObject
{
    Q_OBJECT

    CliRunner m_cli;

    // The rows of a statement on the demo database, as the sql verb prints them.
    QStringList stored(const QString &select) const
    {
        // Runs the sql verb as the administrator. The error text and the exit code are not checked
        // here.
        const CliRun run =
            m_cli.run(kAdmin + QStringList{QStringLiteral("sql"), select}, kPassword);
        // mid(1) drops the header row the sql verb prints first, so a statement that matches
        // nothing gives an empty list.
        return lines(run.out).mid(1);
    }
    // The options follow the verb, while `before` goes ahead of --empresas among the global
    // options, which is where randomPasswords puts --traza-sql.
    CliRun empleados(const QString &empresas, const QStringList &options,
                     const QStringList &before = {}) const
    {
        return m_cli.run(
            kAdmin + before +
                QStringList{QStringLiteral("--empresas"), empresas, QStringLiteral("empleados")} +
                options,
            kPassword);
    }

private slots:
    // Each row pairs a company filter and its options with the where clause that should pick
    // exactly the same employees straight from the tables.
    void list_data()
    {
        QTest::addColumn<QString>("empresas");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("where");
        // Without --mostrar only active employees are listed, in every company.
        QTest::newRow("the page's default: employed") << "todas" << QStringList{} << "e.activo = 1";
        QTest::newRow("those who left, company 2")
            << "2" << QStringList{"--mostrar", "bajas"} << "e.activo = 0 and e.empresa = 2";
        // The filter value is given in capitals, and it must drop the activo condition entirely.
        QTest::newRow("all, companies 1 and 3")
            << "1,3" << QStringList{"--mostrar", "TODOS"} << "e.empresa in (1, 3)";
    }
    void list()
    {
        QFETCH(QString, empresas);
        QFETCH(QStringList, options);
        QFETCH(QString, where);
        const CliRun run = empleados(empresas, options);
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        const QStringList out = lines(run.out);
        QCOMPARE(out.value(0), QStringLiteral("empresa,codigo,nombre,seleccionado"));
        // The left join with coalesce keeps employees that have no drelmo_empleados row and shows
        // them as 'N'. Ordering by company and then code is the order the CSV must follow.
        const QStringList expected =
            stored(QStringLiteral("select e.empresa, e.codigo, trim(e.nombre), "
                                  "coalesce(d.seleccionado, 'N') from empleados as e left join "
                                  "drelmo_empleados as d using (empresa, codigo) where %1 order "
                                  "by 1, 2")
                       .arg(where));
        // Stops the test from passing when both sides are empty.
        QVERIFY(!expected.isEmpty());
        QCOMPARE(out.mid(1), expected);
    }

    // Company 1's employee 1001 gets his RFC while the three companies are
    // chosen; the 1001 of companies 2 and 3 keep theirs.
    void rfcAcrossCompanies()
    {
        // One row per company that has code 1001. Because of the left join, an employee without a
        // password row still appears, with nulls.
        const QString directors = QStringLiteral(
            "select e.empresa, d.password, d.fecha_password from empleados as e left join "
            "drelmo_empleados as d using (empresa, codigo) where e.codigo = 1001 order by 1");
        const QStringList before = stored(directors);
        // Exactly three employees named 1001, ordered by company, so index 0 is company 1 and
        // mid(1) covers companies 2 and 3.
        QCOMPARE(before.size(), 3);
        const CliRun run =
            empleados(QStringLiteral("todas"), {"--password", "rfc", "--empleados", "1:1001"});
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        // For rfc the CLI prints the kind "RFC" after the employee instead of a password. The
        // count message uses the singular for one employee.
        QCOMPARE(run.out, QStringLiteral("1:1001: RFC\nEl servidor confirmó el nuevo password de "
                                         "1 empleado.\n"));
        const QStringList after = stored(directors);
        // Company 1's password or its date must differ from before.
        QVERIFY(after.at(0) != before.at(0));
        QCOMPARE(after.mid(1), before.mid(1));
    }

    // Each gets a password of his own, printed once; the database holds it
    // scrambled and the trace only '***'.
    void randomPasswords()
    {
        // The trace file goes in the runner's private directory.
        const QString trace = m_cli.path(QStringLiteral("traza.sql"));
        // --traza-sql is passed through `before`, so it lands ahead of --empresas and the verb.
        const CliRun run = empleados(QStringLiteral("todas"),
                                     {"--password", "aleatorio", "--empleados", "1:1002,3:1002"},
                                     {"--traza-sql", trace});
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        const QStringList out = lines(run.out);
        QCOMPARE(out.size(), 2);
        QVERIFY(out.at(0).startsWith(QStringLiteral("1:1002: ")));
        QVERIFY(out.at(1).startsWith(QStringLiteral("3:1002: ")));
        // mid(8) strips the "1:1002: " prefix, which is eight characters, leaving only the printed
        // password. "3:1002: " is the same width.
        const QString first = out.at(0).mid(8);
        const QString second = out.at(1).mid(8);
        QCOMPARE(first.size(), 10);
        QCOMPARE(second.size(), 10);
        // Two different passwords show that each employee gets one of his own rather than a shared
        // one.
        QVERIFY(first != second);
        QFile file(trace);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString traced = QString::fromUtf8(file.readAll());
        // Each code alone, under a key that names his company only.
        QCOMPARE(traced.count(QStringLiteral("ModificaAdminDrelmoPassword '1002','***',")), 2);
        // Neither printed password may appear anywhere in the trace.
        QVERIFY(!traced.contains(first));
        QVERIFY(!traced.contains(second));
        const QStringList passwords = stored(QStringLiteral(
            "select password from drelmo_empleados where codigo = 1002 order by empresa"));
        // The statement also returns company 2's 1002, which was not named. Every stored value
        // must be non-empty and must differ from both printed passwords.
        QCOMPARE(passwords.size(), 3);
        for (const QString &p : passwords) {
            QVERIFY(!p.isEmpty());
            QVERIFY(p != first && p != second);
        }
    }

    // --marcados: the employees the list shows marked, and afterwards none.
    void marked()
    {
        // Active, marked employees of company 2, formatted as "empresa:codigo" so they match the
        // prefix the CLI prints on each line.
        const QString marcados = QStringLiteral(
            "select e.empresa || ':' || e.codigo from empleados as e join drelmo_empleados as d "
            "using (empresa, codigo) where d.seleccionado = 'S' and e.activo = 1 and e.empresa "
            "= 2 order by e.empresa, e.codigo");
        const QStringList expected = stored(marcados);
        QVERIFY(!expected.isEmpty());
        const CliRun run = empleados(QStringLiteral("2"), {"--password", "rfc", "--marcados"});
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        QStringList out = lines(run.out);
        // Last, the count the server confirmed.
        QVERIFY(expected.size() > 1);
        QCOMPARE(out.takeLast(),
                 QStringLiteral("El servidor confirmó el nuevo password de %1 empleados.")
                     .arg(expected.size()));
        // Chopping ": RFC" leaves just "2:codigo" on each line.
        for (QString &line : out)
            line.chop(QStringLiteral(": RFC").size());
        QCOMPARE(out, expected);
        // After the run the marks are gone, so the same statement now matches nobody.
        QCOMPARE(stored(marcados), QStringList());
        // With no one marked, a second run is refused with exit 1 and writes nothing to standard
        // output.
        const CliRun again = empleados(QStringLiteral("2"), {"--password", "rfc", "--marcados"});
        QCOMPARE(again.exitCode, 1);
        QCOMPARE(again.err, QStringLiteral("No ha seleccionado a ningun empleado.\n"));
        QCOMPARE(again.out, QString());
    }

    // Refused before anything changes: exit 1, the reason on standard error.
    void refused_data()
    {
        // Each row carries its own user and password so that the permission case can log in as a
        // user without G1.
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("empresas");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("err");
        // Company 3 is not among those chosen, so the whole request is refused, including 1:1003,
        // which is valid. refused() confirms nothing was written.
        QTest::newRow("an employee of a company not chosen")
            << "administrador"
            << "tolu4471"
            << "1,2" << QStringList{"--password", "rfc", "--empleados", "1:1003,3:1003"}
            << "El empleado 3:1003 no está en la lista de las empresas elegidas.\n";
        QTest::newRow("a code without its company")
            << "administrador"
            << "tolu4471"
            << "todas" << QStringList{"--password", "aleatorio", "--empleados", "1003"}
            << "«1003» no es un empleado EMPRESA:CODIGO.\n";
        QTest::newRow("without G1")
            << "mgarcia"
            << "bajio2024"
            << "1" << QStringList{"--password", "rfc", "--empleados", "1:1003"}
            << "El usuario mgarcia no tiene permiso para administrar los "
               "empleados del portal (QV G G1).\n";
    }
    void refused()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, empresas);
        QFETCH(QStringList, options);
        QFETCH(QString, err);
        // A snapshot of every password and mark, compared after the run to prove the refusal wrote
        // nothing.
        const QString all = QStringLiteral("select empresa, codigo, password, seleccionado from "
                                           "drelmo_empleados order by 1, 2");
        const QStringList before = stored(all);
        // The arguments are built here instead of through empleados() because the user and
        // password vary from row to row.
        const CliRun run =
            m_cli.run(QStringList{"--usuario", user, "--empresas", empresas, "empleados"} + options,
                      {QStringLiteral("QUELVARO_PASSWORD=") + password});
        QCOMPARE(run.err, err);
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.out, QString());
        QCOMPARE(stored(all), before);
    }

    // The usage text lists the verb and who may run it.
    void help()
    {
        // --help needs no login and no password entry.
        const CliRun run = m_cli.run({QStringLiteral("--help")});
        QCOMPARE(run.exitCode, 0);
        QString text;
        bool in = false;
        for (const QString &line : run.out.split(QLatin1Char('\n'))) {
            // A line with exactly two leading spaces starts a verb's entry, and deeper lines
            // continue it. `in` turns on at "  empleados " and off at the next verb. simplified()
            // joins the wrapped lines so a checked phrase can span a line break.
            if (line.startsWith(QLatin1String("  ")) && !line.startsWith(QLatin1String("   ")))
                in = line.startsWith(QStringLiteral("  empleados "));
            if (in)
                text += line.simplified() + QLatin1Char(' ');
        }
        QVERIFY2(text.contains(QStringLiteral("[--password rfc|aleatorio (--empleados "
                                              "EMPRESA:CODIGO,... | --marcados)]")),
                 qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral(
                     "(--usuario con el permiso G1, Utilerias Quelvaro, y --empresas)")),
                 qPrintable(text));
    }

    // Usage errors end with exit 2, which keeps them apart from the refusals' exit 1.
    void usage_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("problem"); // the first line of standard error
        // Each problem is a substring of the first line of standard error, so naming just the
        // option is enough.
        QTest::newRow("an unknown filter") << QStringList{"--mostrar", "vigentes"} << "--mostrar";
        QTest::newRow("an unknown password kind")
            << QStringList{"--password", "nuevo", "--marcados"} << "--password";
        QTest::newRow("a password for nobody")
            << QStringList{"--password", "rfc"}
            << "Con --password indique --empleados EMPRESA:CODIGO,... o --marcados (uno de los "
               "dos).";
        QTest::newRow("both ways of naming them")
            << QStringList{"--password", "rfc", "--marcados", "--empleados", "1:1001"}
            << "Con --password indique --empleados EMPRESA:CODIGO,... o --marcados (uno de los "
               "dos).";
        QTest::newRow("employees without a password")
            << QStringList{"--empleados", "1:1001"}
            << "--empleados y --marcados solo se usan con --password.";
        QTest::newRow("an unknown option")
            << QStringList{"--todos"} << "Argumento desconocido: --todos";
    }
    void usage()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, problem);
        const CliRun run = empleados(QStringLiteral("todas"), options);
        // Every row runs on all companies, and each must fail before any output is printed.
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(lines(run.err).value(0).contains(problem), qPrintable(run.err));
        QCOMPARE(run.out, QString());
    }
};

// The tests run without a GUI application and without a display.
QTEST_GUILESS_MAIN(TestCliEmpleados)
#include "tst_cli_empleados.moc"
