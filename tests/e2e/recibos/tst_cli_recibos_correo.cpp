// quelvaro-cli recibos --enviar / --enviar-todos on the demo database through a
// real SMTP server (aiosmtpd on 127.0.0.1): one line per receipt and a
// summary, exit 1 when any was not sent, the mails the server received and
// the results file.

#include "support/CliRunner.h"
#include "support/SmtpTestServer.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

const QStringList kPassword{QStringLiteral("QUELVARO_PASSWORD=tolu4471")};
// Company 1, 2024, payroll type 04, period 1: 22 receipts, four without an address.
const QStringList kFiltro{"--ayo", "2024", "--tipo", "4", "--periodo-de", "1"};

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
        QTest::newRow("one with an address")
            << QStringList{"--recibo", "1001", "--empresa", "1", "--periodo", "1", "--enviar"}
            << true << 0 << 1 << 1 << "Enviados: 1, no enviados: 0.";
        QTest::newRow("one without an address")
            << QStringList{"--recibo", "1040", "--empresa", "1", "--periodo", "1", "--enviar"}
            << true << 1 << 1 << 0 << "Enviados: 0, no enviados: 1.";
        QTest::newRow("all") << QStringList{"--enviar-todos"} << true << 1 << 22 << 18
                             << "Enviados: 18, no enviados: 4.";
        QTest::newRow("no body template")
            << QStringList{"--enviar-todos"} << false << 1 << 0 << 0 << "";
    }
    void enviar()
    {
        QFETCH(QStringList, accion);
        QFETCH(bool, conFormato);
        QFETCH(int, exitCode);
        QFETCH(int, lineas);
        QFETCH(int, recibidos);
        QFETCH(QString, resumen);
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
        if (conFormato) {
            QFile formato(cli.path(QStringLiteral("FormatoMail.txt")));
            QVERIFY(formato.open(QIODevice::WriteOnly));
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
            QCOMPARE(out.size(), lineas + 1);
            QCOMPARE(out.last(), resumen);
            QCOMPARE(out.filter(QStringLiteral(" Enviado")).size(), recibidos);
            QCOMPARE(out.filter(QStringLiteral(" No enviado: ")).size(), lineas - recibidos);
        }
        const QList<QJsonObject> mails = server.messages();
        QCOMPARE(mails.size(), recibidos);
        for (const QJsonObject &m : mails) {
            QVERIFY(
                m.value(QStringLiteral("body")).toString().contains(QStringLiteral("Ana Ruiz")));
            QCOMPARE(m.value(QStringLiteral("attachments")).toArray().size(), 1);
        }
        if (accion.contains(QStringLiteral("--enviar-todos")) && conFormato) {
            QFile resultados(cli.path(QStringLiteral("RecibosEnviados.rtf")));
            QVERIFY(resultados.open(QIODevice::ReadOnly));
            const QString texto = QString::fromUtf8(resultados.readAll());
            QCOMPARE(texto.count(QStringLiteral("Mail:")), lineas);
            QVERIFY(texto.contains(QStringLiteral("Codigo:1001 ")));
        }
    }
};

QTEST_GUILESS_MAIN(TestCliRecibosCorreo)
#include "tst_cli_recibos_correo.moc"
