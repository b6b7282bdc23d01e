// quelvaro-cli recibos --enviar / --enviar-todos on the demo database through a
// real SMTP server (aiosmtpd on 127.0.0.1): one line per receipt and a
// summary, exit 1 when any was not sent, the mails the server received and
// the results file; the mark "enviado" and a second run with
// --solo-pendientes that mails only the receipts the first did not; a run
// killed outright (SIGKILL) half-way, whose accepted messages are all
// recorded but the one on its way; two runs of the same list at once; line
// breaks in the values; the invoice files gone from XMLtmp/ once mailed.

#include "support/CliRunner.h"
#include "support/SmtpTestServer.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <sqlite3.h>

namespace {

const QStringList kPassword{QStringLiteral("QUELVARO_PASSWORD=tolu4471")};
// Company 1, 2024, payroll type 04, period 1: 22 receipts, four without an address.
const QStringList kFiltro{"--ayo", "2024", "--tipo", "4", "--periodo-de", "1"};

// Runs one statement on the folder's database; its standard output.
QString sql(CliRunner &cli, const QString &statement)
{
    // A non-zero exit only logs a warning, so callers that depend on the statement check its
    // effect themselves.
    const CliRun run = cli.run({QStringLiteral("--usuario"), QStringLiteral("administrador"),
                                QStringLiteral("sql"), statement},
                               kPassword);
    if (run.exitCode != 0)
        qWarning("sql: %s", qPrintable(run.err));
    // Trimmed, so for a count query the last line is the value below the heading.
    return run.out.trimmed();
}

// A folder ready to mail receipts through server: template, body, settings.
bool preparaCorreo(CliRunner &cli, const MailTest::Server &server)
{
    // Returns false if the template or body file cannot be set up. The settings statement's result
    // is not checked here.
    if (!cli.installTemplates({QStringLiteral("ReciboQuelvaro.fr3")}))
        return false;
    QFile formato(cli.path(QStringLiteral("FormatoMail.txt")));
    if (!formato.open(QIODevice::WriteOnly))
        return false;
    formato.write("Recibo del <PeriodoInicial> al <PeriodoFinal>.\n");
    formato.close();
    // Points the mail settings at the test server, with server.port() as the third value.
    sql(cli, QStringLiteral("exec updateConfiguraMail '127.0.0.1','nominas@quelvaro.test','%1',"
                            "'No','','','No','Automatically','Ana Ruiz','Nóminas','No','No',''")
                 .arg(server.port()));
    return true;
}

// quelvaro-cli started in cli's folder, not waited for.
void inicia(QProcess &process, const CliRunner &cli, const QStringList &arguments)
{
    // Starts from the system environment and adds the offscreen Qt platform and the password
    // variable.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QUELVARO_PASSWORD"), QStringLiteral("tolu4471"));
    process.setProcessEnvironment(env);
    // --dir aims the process at the runner's folder. The caller must then wait for the process or
    // kill it.
    process.start(CliRunner::binary(), QStringList{QStringLiteral("--dir"), cli.dir()} + arguments);
}

// The receipts our record of the folder holds as sent; -1 when it cannot be read.
int registrados(const CliRunner &cli)
{
    // Reads the record directly with SQLite, read-only and without going through the tool, so it
    // can be checked after a killed run. n stays -1 if the file cannot be opened or the query
    // fails.
    sqlite3 *db = nullptr;
    int n = -1;
    if (sqlite3_open_v2(QFile::encodeName(cli.path(QStringLiteral("EnvioRecibos.db"))).constData(),
                        &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM recibos_enviados", -1, &st, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            n = sqlite3_column_int(st, 0);
        // sqlite3_finalize on a null statement is a no-op, so this is safe even when prepare
        // failed.
        sqlite3_finalize(st);
    }
    // SQLite can return a handle even when opening fails, so db is closed either way. Closing null
    // is a no-op.
    sqlite3_close_v2(db);
    return n;
}

// The lines of the send log that say a mail went.
int enviadosEnLog(const CliRunner &cli)
{
    // A missing log counts as zero sent.
    QFile log(cli.path(QStringLiteral("EnvioMail.log")));
    if (!log.open(QIODevice::ReadOnly))
        return 0;
    // Splits on CRLF and counts lines that end with " Enviado " including its trailing space.
    return int(QString::fromUtf8(log.readAll())
                   .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)
                   .filter(QRegularExpression(QStringLiteral(" Enviado $")))
                   .size());
}

// Returns the to field of each message in arrival order. Duplicates are kept so callers can count
// repeats.
QStringList destinatarios(const QList<QJsonObject> &mails)
{
    QStringList to;
    for (const QJsonObject &m : mails)
        to << m.value(QStringLiteral("to")).toString();
    return to;
}

} // namespace

class TestCliRecibosCorreo : public QObject
{
    Q_OBJECT

private slots:
    void enviar_data()
    {
        QTest::addColumn<QStringList>("accion");
        QTest::addColumn<bool>("conFormato");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<int>("lineas");
        QTest::addColumn<int>("recibidos");
        QTest::addColumn<QString>("resumen");
        // lineas is the number of receipt lines before the summary; recibidos is the number of
        // mails the server must get.
        QTest::newRow("one with an address")
            << QStringList{"--recibo", "1001", "--empresa", "1", "--periodo", "1", "--enviar"}
            << true << 0 << 1 << 1 << "Enviados: 1, no enviados: 0.";
        // Receipt 1040 has no address: one " No enviado: " line, no mail, exit 1.
        QTest::newRow("one without an address")
            << QStringList{"--recibo", "1040", "--empresa", "1", "--periodo", "1", "--enviar"}
            << true << 1 << 1 << 0 << "Enviados: 0, no enviados: 1.";
        // The filter yields 22 receipts, 4 of them without an address: 18 mails and exit 1.
        QTest::newRow("all") << QStringList{"--enviar-todos"} << true << 1 << 22 << 18
                             << "Enviados: 18, no enviados: 4.";
        // Without FormatoMail.txt, nothing goes to stdout and stderr names the missing text.
        QTest::newRow("no body template")
            << QStringList{"--enviar-todos"} << false << 1 << 0 << 0 << "";
    }
    // Declared under private slots and defined after the class, so QtTest runs them too.
    void soloPendientes();
    void matado();
    void dosALaVez();
    void unaLinea();
    void enviarCfdi_data();
    void enviarCfdi();
    void enviar()
    {
        QFETCH(QStringList, accion);
        QFETCH(bool, conFormato);
        QFETCH(int, exitCode);
        QFETCH(int, lineas);
        QFETCH(int, recibidos);
        QFETCH(QString, resumen);
        // A fresh server and folder for each row keep message counts and files from carrying over
        // between rows.
        MailTest::Server server;
        QVERIFY2(server.start({}, {}), qPrintable(server.error()));
        CliRunner cli;
        QDir(cli.dir()).mkpath(QStringLiteral("FReports"));
        QVERIFY(QFile::copy(QStringLiteral(QUELVARO_SOURCE_DIR "/FReports/ReciboQuelvaro.fr3"),
                            cli.path(QStringLiteral("FReports/ReciboQuelvaro.fr3"))));
        const CliRun stored = cli.run(
            {QStringLiteral("--usuario"), QStringLiteral("administrador"), QStringLiteral("sql"),
             QStringLiteral("exec updateConfiguraMail '127.0.0.1','nominas@quelvaro.test','%1',"
                            "'No','','','No','Automatically','Ana Ruiz','Nóminas','No','No',''")
                 .arg(server.port())},
            kPassword);
        QVERIFY2(stored.exitCode == 0, qPrintable(stored.err));
        // Every message body must later contain Ana Ruiz from the settings, and <AutorMail> is the
        // only place in the body it can come from.
        if (conFormato) {
            QFile formato(cli.path(QStringLiteral("FormatoMail.txt")));
            QVERIFY(formato.open(QIODevice::WriteOnly));
            // formato closes at the end of this block, before the run, so the body is on disk when
            // the tool reads it.
            formato.write("Recibo del <PeriodoInicial> al <PeriodoFinal>.\n<AutorMail>\n");
        }

        const CliRun run =
            cli.run(QStringList{"--usuario", "administrador", "--empresas", "1", "recibos"} +
                        kFiltro + accion,
                    kPassword);
        QVERIFY2(run.exitCode == exitCode, qPrintable(run.out + run.err));
        const QStringList out = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        if (resumen.isEmpty()) {
            QCOMPARE(out, QStringList());
            QVERIFY(run.err.contains(QStringLiteral("Debe Crear el texto")));
        } else {
            // One line per receipt plus the summary.
            QCOMPARE(out.size(), lineas + 1);
            QCOMPARE(out.last(), resumen);
            // The filter is case-sensitive, so " Enviado" does not match " No enviado: " and the
            // two counts split the lines between them.
            QCOMPARE(out.filter(QStringLiteral(" Enviado")).size(), recibidos);
            QCOMPARE(out.filter(QStringLiteral(" No enviado: ")).size(), lineas - recibidos);
        }
        const QList<QJsonObject> mails = server.messages();
        QCOMPARE(mails.size(), recibidos);
        for (const QJsonObject &m : mails) {
            QVERIFY(
                m.value(QStringLiteral("body")).toString().contains(QStringLiteral("Ana Ruiz")));
            // Each receipt mail carries exactly one attachment.
            QCOMPARE(m.value(QStringLiteral("attachments")).toArray().size(), 1);
        }
        // The results file is checked only for group mailings with a body. It holds one Mail:
        // entry per receipt line.
        if (accion.contains(QStringLiteral("--enviar-todos")) && conFormato) {
            QFile resultados(cli.path(QStringLiteral("RecibosEnviados.rtf")));
            QVERIFY(resultados.open(QIODevice::ReadOnly));
            const QString texto = QString::fromUtf8(resultados.readAll());
            QCOMPARE(texto.count(QStringLiteral("Mail:")), lineas);
            QVERIFY(texto.contains(QStringLiteral("Codigo:1001 ")));
        }
    }
};

// Run once with one address the server refuses, put it right, run again with
// --solo-pendientes: only that receipt goes; the marks say what went.
void TestCliRecibosCorreo::soloPendientes()
{
    MailTest::Server server;
    QVERIFY2(server.start({}, {}), qPrintable(server.error()));
    CliRunner cli;
    QDir(cli.dir()).mkpath(QStringLiteral("FReports"));
    QVERIFY(QFile::copy(QStringLiteral(QUELVARO_SOURCE_DIR "/FReports/ReciboQuelvaro.fr3"),
                        cli.path(QStringLiteral("FReports/ReciboQuelvaro.fr3"))));
    QFile formato(cli.path(QStringLiteral("FormatoMail.txt")));
    QVERIFY(formato.open(QIODevice::WriteOnly));
    formato.write("Recibo del <PeriodoInicial> al <PeriodoFinal>.\n");
    formato.close();
    sql(cli, QStringLiteral("exec updateConfiguraMail '127.0.0.1','nominas@quelvaro.test','%1',"
                            "'No','','','No','Automatically','Ana Ruiz','Nóminas','No','No',''")
                 .arg(server.port()));
    const QString periodo =
        QStringLiteral("empresa = 1 AND ayo_operacion = 2024 AND tipo_nomina = 4 AND periodo = 1");
    // Clears the sent marks for this period, so the first run starts with nothing marked.
    sql(cli, QStringLiteral("UPDATE recibos_cfdi SET enviado = 0 WHERE ") + periodo);
    // With the doubled @, 1001 becomes the fifth failure of the first run alongside the four
    // without an address: 17 sent of 22.
    sql(cli, QStringLiteral("UPDATE empleados SET email_recibos = 'juan@@x.test' WHERE empresa = "
                            "1 AND codigo = 1001"));
    const QStringList recibos =
        QStringList{"--usuario", "administrador", "--empresas", "1", "recibos"} + kFiltro +
        QStringList{"--enviar-todos", "--solo-pendientes"};

    // Both runs pass --solo-pendientes, so with no marks the first one mails the whole list.
    const CliRun primera = cli.run(recibos, kPassword);
    QCOMPARE(primera.exitCode, 1);
    QStringList out = primera.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(out.size(), 23);
    QCOMPARE(out.last(), QStringLiteral("Enviados: 17, no enviados: 5."));
    QCOMPARE(out.filter(QStringLiteral("Codigo:1001 ")).size(), 1);
    QVERIFY(out.filter(QStringLiteral("Codigo:1001 "))
                .first()
                .contains(QStringLiteral(" No enviado: ")));
    QCOMPARE(server.messages().size(), 17);
    // The count is the last line of the sql output, after the heading.
    QCOMPARE(sql(cli, QStringLiteral("SELECT count(*) FROM recibos_cfdi WHERE enviado = 1 AND ") +
                          periodo)
                 .section(QLatin1Char('\n'), -1),
             QStringLiteral("17"));

    // Only the address changes between the two runs.
    sql(cli, QStringLiteral("UPDATE empleados SET email_recibos = 'susana@x.test' WHERE empresa = "
                            "1 AND codigo = 1001"));
    const CliRun segunda = cli.run(recibos, kPassword);
    QCOMPARE(segunda.exitCode, 1); // the four receipts without an address are still not sent
    out = segunda.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(out.size(), 23);
    // The 17 already marked are reported as " Ya enviado" lines, not mailed again. Only 1001 goes
    // out, and the 4 without an address fail again.
    QCOMPARE(out.last(), QStringLiteral("Enviados: 1, no enviados: 4. Ya enviados antes: 17."));
    QCOMPARE(out.filter(QRegularExpression(QStringLiteral(" Ya enviado$"))).size(), 17);
    QVERIFY(
        out.filter(QStringLiteral("Codigo:1001 ")).first().endsWith(QStringLiteral(" Enviado")));
    const QList<QJsonObject> mails = server.messages();
    QCOMPARE(mails.size(), 18);
    // The one new message goes to 1001's corrected address.
    QCOMPARE(mails.last().value(QStringLiteral("to")).toString(), QStringLiteral("susana@x.test"));
    QCOMPARE(sql(cli, QStringLiteral("SELECT count(*) FROM recibos_cfdi WHERE enviado = 1 AND ") +
                          periodo)
                 .section(QLatin1Char('\n'), -1),
             QStringLiteral("18"));

    // Without --enviar-todos the option is a usage error.
    const CliRun uso = cli.run(QStringList{"--usuario", "administrador", "--empresas", "1",
                                           "recibos", "--lista", "--solo-pendientes"},
                               kPassword);
    QCOMPARE(uso.exitCode, 2);
}

// --enviar-cfdi: the invoice's XML and PDF mailed, of one receipt or of all.
void TestCliRecibosCorreo::enviarCfdi_data()
{
    QTest::addColumn<QStringList>("accion");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<int>("recibidos");
    QTest::addColumn<QString>("resumen");
    QTest::newRow("one") << QStringList{"--recibo",  "1001", "--empresa",    "1",
                                        "--periodo", "1",    "--enviar-cfdi"}
                         << 0 << 1 << "Enviados: 1, no enviados: 0.";
    QTest::newRow("one without an address")
        << QStringList{"--recibo", "1040", "--empresa", "1", "--periodo", "1", "--enviar-cfdi"} << 1
        << 0 << "Enviados: 0, no enviados: 1.";
    QTest::newRow("all") << QStringList{"--enviar-cfdi"} << 1 << 18
                         << "Enviados: 18, no enviados: 4.";
}

void TestCliRecibosCorreo::enviarCfdi()
{
    QFETCH(QStringList, accion);
    QFETCH(int, exitCode);
    QFETCH(int, recibidos);
    QFETCH(QString, resumen);
    MailTest::Server server;
    QVERIFY2(server.start({}, {}), qPrintable(server.error()));
    CliRunner cli;
    // Only the mail settings are stored. No receipt template or FormatoMail.txt is set up for the
    // CFDI mailing.
    sql(cli, QStringLiteral("exec updateConfiguraMail '127.0.0.1','nominas@quelvaro.test','%1',"
                            "'No','','','No','Automatically','Ana Ruiz','Nóminas','No','No',''")
                 .arg(server.port()));
    const CliRun run = cli.run(
        QStringList{"--usuario", "administrador", "--empresas", "1", "recibos"} + kFiltro + accion,
        kPassword);
    QVERIFY2(run.exitCode == exitCode, qPrintable(run.out + run.err));
    const QStringList out = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Only the summary line is compared, not the per-receipt lines.
    QCOMPARE(out.last(), resumen);
    const QList<QJsonObject> mails = server.messages();
    QCOMPARE(mails.size(), recibidos);
    for (const QJsonObject &m : mails) {
        const QJsonArray adjuntos = m.value(QStringLiteral("attachments")).toArray();
        QCOMPARE(adjuntos.size(), 2);
        // The invoice's printout first, then its XML.
        QVERIFY(adjuntos.at(0)
                    .toObject()
                    .value(QStringLiteral("filename"))
                    .toString()
                    .endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive));
        QVERIFY(adjuntos.at(1)
                    .toObject()
                    .value(QStringLiteral("filename"))
                    .toString()
                    .endsWith(QStringLiteral(".xml"), Qt::CaseInsensitive));
    }
    // CFDI mail writes no receipt results file, and leaves no invoice behind.
    QVERIFY(!QFile::exists(cli.path(QStringLiteral("RecibosEnviados.rtf"))));
    QCOMPARE(QDir(cli.path(QStringLiteral("XMLtmp")))
                 .entryList({QStringLiteral("*.xml"), QStringLiteral("*.pdf")}, QDir::Files),
             QStringList());
}

// Killed outright in the middle of --enviar-todos: of the messages the server
// received, at most the one on its way lacks its send log line and its record;
// a pending-only rerun mails no receipt the server had taken (the one on its
// way aside) and the rest once each.
void TestCliRecibosCorreo::matado()
{
    MailTest::Server server;
    QVERIFY2(server.start({}, {}), qPrintable(server.error()));
    CliRunner cli;
    QVERIFY(preparaCorreo(cli, server));
    // Each company and code gets its own address, so each recipient in the server's log stands for
    // one receipt and repeats can be counted.
    sql(cli, QStringLiteral("UPDATE empleados SET email_recibos = 'e' || empresa || '-' || codigo "
                            "|| '@x.test'"));
    // Clears the marks across all companies, so the run starts with everything pending.
    sql(cli, QStringLiteral("UPDATE recibos_cfdi SET enviado = 0"));
    // One period of three companies: one receipt, one address.
    const QStringList recibos =
        QStringList{"--usuario", "administrador", "--empresas", "1,2,3", "recibos"} + kFiltro +
        QStringList{"--enviar-todos"};
    QProcess envio;
    inicia(envio, cli, recibos);
    QVERIFY(envio.waitForStarted());
    // Some way into the run, while it still writes the next receipts.
    QTRY_VERIFY_WITH_TIMEOUT(server.messages().size() >= 10 || envio.state() != QProcess::Running,
                             240000);
    QCOMPARE(envio.state(), QProcess::Running);
    envio.kill(); // SIGKILL
    QVERIFY(envio.waitForFinished(60000));
    // A killed process reports CrashExit.
    QCOMPARE(envio.exitStatus(), QProcess::CrashExit);
    const QStringList primera = destinatarios(server.messages());
    // For example, with 12 messages received at least 11 must be recorded. registrados is read
    // again for the message because the check itself does not keep the value.
    QVERIFY2(primera.size() <= registrados(cli) + 1,
             qPrintable(QStringLiteral("%1 recibidos, %2 registrados")
                            .arg(primera.size())
                            .arg(registrados(cli))));
    QVERIFY2(primera.size() <= enviadosEnLog(cli) + 1,
             qPrintable(QStringLiteral("%1 recibidos, %2 en el registro de envíos")
                            .arg(primera.size())
                            .arg(enviadosEnLog(cli))));

    // The rerun goes through CliRunner, which waits. It must exit 0 because every receipt here has
    // an address.
    const CliRun resto = cli.run(recibos + QStringList{"--solo-pendientes"}, kPassword);
    QVERIFY2(resto.exitCode == 0, qPrintable(resto.out + resto.err));
    const QStringList todos = destinatarios(server.messages());
    const QStringList segunda = todos.mid(primera.size());
    // A first-run recipient that appears again in the second run is a repeat. At most one repeat
    // is allowed: the message in flight at the kill.
    int repetidos = 0;
    for (const QString &to : segunda)
        repetidos += primera.contains(to) ? 1 : 0;
    QVERIFY2(repetidos <= 1, qPrintable(QString::number(repetidos)));
    // The distinct recipients equal messages minus repeats, so no other recipient appears twice.
    // For example, 30 messages with 1 repeat must give 29 distinct.
    QCOMPARE(QSet<QString>(todos.cbegin(), todos.cend()).size(), todos.size() - repetidos);
    const QStringList out = resto.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Each " Enviado" line of the rerun matches one message it sent.
    QCOMPARE(out.filter(QRegularExpression(QStringLiteral(" Enviado$"))).size(), segunda.size());
    // Lines other than the summary equal the distinct receipts, so the rerun prints a line for
    // every receipt, including those already sent.
    QCOMPARE(out.size() - 1, todos.size() - repetidos);
}

// Two group mailings of the same list started together: each receipt goes
// once; the second waits for nothing, it stops with its message or finds
// them all sent.
void TestCliRecibosCorreo::dosALaVez()
{
    MailTest::Server server;
    QVERIFY2(server.start({}, {}), qPrintable(server.error()));
    CliRunner cli;
    QVERIFY(preparaCorreo(cli, server));
    // Clears all marks, so both runs see every receipt as pending.
    sql(cli, QStringLiteral("UPDATE recibos_cfdi SET enviado = 0"));
    const QStringList recibos =
        QStringList{"--usuario", "administrador", "--empresas", "1", "recibos"} + kFiltro +
        QStringList{"--enviar-todos", "--solo-pendientes"};
    QProcess a;
    QProcess b;
    // Started back to back without waiting, so the two runs overlap.
    inicia(a, cli, recibos);
    inicia(b, cli, recibos);
    QVERIFY(a.waitForFinished(240000));
    QVERIFY(b.waitForFinished(240000));
    const QStringList to = destinatarios(server.messages());
    // 18 messages to 18 distinct addresses: each receipt with an address is mailed once across
    // both runs.
    QCOMPARE(to.size(), 18);
    QCOMPARE(QSet<QString>(to.cbegin(), to.cend()).size(), 18);
    // The output of both processes is pooled. The one that mailed nothing must have printed either
    // the in-progress message or the already-sent summary.
    const QString dichos = QString::fromUtf8(a.readAllStandardOutput() + a.readAllStandardError() +
                                             b.readAllStandardOutput() + b.readAllStandardError());
    QVERIFY2(dichos.contains(QStringLiteral("Ya hay un envío por correo de estos recibos en "
                                            "curso")) ||
                 dichos.contains(QStringLiteral("Ya enviados antes: 18.")),
             qPrintable(dichos));
}

// A line break in an address makes no line of its own on the console, in
// the results file or in the send log.
void TestCliRecibosCorreo::unaLinea()
{
    MailTest::Server server;
    QVERIFY2(server.start({}, {}), qPrintable(server.error()));
    CliRunner cli;
    QVERIFY(preparaCorreo(cli, server));
    // Puts an LF into receipt 1014's address, followed by text shaped like a console line. Puts a
    // CRLF into the name, followed by text shaped like a results-file line.
    sql(cli, QStringLiteral("UPDATE empleados SET email_recibos = 'x@x.test' || char(10) || "
                            "'Codigo:1 Empresa:1 Periodo:1 Mail:y@x.test Enviado', nombre = "
                            "nombre || char(13, 10) || 'Fecha:20240101 Codigo:1 Nomina:Falsa' "
                            "WHERE empresa = 1 AND codigo = 1014"));
    const CliRun run =
        cli.run(QStringList{"--usuario", "administrador", "--empresas", "1", "recibos"} + kFiltro +
                    QStringList{"--enviar-todos"},
                kPassword);
    const QStringList out = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Still 22 receipt lines plus the summary, so the break added no console line.
    QCOMPARE(out.size(), 23);
    // No line starts with the planted "Codigo:1 " text.
    QCOMPARE(out.filter(QRegularExpression(QStringLiteral("^Codigo:1 "))).size(), 0);
    QFile resultados(cli.path(QStringLiteral("RecibosEnviados.rtf")));
    QVERIFY(resultados.open(QIODevice::ReadOnly));
    const QStringList lineas =
        QString::fromUtf8(resultados.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // 22 lines contain Fecha:, one per receipt, so the planted Fecha: text did not become a line
    // of its own.
    QCOMPARE(lineas.filter(QStringLiteral("Fecha:")).size(), 22);
    QFile log(cli.path(QStringLiteral("EnvioMail.log")));
    QVERIFY(log.open(QIODevice::ReadOnly));
    // Every non-empty log line must begin with "20". A fragment split off by the planted break
    // would not.
    for (const QByteArray &linea : log.readAll().split('\n'))
        QVERIFY2(linea.isEmpty() || linea.startsWith("20"), linea.constData());
}

QTEST_GUILESS_MAIN(TestCliRecibosCorreo)
#include "tst_cli_recibos_correo.moc"
