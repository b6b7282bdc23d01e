// quelvaro-cli recibos on the demo database: the list as CSV against the
// stored receipts, the printed list and receipts read back with pdftotext
// -layout against the committed text (the list's totals checked against the
// CSV to the cent), the receipt written under its mailing name, the page's
// defaults, the values the lists do not hold, permission and usage errors.
// QUELVARO_UPDATE_GOLDEN=1 rewrites the references (look at the PDFs first).

#include "support/CliRunner.h"
#include "support/PdfText.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

namespace {

// Runs the command-line tool's recibos command end to end on the demo database and checks what it
// prints, writes and returns. One CliRunner's folder holds the installed report templates and
// every file the runs write, and initTestCase fills it before any row runs. Most runs log in as
// administrador with the password from the environment and name their companies through session().
// stored() and cfdi's counter ask the same tool's sql command for figures that the output must
// match. The PDF checks read the output back as text and compare it with reference files under
// kData, which the update variable rewrites instead of comparing.
const QString kData = QStringLiteral(QUELVARO_SOURCE_DIR "/tests/data/recibos/");
// The password reaches the tool as one KEY=VALUE environment entry, not as an argument.
const QStringList kPassword{QStringLiteral("QUELVARO_PASSWORD=tolu4471")};

// Builds the login and company arguments, ending with the recibos subcommand; callers append
// filter and action options after it. empresas is a comma list such as "1,3" or the word todas.
QStringList session(const QString &empresas)
{
    return {QStringLiteral("--usuario"), QStringLiteral("administrador"),
            QStringLiteral("--empresas"), empresas, QStringLiteral("recibos")};
}

// Installs the three templates that the receipt and list printouts load.
void copyTemplates(const CliRunner &cli)
{
    cli.installTemplates({"ReciboQuelvaro.fr3", "ReciboQuelvaroFDO.fr3", "listadoRecibos.fr3"});
}

// Turns a printed amount into whole cents. It drops thousands commas, takes the sign from a
// leading minus, then adds the integer part times 100 to the fraction digits as written. For
// example "-1,234.56" becomes parts 1234 and 56, so 123456, negated to -123456. A missing fraction
// counts as zero, because value(1) returns an empty string that converts to 0. The fraction is
// expected to carry two digits.
qint64 cents(QString amount)
{
    amount.remove(QLatin1Char(','));
    const bool negative = amount.startsWith(QLatin1Char('-'));
    const QStringList parts = amount.remove(QLatin1Char('-')).split(QLatin1Char('.'));
    const qint64 value = parts.at(0).toLongLong() * 100 + parts.value(1).toLongLong();
    return negative ? -value : value;
}

// The lines of the CSV after its headings; names hold no comma in the demo data.
QList<QStringList> csvRows(const QString &out)
{
    QList<QStringList> rows;
    const QStringList lines = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Starts at 1 to skip the heading line. SkipEmptyParts drops the empty piece after the final
    // newline.
    for (qsizetype i = 1; i < lines.size(); ++i)
        rows.append(lines.at(i).split(QLatin1Char(',')));
    return rows;
}

} // namespace

class TestCliRecibos : public QObject
{
    Q_OBJECT

    CliRunner m_cli;

    int stored(const QString &where) const
    {
        const CliRun run =
            m_cli.run({"--usuario", "administrador", "sql",
                       QStringLiteral("select count(*) from recibos where ") + where},
                      kPassword);
        return run.out.split(QLatin1Char('\n')).value(1).toInt();
    }

private slots:
    // The templates go in once, before every data row of every test.
    void initTestCase() { copyTemplates(m_cli); }

    // The CSV holds the grid's headings and exactly the stored receipts of the filter.
    void lista_data()
    {
        // Each row pairs a command-line filter with an SQL condition that selects the same
        // receipts, so the CSV's row count is checked against the database independently.
        QTest::addColumn<QString>("empresas");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("where");
        // With no options the where clause expects type 1, year 2024, period 1 and nomina 'ORD'.
        QTest::newRow("the page's defaults")
            << "todas" << QStringList{}
            << "tipo_nomina = 1 and ayo_operacion = 2024 and periodo = 1 and nomina = 'ORD'";
        // "--tipo 04" must select the same rows as tipo_nomina = 4, so the leading zero is
        // accepted.
        QTest::newRow("fortnightly, periods 3 to 5, companies 1 and 3")
            << "1,3" << QStringList{"--tipo", "04", "--periodo-de", "3", "--periodo-a", "5"}
            << "tipo_nomina = 4 and ayo_operacion = 2024 and periodo between 3 and 5 and nomina "
               "= 'ORD' and empresa in (1, 3)";
        // --clase aguinaldo pairs with nomina 'AGI'. No period option is given and the where
        // clause has no period condition.
        QTest::newRow("year-end bonus of 2023, company 2")
            << "2" << QStringList{"--clase", "aguinaldo", "--ayo", "2023", "--tipo", "6"}
            << "tipo_nomina = 6 and ayo_operacion = 2023 and nomina = 'AGI' and empresa = 2";
        // --clase otro pairs with every nomina outside 'ORD', 'AGI' and 'FDO'.
        QTest::newRow("other payrolls, weekly 2024, periods 1 to 20")
            << "todas" << QStringList{"--clase",      "otro", "--tipo",      "1",
                                      "--periodo-de", "1",    "--periodo-a", "20"}
            << "tipo_nomina = 1 and ayo_operacion = 2024 and periodo between 1 and 20 and "
               "nomina not in ('ORD', 'AGI', 'FDO')";
    }
    void lista()
    {
        QFETCH(QString, empresas);
        QFETCH(QStringList, options);
        QFETCH(QString, where);
        const CliRun run =
            m_cli.run(session(empresas) + options + QStringList{"--lista"}, kPassword);
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        // Only the first line is compared. This pins the heading text and its column order, on
        // which the field indices below depend.
        QCOMPARE(run.out.section(QLatin1Char('\n'), 0, 0),
                 QStringLiteral("Nómina,Periodo,Código,Nombre,Inicio,Cierre,Días a Pagar,Total "
                                "Sueldo,Total Perc.,Total Ded.,Total ISR,Total IMSS,Neto,Mail,"
                                "Empresa"));
        const QList<QStringList> rows = csvRows(run.out);
        // A non-empty result keeps the count comparison from passing when both sides are zero.
        QVERIFY(!rows.isEmpty());
        QCOMPARE(rows.size(), stored(where));
        // Fields 12, 8 and 9 are Neto, Total Perc. and Total Ded. in the heading order.
        for (const QStringList &row : rows) {
            // Fifteen fields match the fifteen headings. A comma inside a value would split it and
            // fail here.
            QCOMPARE(row.size(), 15);
            // Net is earnings less deductions, to the cent, on every line.
            QCOMPARE(cents(row.at(12)), cents(row.at(8)) - cents(row.at(9)));
        }
    }

    // The printed list: the text as committed, each line counted once and the
    // grand totals the sums of the CSV's columns, to the cent.
    void listaPdf()
    {
        // Skips rather than fails where the converter is missing, since every check below reads
        // the PDF as text.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        const QStringList filter{"--tipo", "4", "--periodo-de", "1", "--periodo-a", "2"};
        // The tool writes a relative file name into the runner's folder and prints the absolute
        // path, which is compared with its output below.
        const QString pdf = m_cli.path(QStringLiteral("listadoRecibos.pdf"));
        const CliRun run = m_cli.run(
            session("1,3") + filter + QStringList{"--lista-pdf", "listadoRecibos.pdf"}, kPassword);
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, pdf + '\n');
        const QString text = pdfTextLimpio(pdf);

        // The same filter run as CSV supplies the figures that the printed totals must equal.
        const CliRun csv = m_cli.run(session("1,3") + filter + QStringList{"--lista"}, kPassword);
        const QList<QStringList> rows = csvRows(csv.out);
        // sums[i] accumulates CSV field 7 + i in cents: the six amount columns from Total Sueldo
        // through Neto, in heading order.
        qint64 sums[6] = {};
        for (const QStringList &row : rows) {
            for (int i = 0; i < 6; ++i)
                sums[i] += cents(row.at(7 + i));
        }
        // MultilineOption makes $ end a line, so the total line is found anywhere in the text.
        // Group 1 is the receipt count. Group 2 is the rest of the line, which must hold six
        // space-separated amounts in the same order as sums.
        static const QRegularExpression grand(
            QStringLiteral(R"(Total general \((\d+) recibos\):\s+(.*)$)"),
            QRegularExpression::MultilineOption);
        const QRegularExpressionMatch m = grand.match(text);
        // On failure the whole extracted text is printed, showing what the layout produced.
        QVERIFY2(m.hasMatch(), qPrintable(text));
        QCOMPARE(m.captured(1).toInt(), int(rows.size()));
        const QStringList totals = m.captured(2).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QCOMPARE(totals.size(), 6);
        for (int i = 0; i < 6; ++i)
            QCOMPARE(cents(totals.at(i)), sums[i]);

        QFile ref(kData + QStringLiteral("listadoRecibos.txt"));
        // In update mode this run's text overwrites the reference and the comparison is skipped.
        // The totals have still been checked above.
        if (qEnvironmentVariableIsSet("QUELVARO_UPDATE_GOLDEN")) {
            QVERIFY(ref.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ref.write(text.toUtf8());
            return;
        }
        QVERIFY2(ref.open(QIODevice::ReadOnly), qPrintable(ref.fileName()));
        // The whole text must match exactly, so any change in the template's layout shows up here.
        QCOMPARE(text, QString::fromUtf8(ref.readAll()));
    }

    // One receipt to the file asked for, as committed; the same receipt of
    // another company differs.
    void reciboPdf_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("reference");
        // The same code 1014 in companies 1 and 3 has separate references, so a receipt taken from
        // the wrong company would not match.
        QTest::newRow("fortnightly, company 1")
            << QStringList{"--tipo", "4", "--recibo", "1014", "--empresa", "1", "--periodo", "1"}
            << "recibo_e1_1014.txt";
        QTest::newRow("fortnightly, company 3, same code")
            << QStringList{"--tipo", "4", "--recibo", "1014", "--empresa", "3", "--periodo", "1"}
            << "recibo_e3_1014.txt";
        QTest::newRow("savings fund")
            << QStringList{"--clase",  "fondo", "--ayo",     "2023", "--tipo",    "6",
                           "--recibo", "1001",  "--empresa", "1",    "--periodo", "1"}
            << "recibo_fdo.txt";
        // Year 2022, period 3, with its own reference.
        QTest::newRow("not stamped")
            << QStringList{"--ayo", "2022", "--recibo", "1007", "--empresa", "1", "--periodo", "3"}
            << "recibo_sin_timbrar.txt";
    }
    void reciboPdf()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, reference);
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        const QString pdf = m_cli.path(QStringLiteral("recibo.pdf"));
        // Removes any recibo.pdf left by an earlier row, so the text read back belongs to this
        // row.
        QFile::remove(pdf);
        const CliRun run =
            m_cli.run(session("todas") + options + QStringList{"--pdf", "recibo.pdf"}, kPassword);
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, pdf + '\n');
        const QString text = pdfTextLimpio(pdf);
        // pdftotext ends each page with a form feed, so exactly one form feed means one page.
        QCOMPARE(text.count(QLatin1Char('\f')), 1); // one page

        QFile ref(kData + reference);
        if (qEnvironmentVariableIsSet("QUELVARO_UPDATE_GOLDEN")) {
            QVERIFY(ref.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ref.write(text.toUtf8());
            return;
        }
        QVERIFY2(ref.open(QIODevice::ReadOnly), qPrintable(ref.fileName()));
        QCOMPARE(text, QString::fromUtf8(ref.readAll()));
    }

    // Without --pdf the receipt goes to the file the mail attaches, whose
    // name says whose receipt it is; an older file of that name is replaced.
    void reciboParaCorreo()
    {
        // The exact name the command must choose for this receipt, checked through the path it
        // prints.
        const QString file = m_cli.path(QStringLiteral("ReciboZUNT_E3_2024_04QNA_ORD_P2_1014.PDF"));
        // A five-byte file that is not a PDF is planted at that name first. Reading %PDF-
        // afterwards shows that the command overwrote the file and did not keep the existing one.
        QFile old(file);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("viejo");
        old.close();
        // With --recibo and no --pdf, the command writes to the mailing name.
        const CliRun run = m_cli.run(
            session("todas") + QStringList{"--tipo", "4", "--periodo-de", "1", "--periodo-a", "2",
                                           "--recibo", "1014", "--empresa", "3", "--periodo", "2"},
            kPassword);
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, file + '\n');
        QFile written(file);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.read(5), QByteArray("%PDF-"));
    }

    // Values the page's lists do not hold, and a receipt the list does not have.
    void sinRecibos_data()
    {
        QTest::addColumn<QString>("empresas");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        // Each message names what was asked and lists what exists, so these rows pin both the
        // lookups and the wording.
        QTest::newRow("a year without receipts")
            << "todas" << QStringList{"--ayo", "2019", "--lista"}
            << "No hay recibos del año 2019; los años con recibos son: 2024, 2023, 2022.\n";
        // Company 2 alone in 2024 has only types 01 and 03, as the expected message states.
        QTest::newRow("a type the year has not")
            << "2" << QStringList{"--tipo", "4", "--lista"}
            << "No hay recibos del tipo de nómina 4 en 2024; los tipos con recibos son: 01 "
               "Semanal, 03 Catorcenal.\n";
        QTest::newRow("a period the type has not")
            << "todas" << QStringList{"--tipo", "5", "--periodo-de", "13", "--lista"}
            << "No hay recibos del periodo 13 de 05 Mensual en 2024; los periodos con recibos "
               "van del 1 al 4.\n";
        // This row names a.pdf, which sinRecibos then checks was never created.
        QTest::newRow("a receipt not in the list")
            << "todas" << QStringList{"--tipo", "4",         "--recibo", "1014",  "--empresa",
                                      "2",      "--periodo", "1",        "--pdf", "a.pdf"}
            << "No hay recibo del código 1014 de la empresa 2 en el periodo 1 de 04 Quincenal "
               "2024 (recibos de Nómina).\n";
    }
    void sinRecibos()
    {
        QFETCH(QString, empresas);
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        const CliRun run = m_cli.run(session(empresas) + args, kPassword);
        // These are data problems: exit 1 with the exact message and nothing on standard output.
        // Usage errors exit 2 instead.
        QCOMPARE(run.err, message);
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.out, QString());
        // Only the last row asks for a.pdf, but the check holds for every row.
        QVERIFY(!QFileInfo::exists(m_cli.path(QStringLiteral("a.pdf"))));
    }

    // A receipt's invoice files as the database holds them, and their marks
    // set once the file is written; none for a receipt that was not stamped.
    void cfdi_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("archivo");
        QTest::addColumn<QByteArray>("inicio"); // the file's first bytes; empty: no file
        // marca names the recibos_cfdi column that writing the file must set: xmlDescargado for
        // the XML, descargado for the PDF.
        QTest::addColumn<QString>("marca");
        const QStringList recibo{"--tipo",    "4", "--recibo",  "1001",
                                 "--empresa", "1", "--periodo", "1"};
        QTest::newRow("XML") << recibo + QStringList{"--cfdi-xml", "cfdi.xml"} << "cfdi.xml"
                             << QByteArray("<?xml") << "xmlDescargado";
        QTest::newRow("PDF") << recibo + QStringList{"--cfdi-pdf", "cfdi.pdf"} << "cfdi.pdf"
                             << QByteArray("%PDF-") << "descargado";
        // The unstamped row still names a column, so the test can check that the marked count
        // stays unchanged when no file is written.
        QTest::newRow("not stamped")
            << QStringList{"--ayo", "2022",      "--recibo", "1007",       "--empresa",
                           "1",     "--periodo", "3",        "--cfdi-pdf", "cfdi.pdf"}
            << "cfdi.pdf" << QByteArray() << "descargado";
    }
    void cfdi()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, archivo);
        QFETCH(QByteArray, inicio);
        QFETCH(QString, marca);
        const QString path = m_cli.path(archivo);
        // Removes any file from an earlier row, so the existence checks reflect this row.
        QFile::remove(path);
        const QString marcas =
            QStringLiteral("SELECT count(*) FROM recibos_cfdi WHERE %1 = 1").arg(marca);
        // Counts marked rows over the whole table. The output is trimmed and its last line read,
        // which skips the heading.
        const auto cuenta = [&] {
            const CliRun run =
                m_cli.run({QStringLiteral("--usuario"), QStringLiteral("administrador"),
                           QStringLiteral("sql"), marcas},
                          kPassword);
            return run.out.trimmed().section(QLatin1Char('\n'), -1).toInt();
        };
        const int antes = cuenta();
        // Clears the mark on receipt 1001 of company 1, period 1 of 2024, so writing the file must
        // raise the count by one. The update's result is not checked, so sinMarca is read again
        // afterwards instead of being assumed.
        m_cli.run({QStringLiteral("--usuario"), QStringLiteral("administrador"),
                   QStringLiteral("sql"),
                   QStringLiteral("UPDATE recibos_cfdi SET %1 = 0 WHERE empresa = 1 AND codigo "
                                  "= 1001 AND ayo_operacion = 2024 AND periodo = 1")
                       .arg(marca)},
                  kPassword);
        const int sinMarca = cuenta();
        // Clearing can only lower the count, or leave it alone when the mark was already 0.
        QVERIFY(sinMarca <= antes);

        const CliRun run = m_cli.run(session("1") + options, kPassword);
        // An empty inicio means no invoice file: the run must exit 1 with the message, create no
        // file and change no mark.
        if (inicio.isEmpty()) {
            QCOMPARE(run.exitCode, 1);
            QCOMPARE(run.err.trimmed(),
                     QStringLiteral("No existe archivo CFDI para este registro."));
            QVERIFY(!QFileInfo::exists(path));
            QCOMPARE(cuenta(), sinMarca);
            return;
        }
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        // fromNativeSeparators lets the comparison hold where the tool prints backslashes.
        QCOMPARE(QDir::fromNativeSeparators(run.out.trimmed()), path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.read(inicio.size()), inicio);
        // The count is one more than after clearing, for example 5 before the run gives 6.
        QCOMPARE(cuenta(), sinMarca + 1);
    }

    void usage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("problem");
        // Rows with no action, or with two of the main actions, all expect this same first line.
        const QString accion =
            QStringLiteral("Indique una acción: --lista, --lista-pdf ARCHIVO, --enviar-todos, "
                           "--enviar-cfdi o --recibo CODIGO --empresa N --periodo P.");
        QTest::newRow("no action") << QStringList{"--ayo", "2024"} << accion;
        QTest::newRow("two actions") << QStringList{"--lista", "--lista-pdf", "a.pdf"} << accion;
        // Rejected values are quoted back between guillemets.
        QTest::newRow("kind") << QStringList{"--clase", "vacaciones", "--lista"}
                              << "--clase toma nomina|aguinaldo|fondo|otro, no «vacaciones».";
        QTest::newRow("year not a number")
            << QStringList{"--ayo", "2024a", "--lista"} << "--ayo toma un número, no «2024a».";
        QTest::newRow("type not a number") << QStringList{"--tipo", "Quincenal", "--lista"}
                                           << "--tipo toma un número, no «Quincenal».";
        QTest::newRow("a receipt needs its company and period")
            << QStringList{"--recibo", "1014", "--pdf", "a.pdf"}
            << "--recibo necesita --empresa N y --periodo P.";
        QTest::newRow("--pdf is for a receipt")
            << QStringList{"--lista", "--pdf", "a.pdf"}
            << "--empresa, --periodo y --pdf solo se usan con --recibo.";
        QTest::newRow("mail all and a list") << QStringList{"--enviar-todos", "--lista"} << accion;
        QTest::newRow("--enviar is for a receipt")
            << QStringList{"--lista", "--enviar"} << "--enviar se usa con --recibo y sin --pdf.";
        QTest::newRow("--enviar and --pdf")
            << QStringList{"--recibo", "1014",  "--empresa", "1",       "--periodo",
                           "1",        "--pdf", "a.pdf",     "--enviar"}
            << "--enviar se usa con --recibo y sin --pdf.";
        QTest::newRow("mail all and the invoices of all")
            << QStringList{"--enviar-todos", "--enviar-cfdi"} << accion;
        QTest::newRow("--cfdi-xml is for a receipt")
            << QStringList{"--lista", "--cfdi-xml", "a.xml"}
            << "--cfdi-xml y --cfdi-pdf solo se usan con --recibo.";
        // With --recibo, the per-receipt outputs exclude one another.
        QTest::newRow("a receipt's XML and PDF at once")
            << QStringList{"--recibo", "1014",       "--empresa", "1",          "--periodo",
                           "1",        "--cfdi-xml", "a.xml",     "--cfdi-pdf", "a.pdf"}
            << "Con --recibo, una sola de --pdf, --enviar, --cfdi-xml, --cfdi-pdf o --enviar-cfdi.";
        QTest::newRow("--solo-pendientes without --enviar-todos")
            << QStringList{"--lista", "--solo-pendientes"}
            << "--solo-pendientes se usa con --enviar-todos.";
        QTest::newRow("unknown argument")
            << QStringList{"--lista", "extra"} << "Argumento desconocido: extra";
    }
    void usage()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, problem);
        const CliRun run = m_cli.run(session("todas") + args, kPassword);
        // Usage errors exit 2. Only the first line of stderr is compared, so anything printed
        // after it is not checked.
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.err.section(QLatin1Char('\n'), 0, 0), problem);
        QCOMPARE(run.out, QString());
    }

    // The receipts are those of the session's companies: without a choice there are none.
    void needsCompanies()
    {
        // The arguments leave out --empresas, which session() would have added.
        const CliRun run =
            m_cli.run({"--usuario", "administrador", "recibos", "--lista"}, kPassword);
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.err, QStringLiteral("Falta --empresas 1,3 o --empresas todas.\n"));
    }

    // The receipts button is gated by permission K1; the command line asks too.
    void permiso_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("empresas");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("err");
        // consulta lacks K1: the run exits 1 with this exact message.
        QTest::newRow("without K1") << "consulta"
                                    << "norte2024"
                                    << "2" << 1
                                    << "El usuario consulta no tiene permiso para consultar los "
                                       "recibos (QV K K1).\n";
        // mgarcia, on company 1, must succeed with empty stderr.
        QTest::newRow("with K1") << "mgarcia"
                                 << "bajio2024"
                                 << "1" << 0 << "";
    }
    void permiso()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, empresas);
        QFETCH(int, exitCode);
        QFETCH(QString, err);
        // The user's own password replaces kPassword in the environment.
        const CliRun run = m_cli.run(
            {"--usuario", user, "--empresas", empresas, "recibos", "--lista-pdf", "permiso.pdf"},
            {QStringLiteral("QUELVARO_PASSWORD=") + password});
        QCOMPARE(run.err, err);
        QCOMPARE(run.exitCode, exitCode);
        // The PDF exists exactly when the run succeeded, so a denied run writes nothing.
        QCOMPARE(QFileInfo::exists(m_cli.path(QStringLiteral("permiso.pdf"))), exitCode == 0);
    }
};

// Runs the test object with a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestCliRecibos)
#include "tst_cli_recibos.moc"
