#include "app/mdlConexion.h"
#include "core/AppData.h"
#include "core/IniFile.h"
#include "core/Messages.h"
#include "core/Paths.h"
#include "gateway/SqlServerBackend.h"
#include "gateway/TAdoDataSource.h"
#include "gateway/TSQLQuery.h"
#include "support/DemoFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

class TestConnection : public QObject
{
    Q_OBJECT
private slots:
    void connectionStrings_data()
    {
        QTest::addColumn<QString>("autowin");
        QTest::addColumn<QString>("expected");
        QTest::newRow(".F.")
            << ".F."
            << "provider=SQLOLEDB;OLE DB Services= -2;server=(local);database=Nomina;"
               "uid=sa;pwd=p;w;";
        QTest::newRow(".T.")
            << ".T."
            << "Provider=SQLOLEDB;OLE DB Services=-2;Server=(local);database=Nomina;"
               "Trusted_Connection=yes";
        QTest::newRow(".t.")
            << ".t."
            << "Provider=SQLOLEDB;OLE DB Services=-2;Server=(local);database=Nomina;"
               "Trusted_Connection=yes";
        QTest::newRow(".f.") << ".f."
                             << "";
        QTest::newRow("T") << "T"
                           << "";
        QTest::newRow("missing") << ""
                                 << "";
    }
    void connectionStrings()
    {
        QFETCH(QString, autowin);
        QFETCH(QString, expected);
        mdlConexion c;
        c.cServidor = "(local)";
        c.cBaseDeDatos = "Nomina";
        c.cUsuario = "sa";
        c.cPassword = "p;w";
        c.lAutowin = autowin;
        QCOMPARE(c.connectionString(), expected);
    }

    void odbcForm_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("autowin");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("expected");
        const QString tail = "TDS_Version=7.4;ClientCharset=UTF-8;";
        QTest::newRow("local")
            << "(local)"
            << ".F."
            << "pw"
            << "DRIVER={FreeTDS};SERVER=localhost;DATABASE=Nomina;UID=sa;PWD=pw;" + tail;
        QTest::newRow("local instance")
            << "(local)\\SQLEXPRESS"
            << ".F."
            << "pw"
            << "DRIVER={FreeTDS};SERVER=localhost\\SQLEXPRESS;DATABASE=Nomina;UID=sa;PWD=pw;" +
                   tail;
        QTest::newRow("host and port")
            << "srv-nomina,1533"
            << ".F."
            << "pw"
            << "DRIVER={FreeTDS};SERVER=srv-nomina;PORT=1533;DATABASE=Nomina;UID=sa;PWD=pw;" + tail;
        QTest::newRow("tcp prefix")
            << "tcp:10.0.0.5,1433"
            << ".F."
            << "pw"
            << "DRIVER={FreeTDS};SERVER=10.0.0.5;PORT=1433;DATABASE=Nomina;UID=sa;PWD=pw;" + tail;
        QTest::newRow("password quoted for odbc")
            << "srv"
            << ".F."
            << "a;b}c"
            << "DRIVER={FreeTDS};SERVER=srv;DATABASE=Nomina;UID=sa;PWD={a;b}}c};" + tail;
        QTest::newRow("integrated security")
            << "srv\\NOMINAS"
            << ".T."
            << "ignored"
            << "DRIVER={FreeTDS};SERVER=srv\\NOMINAS;DATABASE=Nomina;Trusted_Connection=Yes;" +
                   tail;
    }
    void odbcForm()
    {
        QFETCH(QString, server);
        QFETCH(QString, autowin);
        QFETCH(QString, password);
        QFETCH(QString, expected);
        mdlConexion c;
        c.cServidor = server;
        c.cBaseDeDatos = "Nomina";
        c.cUsuario = "sa";
        c.cPassword = password;
        c.lAutowin = autowin;
        QCOMPARE(odbcConnectionString(c.connectionString(), c.cUsuario, c.cPassword), expected);
        QVERIFY(!maskedOdbcConnectionString(expected).contains(password) || autowin == ".T.");
    }

    // Nothing listens on port 1: the open fails at once with the driver's
    // words in the error box, and the program goes on.
    void unreachableServerFailsCleanly()
    {
        AppData::reset();
        ScopedMessageRecorder recorder;
        mdlConexion c;
        c.cServidor = "127.0.0.1,1";
        c.cBaseDeDatos = "Nomina";
        c.cUsuario = "sa";
        c.cPassword = "secreto-no-visible";
        c.lAutowin = ".F.";
        auto source = c.Conecta();
        QVERIFY(source);
        QVERIFY(!source->lConnected());
        QCOMPARE(recorder.count(), 1);
        const auto box = recorder.last();
        QCOMPARE(box.kind, MsgKind::Alert);
        QCOMPARE(box.title, QStringLiteral("Xailer: DataControls error"));
        QVERIFY2(box.text.contains("[FreeTDS]") || box.text.contains("ODBC"), qPrintable(box.text));
        QVERIFY(!box.text.contains("secreto-no-visible"));

        // Commands on the closed connection: "Connection closed", false.
        recorder.clear();
        QVERIFY(!source->Execute(QStringLiteral("exec algo")));
        QCOMPARE(recorder.count(), 1);
        QCOMPARE(recorder.last().text,
                 QStringLiteral("ADODB:Connection\n\nConnection closed [# 0]\n\n"
                                "Rutina: TAdoDataSource:Execute"));
        // An empty text returns false and says nothing.
        recorder.clear();
        QVERIFY(!source->Execute(QString()));
        QCOMPARE(recorder.count(), 0);
    }

    void emptyConnectionStringReportsAndStaysUsable()
    {
        AppData::reset();
        ScopedMessageRecorder recorder;
        mdlConexion c; // AUTOWIN missing: no connection string
        auto source = c.Conecta();
        QVERIFY(!source->lConnected());
        QCOMPARE(recorder.count(), 1);
        QCOMPARE(recorder.last().title, QStringLiteral("Xailer: DataControls error"));
        TSQLQuery q(source, QStringLiteral("select 1"));
        q.Create();
        QCOMPARE(q.RecCount(), 0);
        QVERIFY(q.failed());
    }

    // The trace is a diagnostic: a file that cannot be written is reported,
    // naming it, and the connection works on without it.
    void traceFileThatCannotBeWritten_data()
    {
        QTest::addColumn<QString>("trace"); // relative to a fresh folder
        QTest::addColumn<bool>("written");
        QTest::newRow("writable") << "traza.sql" << true;
        QTest::newRow("in a folder that does not exist") << "no-existe/traza.sql" << false;
        QTest::newRow("a folder") << "carpeta" << false;
        QTest::newRow("under a file") << "archivo/traza.sql" << false;
        QTest::newRow("read-only") << "solo-lectura.sql" << false;
    }
    void traceFileThatCannotBeWritten()
    {
        QFETCH(QString, trace);
        QFETCH(bool, written);
        if (trace == "solo-lectura.sql" && ::getuid() == 0)
            QSKIP("root writes every file");
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("carpeta"));
        for (const char *name : {"archivo", "solo-lectura.sql"}) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QFile::setPermissions(dir.filePath("solo-lectura.sql"), QFileDevice::ReadOwner);

        AppData::reset();
        ScopedMessageRecorder recorder;
        mdlConexion c;
        c.cDemo = DemoFixture::copyInto(dir.path());
        c.cTraza = dir.filePath(trace);
        auto source = c.Conecta();
        QVERIFY(source->lConnected());
        QCOMPARE(recorder.count(), written ? 0 : 1);
        if (!written) {
            QCOMPARE(recorder.last().kind, MsgKind::Alert);
            QVERIFY2(recorder.last().text.startsWith(
                         QStringLiteral("No se puede escribir la traza SQL en %1 (")
                             .arg(QDir::toNativeSeparators(dir.filePath(trace)))),
                     qPrintable(recorder.last().text));
            QVERIFY(recorder.last().text.endsWith(QStringLiteral("La conexión sigue sin traza.")));
        }
        // Statements run, and nothing more is said.
        TSQLQuery q(source, QStringLiteral("select count(*) from empresas"));
        q.Create();
        QCOMPARE(q.RecCount(), 1);
        QVERIFY(source->Execute(QStringLiteral("delete from tmpAccesoQuelvaro")));
        QCOMPARE(recorder.count(), written ? 0 : 1);
        QFile file(c.cTraza);
        const QByteArray traced = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        QCOMPARE(traced.contains("select count(*) from empresas"), written);
        QCOMPARE(source->traceFile(), written ? c.cTraza : QString());
    }

    // A trace that can no longer be written is reported at the statement where
    // it fails, once; the statements go on.
    void traceFileLostInTheMiddle()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("trazas"));
        AppData::reset();
        ScopedMessageRecorder recorder;
        mdlConexion c;
        c.cDemo = DemoFixture::copyInto(dir.path());
        c.cTraza = dir.filePath("trazas/traza.sql");
        auto source = c.Conecta();
        QVERIFY(source->Execute(QStringLiteral("delete from tmpAccesoQuelvaro")));
        QCOMPARE(recorder.count(), 0);
        QVERIFY(QDir(dir.filePath("trazas")).removeRecursively());
        QVERIFY(source->Execute(QStringLiteral("delete from tmpAccesoQuelvaro")));
        QVERIFY(source->Execute(QStringLiteral("delete from tmpAccesoQuelvaro")));
        QCOMPARE(recorder.count(), 1);
        QVERIFY2(recorder.last().text.startsWith(
                     QStringLiteral("No se pudo escribir la traza SQL en %1 (")
                         .arg(QDir::toNativeSeparators(c.cTraza))),
                 qPrintable(recorder.last().text));
        QCOMPARE(source->traceFile(), QString());
    }

    void settingsLoadFromConfigIni()
    {
        QTemporaryDir dir;
        const QString previous = QDir::currentPath();
        Paths::setWorkDir(dir.path());
        QFile f(dir.filePath("Config.INI"));
        f.open(QIODevice::WriteOnly);
        f.write("[config]\r\nserver=127.0.0.1,1\r\nBd=Nomina\r\nID=sa\r\nPWD=x\r\nAutoWin=.f.\r\n");
        f.close();
        AppData::reset();
        ScopedMessageRecorder recorder;
        mdlConexion::cargaConexion();
        QVERIFY(appData().oConexion);
        QCOMPARE(appData().oConexion->cServidor, QStringLiteral("127.0.0.1,1"));
        QCOMPARE(appData().cDataBase, QStringLiteral("Nomina"));
        QCOMPARE(appData().oConexion->lAutowin, QStringLiteral(".f."));
        QVERIFY(appData().oAdo);
        QCOMPARE(appData().oAdo->cConnect, QString()); // ".f." gives no connection string
        QDir::setCurrent(previous);
    }
};

QTEST_GUILESS_MAIN(TestConnection)
#include "tst_connection.moc"
