// quelvaro-cli cierre on the demo database: a plan of four steps (the voucher
// and the comparison sheet of the period, a receipt mailed through a real SMTP
// server on 127.0.0.1, and a report with no rows that fails), run under one
// login; the record beside the outputs names each step's files with their
// sizes and counts, the failure with its reason and the time; a second run mails only
// what the first did not send; a plan with a fault (in any step's options) runs
// nothing; new passwords reach the console only; a close killed halfway leaves
// the record of what it did; a file a step did not write is not in its record.

#include "support/CliRunner.h"
#include "support/PdfText.h"
#include "support/SmtpTestServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QStringList kPassword{QStringLiteral("QUELVARO_PASSWORD=tolu4471")};

QStringList cierre(const QStringList &options)
{
    return QStringList{"--usuario", "administrador", "--empresas", "1", "cierre"} + options;
}

bool escribe(const QString &path, const QByteArray &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

QJsonObject lee(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

const QByteArray kPasos = R"(; The close of the period: {periodo} is the close's own.
[Póliza]
orden=nomina-reportes
opciones=--reporte 2 --ayo 2024 --tipo-nomina 1 --periodo {periodo} --pdf "poliza {periodo}.pdf"

[Comparativo]
orden=nomina-reportes
opciones=--reporte 9 --ayo 2024 --tipo-nomina 1 --xls comparativo.xls

[Recibo por correo]
orden=recibos
opciones=--ayo 2024 --tipo 4 --periodo-de 1 --recibo 1001 --empresa 1 --periodo 1 --enviar
)";

// The record is its owner's alone: it says what was mailed and to whom.
bool soloDelDueno(const QString &path)
{
    struct stat st = {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && (st.st_mode & 0777) == 0600;
}

const QByteArray kFalla = R"(
[Póliza de 1999]
orden=nomina-reportes
opciones=--reporte 2 --ayo 1999 --tipo-nomina 1 --periodo {periodo} --pdf vieja.pdf
)";

} // namespace

class TestCliCierre : public QObject
{
    Q_OBJECT

private:
    MailTest::Server m_server;
    CliRunner m_cli;

private slots:
    void initTestCase()
    {
        QVERIFY2(m_server.start({}, {}), qPrintable(m_server.error()));
        QVERIFY(m_cli.installTemplates({"quelvaroPoliza.fr3", "ReciboQuelvaro.fr3"}));
        const CliRun stored = m_cli.run(
            {QStringLiteral("--usuario"), QStringLiteral("administrador"), QStringLiteral("sql"),
             QStringLiteral("exec updateConfiguraMail '127.0.0.1','nominas@quelvaro.test','%1',"
                            "'No','','','No','Automatically','Ana Ruiz','Nóminas','No','No',''")
                 .arg(m_server.port())},
            kPassword);
        QVERIFY2(stored.exitCode == 0, qPrintable(stored.err));
        QVERIFY(escribe(m_cli.path(QStringLiteral("FormatoMail.txt")),
                        "Recibo del <PeriodoInicial> al <PeriodoFinal>.\n<AutorMail>\n"));
    }

    // Four steps, the last fails: the others still run, the record says what
    // each did, and the run ends with 1.
    void pasoFallido()
    {
        QVERIFY(escribe(m_cli.path(QStringLiteral("cierre.ini")), kPasos + kFalla));
        const qsizetype antes = m_server.messages().size();
        const CliRun run = m_cli.run(cierre({"--periodo", "7"}), kPassword);
        QVERIFY2(run.exitCode == 1, qPrintable(run.out + run.err));
        QCOMPARE(run.err, QString());
        const QStringList out = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(out.filter(QStringLiteral("[correcto] ")).size(), 3);
        QCOMPARE(out.filter(QStringLiteral("[fallido] Póliza de 1999")).size(), 1);
        QCOMPARE(out.last(),
                 QStringLiteral("3 de 4 pasos correctos; registro: ") +
                     QDir::toNativeSeparators(m_cli.path(QStringLiteral("cierre-7.json"))));
        QCOMPARE(m_server.messages().size(), antes + 1);

        const QJsonObject registro = lee(m_cli.path(QStringLiteral("cierre-7.json")));
        QCOMPARE(registro.value(QStringLiteral("fallidos")).toInt(), 1);
        QCOMPARE(registro.value(QStringLiteral("periodo")).toInt(), 7);
        const QJsonArray pasos = registro.value(QStringLiteral("pasos")).toArray();
        QCOMPARE(pasos.size(), 4);
        const QStringList nombres{"Póliza", "Comparativo", "Recibo por correo", "Póliza de 1999"};
        const QList<QStringList> archivos{{"poliza 7.pdf"}, {"comparativo.xls"}, {}, {}};
        for (int i = 0; i < 4; ++i) {
            const QJsonObject paso = pasos.at(i).toObject();
            QCOMPARE(paso.value(QStringLiteral("paso")).toString(), nombres.at(i));
            QCOMPARE(paso.value(QStringLiteral("resultado")).toString(),
                     i < 3 ? QStringLiteral("correcto") : QStringLiteral("fallido"));
            QVERIFY(paso.value(QStringLiteral("segundos")).toDouble() >= 0);
            const QJsonArray escritos = paso.value(QStringLiteral("archivos")).toArray();
            QCOMPARE(escritos.size(), archivos.at(i).size());
            for (int f = 0; f < escritos.size(); ++f) {
                const QJsonObject e = escritos.at(f).toObject();
                const QString path = m_cli.path(archivos.at(i).at(f));
                QCOMPARE(e.value(QStringLiteral("archivo")).toString(), path);
                QVERIFY(QFileInfo(path).size() > 0);
                QCOMPARE(e.value(QStringLiteral("bytes")).toInteger(), QFileInfo(path).size());
            }
        }
        // What each step counted: the voucher's pages (as a reader finds them)
        // and the rows its data gave, the sheet's rows, the mailing's summary.
        const QJsonObject poliza = pasos.at(0)
                                       .toObject()
                                       .value(QStringLiteral("archivos"))
                                       .toArray()
                                       .first()
                                       .toObject()
                                       .value(QStringLiteral("conteos"))
                                       .toObject();
        const QString texto = pdfText(m_cli.path(QStringLiteral("poliza 7.pdf")));
        QVERIFY(!texto.isEmpty());
        QCOMPARE(poliza.value(QStringLiteral("paginas")).toInteger(), texto.count(QChar('\f')));
        QVERIFY(poliza.value(QStringLiteral("renglones Datos")).toInteger() > 0);
        QVERIFY(pasos.at(1)
                    .toObject()
                    .value(QStringLiteral("archivos"))
                    .toArray()
                    .first()
                    .toObject()
                    .value(QStringLiteral("conteos"))
                    .toObject()
                    .value(QStringLiteral("renglones"))
                    .toInteger() > 0);
        QCOMPARE(pasos.at(2).toObject().value(QStringLiteral("conteos")).toObject(),
                 (QJsonObject{{"enviados", 1}, {"no enviados", 0}, {"ya enviados", 0}}));

        // The placeholder filled the period into the file's name, one word.
        QCOMPARE(
            pasos.at(0).toObject().value(QStringLiteral("opciones")).toArray().last().toString(),
            QStringLiteral("poliza 7.pdf"));
        const QJsonObject correo = pasos.at(2).toObject();
        QVERIFY(correo.value(QStringLiteral("salida"))
                    .toArray()
                    .last()
                    .toString()
                    .contains(QStringLiteral("Enviados: 1, no enviados: 0.")));
        const QJsonObject fallido = pasos.at(3).toObject();
        QCOMPARE(fallido.value(QStringLiteral("codigo")).toInt(), 1);
        QCOMPARE(fallido.value(QStringLiteral("mensajes")).toArray().first().toString(),
                 QStringLiteral("El reporte no puede ser generado, no se encontro información."));
        QVERIFY(!QFileInfo::exists(m_cli.path(QStringLiteral("vieja.pdf"))));
    }

    // Without the failing step the close ends with 0, under its own plan and record names.
    void todoCorrecto()
    {
        QVERIFY(escribe(m_cli.path(QStringLiteral("plan-quincena.ini")), kPasos));
        const CliRun run = m_cli.run(cierre({"--periodo", "7", "--plan", "plan-quincena.ini",
                                             "--registro", "registro.json"}),
                                     kPassword);
        QVERIFY2(run.exitCode == 0, qPrintable(run.out + run.err));
        const QJsonObject registro = lee(m_cli.path(QStringLiteral("registro.json")));
        QCOMPARE(registro.value(QStringLiteral("fallidos")).toInt(), 0);
        QCOMPARE(registro.value(QStringLiteral("pasos")).toArray().size(), 3);
    }

    // The same plan run twice mails only what the first run did not send:
    // the receipts the server accepted are marked sent in the database.
    void segundaCorrida()
    {
        QVERIFY(escribe(m_cli.path(QStringLiteral("correo.ini")),
                        "[Recibos por correo]\norden=recibos\nopciones=--ayo 2024 --tipo 4 "
                        "--periodo-de {periodo} --enviar-todos --solo-pendientes\n"));
        const QStringList opciones{"--periodo", "1", "--plan", "correo.ini"};
        // The mailing's summary, the last line of its output in the record.
        const auto resumen = [this] {
            return lee(m_cli.path(QStringLiteral("cierre-1.json")))
                .value(QStringLiteral("pasos"))
                .toArray()
                .first()
                .toObject()
                .value(QStringLiteral("salida"))
                .toArray()
                .last()
                .toString();
        };
        const auto yaEnviados = [](const QString &linea) {
            return linea.section(QStringLiteral("Ya enviados antes: "), 1)
                .section('.', 0, 0)
                .toInt();
        };

        qsizetype antes = m_server.messages().size();
        CliRun run = m_cli.run(cierre(opciones), kPassword);
        const qsizetype primera = m_server.messages().size() - antes;
        QVERIFY2(primera > 0, qPrintable(run.out + run.err));
        // Some receipts of the list have no address: the step fails both times.
        QCOMPARE(run.exitCode, 1);
        const QString uno = resumen();
        QVERIFY2(uno.startsWith(QStringLiteral("Enviados: %1, ").arg(primera)), qPrintable(uno));

        antes = m_server.messages().size();
        run = m_cli.run(cierre(opciones), kPassword);
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(m_server.messages().size(), antes);
        const QString dos = resumen();
        QVERIFY2(dos.startsWith(QStringLiteral("Enviados: 0, ")), qPrintable(dos));
        QCOMPARE(yaEnviados(dos), yaEnviados(uno) + primera);
        const QJsonObject conteos = lee(m_cli.path(QStringLiteral("cierre-1.json")))
                                        .value(QStringLiteral("pasos"))
                                        .toArray()
                                        .first()
                                        .toObject()
                                        .value(QStringLiteral("conteos"))
                                        .toObject();
        QCOMPARE(conteos.value(QStringLiteral("enviados")).toInteger(), 0);
        QCOMPARE(conteos.value(QStringLiteral("ya enviados")).toInteger(),
                 yaEnviados(uno) + primera);
    }

    // A plan with a fault runs nothing and writes no record: exit 2 and the line.
    void planConFalla_data()
    {
        QTest::addColumn<QByteArray>("plan");
        QTest::addColumn<QString>("err");
        QTest::newRow("orden desconocida")
            << QByteArray("[Uno]\norden=nomina\nopciones=--pdf a.pdf\n")
            << "cierre.ini, línea 1: el paso «Uno» pide una orden que no se puede usar aquí: "
               "«nomina».";
        QTest::newRow("cierre dentro del cierre")
            << QByteArray("[Uno]\norden=cierre\n")
            << "cierre.ini, línea 1: el paso «Uno» pide una orden que no se puede usar aquí: "
               "«cierre».";
        QTest::newRow("sin orden") << QByteArray("; nada\n[Uno]\nopciones=--pdf a.pdf\n")
                                   << "cierre.ini, línea 2: el paso «Uno» no tiene orden=.";
        QTest::newRow("valor que el cierre no tiene")
            << QByteArray("[Uno]\norden=nomina-reportes\nopciones=--reporte 2 --ayo {ayo}\n")
            << "cierre.ini, línea 1: el paso «Uno» usa {ayo}, que el cierre no tiene (se da con "
               "--ayo).";
        QTest::newRow("clave desconocida") << QByteArray("[Uno]\norden=pasivo\nsalida=a.pdf\n")
                                           << "cierre.ini, línea 3: clave desconocida «salida».";
        QTest::newRow("sin pasos")
            << QByteArray("; vacío\n") << "cierre.ini, línea 2: el plan no tiene pasos.";
        // Each step's options are read by its own verb before the first step
        // runs: a slip in the last step is found before the first mails anyone.
        const QByteArray primero("[Primero]\norden=nomina-reportes\nopciones=--reporte 2 --ayo "
                                 "2024 --tipo-nomina 1 --periodo {periodo} --pdf primero.pdf\n");
        QTest::newRow("opción mal escrita en otro paso")
            << primero + "\n[Pasivo]\norden=pasivo\nopciones=--fecha 2024-07-31 --pfd p.pdf\n"
            << "cierre.ini, línea 5: el paso «Pasivo»: Argumento desconocido: --pfd";
        QTest::newRow("valor que la orden no toma")
            << primero + "\n[Pasivo]\norden=pasivo\nopciones=--empleados todo --pdf p.pdf\n"
            << "cierre.ini, línea 5: el paso «Pasivo»: --empleados toma "
               "todos|sindicalizados|confianza, no «todo».";
        QTest::newRow("opciones que no van juntas")
            << primero + "[Recibos]\norden=recibos\nopciones=--ayo 2024 --lista "
                         "--solo-pendientes\n"
            << "cierre.ini, línea 4: el paso «Recibos»: --solo-pendientes se usa con "
               "--enviar-todos.";
        QTest::newRow("plan de más de 1 MiB")
            << primero + ";" + QByteArray(1024 * 1024, 'x') + "\n"
            << "cierre.ini: el plan pasa de 1 MiB; no se ejecutó ningún paso.";
    }
    void planConFalla()
    {
        QFETCH(QByteArray, plan);
        QFETCH(QString, err);
        QVERIFY(escribe(m_cli.path(QStringLiteral("cierre.ini")), plan));
        QFile::remove(m_cli.path(QStringLiteral("cierre-8.json")));
        const CliRun run = m_cli.run(cierre({"--periodo", "8"}), kPassword);
        QCOMPARE(run.err, err + QLatin1Char('\n'));
        QCOMPARE(run.out, QString());
        QCOMPARE(run.exitCode, 2);
        QVERIFY(!QFileInfo::exists(m_cli.path(QStringLiteral("cierre-8.json"))));
        QVERIFY(!QFileInfo::exists(m_cli.path(QStringLiteral("primero.pdf"))));
    }

    // "empleados --password aleatorio" shows the new passwords once, on the
    // console, as the verb alone does; the record keeps none of them.
    void contrasenasSoloEnLaConsola()
    {
        QVERIFY(escribe(m_cli.path(QStringLiteral("claves.ini")),
                        "[Contraseñas]\norden=empleados\nopciones=--password aleatorio "
                        "--empleados 1:1002\n"));
        const QString registro = m_cli.path(QStringLiteral("claves.json"));
        const CliRun run = m_cli.run(
            cierre({"--periodo", "7", "--plan", "claves.ini", "--registro", "claves.json"}),
            kPassword);
        QVERIFY2(run.exitCode == 0, qPrintable(run.out + run.err));
        const QStringList out = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(out.size(), 3);
        QVERIFY2(out.at(0).startsWith(QStringLiteral("1:1002: ")), qPrintable(run.out));
        const QString clave = out.at(0).mid(8);
        QCOMPARE(clave.size(), 10);
        QCOMPARE(run.out.count(clave), 1);
        QVERIFY(out.at(1).startsWith(QStringLiteral("[correcto] Contraseñas ")));

        QFile file(registro);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray guardado = file.readAll();
        QVERIFY2(!guardado.contains(clave.toUtf8()), guardado.constData());
        const QJsonObject paso = QJsonDocument::fromJson(guardado)
                                     .object()
                                     .value(QStringLiteral("pasos"))
                                     .toArray()
                                     .first()
                                     .toObject();
        QCOMPARE(paso.value(QStringLiteral("resultado")).toString(), QStringLiteral("correcto"));
        QCOMPARE(paso.value(QStringLiteral("salida")).toArray(), QJsonArray());
        QCOMPARE(paso.value(QStringLiteral("salida solo en la consola")).toInt(), 1);
        QVERIFY(soloDelDueno(registro));
    }

    // A failed step does not claim the file an earlier run left under the name
    // it was to write; a step that writes over an earlier file does.
    void soloArchivosDeEstaCorrida()
    {
        QVERIFY(escribe(m_cli.path(QStringLiteral("archivos.ini")),
                        "[Póliza]\norden=nomina-reportes\nopciones=--reporte 2 --ayo 2024 "
                        "--tipo-nomina 1 --periodo {periodo} --pdf anterior.pdf\n" +
                            kFalla));
        QVERIFY(escribe(m_cli.path(QStringLiteral("anterior.pdf")), "de otra corrida"));
        QVERIFY(escribe(m_cli.path(QStringLiteral("vieja.pdf")), "de otra corrida"));
        const CliRun run = m_cli.run(
            cierre({"--periodo", "7", "--plan", "archivos.ini", "--registro", "archivos.json"}),
            kPassword);
        QCOMPARE(run.exitCode, 1);
        const QJsonArray pasos = lee(m_cli.path(QStringLiteral("archivos.json")))
                                     .value(QStringLiteral("pasos"))
                                     .toArray();
        QCOMPARE(pasos.size(), 2);
        const QJsonArray escritos =
            pasos.at(0).toObject().value(QStringLiteral("archivos")).toArray();
        QCOMPARE(escritos.size(), 1);
        QCOMPARE(escritos.first().toObject().value(QStringLiteral("archivo")).toString(),
                 m_cli.path(QStringLiteral("anterior.pdf")));
        QVERIFY(QFileInfo(m_cli.path(QStringLiteral("anterior.pdf"))).size() > 100);
        QCOMPARE(pasos.at(1).toObject().value(QStringLiteral("resultado")).toString(),
                 QStringLiteral("fallido"));
        QCOMPARE(pasos.at(1).toObject().value(QStringLiteral("archivos")).toArray(), QJsonArray());
        QFile vieja(m_cli.path(QStringLiteral("vieja.pdf")));
        QVERIFY(vieja.open(QIODevice::ReadOnly));
        QCOMPARE(vieja.readAll(), QByteArray("de otra corrida"));
    }

    // A close killed outright (SIGKILL) while its second step runs leaves the
    // record of the first, and says which one was under way. The second step
    // reads its mail body from a pipe that the test holds open, so it is
    // surely running, and waiting, when the kill comes.
    void cierreInterrumpido()
    {
        const QString fifo = m_cli.path(QStringLiteral("cuerpo.fifo"));
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QVERIFY(escribe(m_cli.path(QStringLiteral("interrumpido.ini")),
                        "[Póliza]\norden=nomina-reportes\nopciones=--reporte 2 --ayo 2024 "
                        "--tipo-nomina 1 --periodo {periodo} --pdf interrumpido.pdf\n\n"
                        "[Correo detenido]\norden=correo\nopciones=--para yo@quelvaro.test "
                        "--asunto Prueba --cuerpo-archivo \"" +
                            fifo.toUtf8() + "\"\n"));
        QProcess cierreEnCurso;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QUELVARO_PASSWORD"), QStringLiteral("tolu4471"));
        cierreEnCurso.setProcessEnvironment(env);
        cierreEnCurso.start(CliRunner::binary(),
                            QStringList{"--dir", m_cli.dir()} +
                                cierre({"--periodo", "7", "--plan", "interrumpido.ini",
                                        "--registro", "interrumpido.json"}));
        QVERIFY(cierreEnCurso.waitForStarted());
        // Until the second step opens the pipe to read it (or the close ends).
        int escritor = -1;
        while (escritor < 0 && cierreEnCurso.state() == QProcess::Running) {
            escritor = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
            if (escritor < 0)
                cierreEnCurso.waitForFinished(50);
        }
        QVERIFY2(escritor >= 0, cierreEnCurso.readAll().constData());
        QCOMPARE(::kill(pid_t(cierreEnCurso.processId()), SIGKILL), 0);
        QVERIFY(cierreEnCurso.waitForFinished());
        ::close(escritor);
        QCOMPARE(cierreEnCurso.exitStatus(), QProcess::CrashExit);

        const QString archivo = m_cli.path(QStringLiteral("interrumpido.json"));
        const QJsonObject registro = lee(archivo);
        QCOMPARE(registro.value(QStringLiteral("terminado")).toBool(true), false);
        QCOMPARE(registro.value(QStringLiteral("en curso")).toString(),
                 QStringLiteral("Correo detenido"));
        const QJsonArray pasos = registro.value(QStringLiteral("pasos")).toArray();
        QCOMPARE(pasos.size(), 1);
        const QJsonObject poliza = pasos.first().toObject();
        QCOMPARE(poliza.value(QStringLiteral("paso")).toString(), QStringLiteral("Póliza"));
        QCOMPARE(poliza.value(QStringLiteral("resultado")).toString(), QStringLiteral("correcto"));
        QCOMPARE(poliza.value(QStringLiteral("archivos"))
                     .toArray()
                     .first()
                     .toObject()
                     .value(QStringLiteral("archivo"))
                     .toString(),
                 m_cli.path(QStringLiteral("interrumpido.pdf")));
        QVERIFY(soloDelDueno(archivo));
    }

    void sinPlan()
    {
        const CliRun run =
            m_cli.run(cierre({"--periodo", "8", "--plan", "no-existe.ini"}), kPassword);
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.startsWith(QStringLiteral("No se pudo leer el plan del cierre ")),
                 qPrintable(run.err));
    }
};

QTEST_GUILESS_MAIN(TestCliCierre)
#include "tst_cli_cierre.moc"
