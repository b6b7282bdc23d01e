/*
 * Unit tests for the SQL Server connection layer. They build connection strings from an
 * mdlConexion's server, database, user, password and AUTOWIN fields, then check how those become
 * FreeTDS ODBC strings and a generated freetds.conf under the encryption settings. Other tests
 * drive Conecta against a local fake server to see what the client puts on the wire.
 * PreloginServer runs on its own thread, answers one pre-login packet and records what the client
 * asked for and sent next; a test must call wait() before reading those fields. After
 * AppData::reset(), a ScopedMessageRecorder captures the message boxes, so each test counts only
 * the boxes its own connection attempt raised.
 */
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

#include <arpa/inet.h>
#include <dlfcn.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

namespace {

// A server that speaks only the first step of SQL Server's protocol: it reads
// the client's pre-login packet, notes the encryption the client asks for,
// answers as a server with encryption (1) or without it (2), and notes the
// type of the next packet the client sends: 0x10 a login in clear, 0x12 the
// start of an encrypted session, -1 none (the client gave up).
class PreloginServer
{
public:
    // Port 0 is left in the zeroed address, so the kernel picks a free loopback port and
    // getsockname reads it back. If bind, listen or getsockname fails, m_port stays 0 and no
    // thread starts; tests detect this through port() != 0.
    explicit PreloginServer(quint8 serverEncryption) : m_answer(serverEncryption)
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (::bind(m_listener, reinterpret_cast<sockaddr *>(&address), size) != 0 ||
            ::listen(m_listener, 1) != 0 ||
            ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &size) != 0)
            return;
        m_port = ntohs(address.sin_port);
        // The thread is started last, after m_port is known; it captures this, so the destructor
        // must join it before the object goes away.
        m_thread = std::thread([this] { serve(); });
    }
    ~PreloginServer()
    {
        // Joining first keeps serve() from polling or accepting on a descriptor that is already
        // closed. If no client ever connects, this blocks until serve()'s 30-second wait runs out.
        wait();
        ::close(m_listener);
    }

    // 0 means the listening socket could not be set up.
    quint16 port() const { return m_port; }
    void wait()
    {
        // joinable() is false if the constructor returned early or the thread was already joined,
        // so a test and then the destructor may both call wait().
        if (m_thread.joinable())
            m_thread.join();
    }
    // Written by the server thread and read only after wait(); the join orders these accesses. It
    // stays -1 if no pre-login arrived or it carried no encryption option.
    int clientEncryption = -1;
    int nextPacket = -1;

private:
    // Reads a whole packet (8-byte header, then the rest) within the waiting limit.
    static QByteArray packet(int socket)
    {
        // An empty result means a timeout, an error or a closed peer; callers treat that as "the
        // client sent nothing".
        QByteArray data;
        // Only the 8-byte header is awaited at first, because the packet's total length is not
        // known until bytes 2 and 3 arrive.
        int wanted = 8;
        while (data.size() < wanted) {
            pollfd ready{socket, POLLIN, 0};
            // Each read waits at most 30 seconds, so a client that stalls cannot hang the test
            // forever.
            if (::poll(&ready, 1, 30000) != 1)
                return {};
            char buffer[4096];
            const ssize_t got = ::recv(socket, buffer, sizeof buffer, 0);
            // recv returns 0 when the client closes its side, as the probe in unusableCaFile does.
            if (got <= 0)
                return {};
            data.append(buffer, int(got));
            // Bytes 2 and 3 hold the total length, header included, high byte first. For example,
            // 0x00 0x2F means 47 bytes, so the loop keeps reading until 47 bytes are in.
            if (data.size() >= 4)
                wanted = (quint8(data.at(2)) << 8) | quint8(data.at(3));
        }
        return data;
    }

    void serve()
    {
        // Nothing is accepted after 30 seconds without a caller. unusableCaFile connects a probe
        // so that it does not wait out this limit.
        pollfd ready{m_listener, POLLIN, 0};
        if (::poll(&ready, 1, 30000) != 1)
            return;
        const int client = ::accept(m_listener, nullptr, nullptr);
        // If the probe connects and closes at once, this is empty, the option loop never runs and
        // clientEncryption stays -1.
        const QByteArray prelogin = packet(client);
        // Options: token, offset and length (two bytes each) until 0xFF.
        for (int at = 8; at + 5 <= prelogin.size() && quint8(prelogin.at(at)) != 0xFF; at += 5) {
            // Option offsets count from the start of the body, so the 8 header bytes are added.
            // For example, offset bytes 0x00 0x0B point at byte 19 of the packet.
            const int offset =
                8 + ((quint8(prelogin.at(at + 1)) << 8) | quint8(prelogin.at(at + 2)));
            // The bounds check stops a short or malformed pre-login from reading past the end of
            // the packet.
            if (prelogin.at(at) == 1 && offset < prelogin.size())
                clientEncryption = quint8(prelogin.at(offset));
        }
        // The answer: version and encryption.
        const QByteArray body = QByteArray("\x00\x00\x0B\x00\x06\x01\x00\x11\x00\x01\xFF", 11) +
                                QByteArray("\x0F\x00\x07\xD0\x00\x00", 6) + char(m_answer);
        // The length is written as a zero high byte and a one-byte low byte of 8 + body.size().
        // The body is 11 + 6 + 1 = 18 bytes, giving 26, so the body has to stay under 248 bytes
        // for this encoding to hold.
        QByteArray answer = QByteArray("\x04\x01", 2) + char(0) + char(8 + body.size()) +
                            QByteArray("\x00\x00\x01\x00", 4) + body;
        ::send(client, answer.constData(), size_t(answer.size()), MSG_NOSIGNAL);
        // Only the first byte of the next packet is kept: its type, which the class comment maps
        // to a clear login, an encrypted session or nothing.
        const QByteArray next = packet(client);
        nextPacket = next.isEmpty() ? -1 : quint8(next.at(0));
        ::close(client);
    }

    // Sent as the last byte of the answer body: 1 for a server with encryption, 2 for one without.
    quint8 m_answer;
    int m_listener = -1;
    quint16 m_port = 0;
    std::thread m_thread;
};

// encryptionOnTheWire checks for this exact text in the error box, so it must match the wording
// the connection code emits.
const QString kEncryptionHint =
    QStringLiteral("Si el servidor no admite conexiones cifradas, o su certificado no es de la CA "
                   "de CIFRADOCA=, la conexión se rechaza: vea CIFRADO= y CIFRADOCA= en "
                   "config.ini.");

} // namespace

class TestConnection : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before any test. The first path that loads wins, and its handle is never closed,
    // so the driver stays mapped. If no path loads, the tests run anyway.
    void initTestCase()
    {
        // unixODBC loads the FreeTDS driver for each connection and unloads it
        // when that fails; loaded and unloaded many times, its thread-local
        // data leaves LeakSanitizer a stale block that crashes its check at
        // exit. Held loaded here, the driver stays for the whole run.
        for (const char *driver :
             {"/usr/lib/x86_64-linux-gnu/odbc/libtdsodbc.so",
              "/usr/lib/aarch64-linux-gnu/odbc/libtdsodbc.so", "libtdsodbc.so"}) {
            // RTLD_GLOBAL makes the library's symbols visible to the copy that unixODBC later
            // loads by itself.
            if (::dlopen(driver, RTLD_NOW | RTLD_GLOBAL))
                break;
        }
    }

    // The rows show that only ".F." gives a SQL login string, with the password copied as written,
    // semicolon included. Both ".T." and ".t." give a trusted connection. ".f.", any other text
    // and an empty value give an empty string.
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
        // Every row ends in Encryption=require, because CIFRADO is left empty here.
        const QString tail = "TDS_Version=7.4;ClientCharset=UTF-8;Encryption=require;";
        QTest::newRow("local")
            << "(local)"
            << ".F."
            << "pw"
            << "DRIVER={FreeTDS};SERVER=localhost;DATABASE=Nomina;UID=sa;PWD=pw;" + tail;
        // "(local)" becomes localhost, and the instance name after the backslash is kept.
        QTest::newRow("local instance")
            << "(local)\\SQLEXPRESS"
            << ".F."
            << "pw"
            << "DRIVER={FreeTDS};SERVER=localhost\\SQLEXPRESS;DATABASE=Nomina;UID=sa;PWD=pw;" +
                   tail;
        // A comma-separated port is split out into its own PORT= key.
        QTest::newRow("host and port")
            << "srv-nomina,1533"
            << ".F."
            << "pw"
            << "DRIVER={FreeTDS};SERVER=srv-nomina;PORT=1533;DATABASE=Nomina;UID=sa;PWD=pw;" + tail;
        // The "tcp:" prefix is dropped before the host and port are split.
        QTest::newRow("tcp prefix")
            << "tcp:10.0.0.5,1433"
            << ".F."
            << "pw"
            << "DRIVER={FreeTDS};SERVER=10.0.0.5;PORT=1433;DATABASE=Nomina;UID=sa;PWD=pw;" + tail;
        // A password holding ';' or '}' is wrapped in braces so ODBC reads it as one value.
        QTest::newRow("password quoted for odbc")
            << "srv"
            << ".F."
            << "a;b}c"
            << "DRIVER={FreeTDS};SERVER=srv;DATABASE=Nomina;UID=sa;PWD={a;b}c};" + tail;
        // With AUTOWIN .T., UID and PWD are left out, so the password given here never appears.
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
        // The ODBC form is derived from the connection string, with the user and password passed
        // separately.
        QCOMPARE(odbcConnectionString(c.connectionString(), c.cUsuario, c.cPassword), expected);
        // The masked string must not show the password. The trusted row is exempt, because its
        // password never reaches the string.
        QVERIFY(!maskedOdbcConnectionString(expected).contains(password) || autowin == ".T.");
    }

    // What the encryption settings of config.ini make of the ODBC connection.
    void odbcEncryption_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("cifrado");   // CONFIG/CIFRADO
        QTest::addColumn<QString>("cifradoCA"); // CONFIG/CIFRADOCA
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("conf"); // our freetds.conf; %1 the working folder

        const QString head = "DRIVER={FreeTDS};SERVER=srv;DATABASE=Nomina;UID=sa;PWD=pw;"
                             "TDS_Version=7.4;ClientCharset=UTF-8;";
        // An empty CIFRADO keeps encryption required.
        QTest::newRow("encrypted unless said otherwise") << "srv"
                                                         << ""
                                                         << "" << head + "Encryption=require;"
                                                         << "";
        QTest::newRow(".T.") << "srv"
                             << ".T."
                             << "" << head + "Encryption=require;"
                             << "";
        QTest::newRow(".F. allows a server without encryption")
            << "srv"
            << ".F."
            << "" << head + "Encryption=request;"
            << "";
        // Surrounding spaces are trimmed and case is ignored, so " .f. " relaxes encryption like
        // ".F.".
        QTest::newRow(".f. too") << "srv"
                                 << " .f. "
                                 << "" << head + "Encryption=request;"
                                 << "";
        // Any text other than a .F. form leaves encryption required.
        QTest::newRow("any other text keeps it") << "srv"
                                                 << "no"
                                                 << "" << head + "Encryption=require;"
                                                 << "";
        // With a CA file the string names a generated freetds.conf entry (SERVERNAME) instead of
        // SERVER. The relative CA path is resolved against the working folder, which is the %1 in
        // the expected conf.
        QTest::newRow("a CA file: the server in our freetds.conf")
            << "srv\\NOMINAS"
            << ""
            << "ca/sql.pem"
            << "DRIVER={FreeTDS};SERVERNAME=quelvaro;DATABASE=Nomina;UID=sa;PWD=pw;"
               "TDS_Version=7.4;ClientCharset=UTF-8;Encryption=require;"
            << "[quelvaro]\n\thost = srv\n\tinstance = NOMINAS\n\ttds version = 7.4\n"
               "\tencryption = require\n\tca file = %1/ca/sql.pem\n";
        // An absolute CA path is written unchanged. "(local)" becomes localhost and the port gets
        // its own line, while encryption follows CIFRADO.
        QTest::newRow("a CA file, a port, encryption allowed off")
            << "(local),1533"
            << ".F."
            << "/etc/ssl/certs/ca-certificates.crt"
            << "DRIVER={FreeTDS};SERVERNAME=quelvaro;DATABASE=Nomina;UID=sa;PWD=pw;"
               "TDS_Version=7.4;ClientCharset=UTF-8;Encryption=request;"
            << "[quelvaro]\n\thost = localhost\n\tport = 1533\n\ttds version = 7.4\n"
               "\tencryption = request\n\tca file = /etc/ssl/certs/ca-certificates.crt\n";
    }
    void odbcEncryption()
    {
        QFETCH(QString, server);
        QFETCH(QString, cifrado);
        QFETCH(QString, cifradoCA);
        QFETCH(QString, expected);
        QFETCH(QString, conf);
        QTemporaryDir dir;
        // archivoCA() resolves relative names against this folder, and the same path replaces %1
        // in the expected conf.
        Paths::setWorkDir(dir.path());
        mdlConexion c;
        c.cServidor = server;
        c.cBaseDeDatos = "Nomina";
        c.cUsuario = "sa";
        c.cPassword = "pw";
        c.lAutowin = ".F.";
        c.cCifrado = cifrado;
        c.cCifradoCA = cifradoCA;
        SqlServerEncryption encryption;
        // The encryption settings come from mdlConexion's helpers, so these rows also test how
        // cifradoExigido and archivoCA read CIFRADO and CIFRADOCA.
        encryption.required = c.cifradoExigido();
        encryption.caFile = c.archivoCA();
        const OdbcConnection odbc =
            odbcConnection(c.connectionString(), c.cUsuario, c.cPassword, "FreeTDS", encryption);
        QCOMPARE(odbc.connectionString, expected);
        // Rows without a CA file expect an empty conf, meaning no freetds.conf is generated.
        QCOMPARE(odbc.freetdsConf, conf.contains("%1") ? conf.arg(dir.path()) : conf);
    }

    // What reaches the wire: the client's encryption request and whether its
    // login would go out in clear, against a server with or without encryption.
    void encryptionOnTheWire_data()
    {
        QTest::addColumn<QString>("cifrado");
        QTest::addColumn<QString>("cifradoCA");
        QTest::addColumn<int>("serverEncryption"); // 1 offered, 2 not supported
        QTest::addColumn<int>("clientEncryption"); // 1 required, 0 wanted if offered
        QTest::addColumn<int>("nextPacket");

        // -1 as the next packet means the client closed the connection after the server's answer,
        // without sending its login.
        QTest::newRow("required, a server without it: no login is sent") << ""
                                                                         << "" << 2 << 1 << -1;
        QTest::newRow("required, a server with it: an encrypted session") << ""
                                                                          << "" << 1 << 1 << 0x12;
        QTest::newRow("allowed off, a server without it: the login in clear")
            << ".F."
            << "" << 2 << 0 << 0x10;
        QTest::newRow("allowed off, a server with it: an encrypted session")
            << ".F."
            << "" << 1 << 0 << 0x12;
        QTest::newRow("a CA file: an encrypted session")
            << ""
            << "/etc/ssl/certs/ca-certificates.crt" << 1 << 1 << 0x12;
        // ca-falso.pem is written by the test itself, in the working folder, with text that is not
        // a certificate.
        QTest::newRow("a CA file that holds no certificate: nothing more is sent")
            << ""
            << "ca-falso.pem" << 1 << 1 << -1;
    }
    void encryptionOnTheWire()
    {
        QFETCH(QString, cifrado);
        QFETCH(QString, cifradoCA);
        QFETCH(int, serverEncryption);
        QFETCH(int, clientEncryption);
        QFETCH(int, nextPacket);
        // Rows naming an absolute system bundle are skipped on machines that lack it, rather than
        // failing on a missing file.
        if (cifradoCA.startsWith('/') && !QFile::exists(cifradoCA))
            QSKIP("no system CA bundle");
        QTemporaryDir dir;
        Paths::setWorkDir(dir.path());
        QFile notACertificate(dir.filePath("ca-falso.pem"));
        QVERIFY(notACertificate.open(QIODevice::WriteOnly));
        notACertificate.write("esto no es un certificado\n");
        notACertificate.close();
        // Saved so that the last check can prove Conecta leaves FREETDSCONF as it found it, even
        // when it generates its own conf.
        const QByteArray confBefore = qgetenv("FREETDSCONF");

        // The server answers with the row's encryption value and records the client's request and
        // its next packet.
        PreloginServer server{quint8(serverEncryption)};
        QVERIFY(server.port() != 0);
        // The reset comes before the recorder is created, so the recorder counts only this
        // connection's boxes.
        AppData::reset();
        ScopedMessageRecorder recorder;
        mdlConexion c;
        c.cServidor = QStringLiteral("127.0.0.1,%1").arg(server.port());
        c.cBaseDeDatos = "Nomina";
        c.cUsuario = "sa";
        c.cPassword = "secreto-no-visible";
        c.lAutowin = ".F.";
        c.cCifrado = cifrado;
        c.cCifradoCA = cifradoCA;
        auto source = c.Conecta();
        // The join happens before the server's fields are read; Conecta has already given up by
        // this point.
        server.wait();
        QCOMPARE(server.clientEncryption, clientEncryption);
        QCOMPARE(server.nextPacket, nextPacket);
        // The connection fails (the server goes no further) cleanly, in one box.
        QVERIFY(!source->lConnected());
        // Exactly one box is expected: repeated or nested error reports would raise this count.
        QCOMPARE(recorder.count(), 1);
        QCOMPARE(recorder.last().title, QStringLiteral("Xailer: DataControls error"));
        QVERIFY(!recorder.last().text.contains("secreto-no-visible"));
        // Where encryption is asked for, the box says it may be the cause.
        QCOMPARE(recorder.last().text.contains(kEncryptionHint),
                 cifrado.isEmpty() || !cifradoCA.isEmpty());
        // The connection code must restore the environment variable whether the connection failed
        // or not.
        QCOMPARE(qgetenv("FREETDSCONF"), confBefore);
    }

    // A CA file that cannot be used is said before the server is contacted.
    void unusableCaFile_data()
    {
        QTest::addColumn<QString>("cifradoCA");
        QTest::addColumn<QString>("message"); // %1 the file as shown
        // A relative name is resolved against the working folder before it is shown in the
        // message, as the check at %1 expects.
        QTest::newRow("missing") << "no-existe.pem"
                                 << "No se puede leer el archivo de certificados de la CA %1 "
                                    "(CIFRADOCA= de config.ini).";
        // "." names a folder, which exists but cannot be read as a certificate file.
        QTest::newRow("a folder") << "."
                                  << "No se puede leer el archivo de certificados de la CA %1 "
                                     "(CIFRADOCA= de config.ini).";
        // The file with a ';' in its name exists in the folder, so this row fails on the name
        // alone, not on a missing file.
        QTest::newRow("a name freetds.conf cannot hold")
            << "ca;1.pem"
            << "El archivo de certificados de la CA (%1) no se puede usar con ese nombre: no "
               "puede llevar ';', '#', saltos de línea ni blancos al principio o al final.";
    }
    void unusableCaFile()
    {
        QFETCH(QString, cifradoCA);
        QFETCH(QString, message);
        QTemporaryDir dir;
        Paths::setWorkDir(dir.path());
        // Created empty only so that the "ca;1.pem" row finds a real file.
        QFile semicolon(dir.filePath("ca;1.pem"));
        QVERIFY(semicolon.open(QIODevice::WriteOnly));
        semicolon.close();
        // The server only provides a listening port; Conecta is expected never to reach it.
        PreloginServer server(2);
        AppData::reset();
        ScopedMessageRecorder recorder;
        mdlConexion c;
        c.cServidor = QStringLiteral("127.0.0.1,%1").arg(server.port());
        c.cUsuario = "sa";
        c.lAutowin = ".F.";
        c.cCifradoCA = cifradoCA;
        auto source = c.Conecta();
        QVERIFY(!source->lConnected());
        QCOMPARE(recorder.count(), 1);
        QVERIFY2(
            recorder.last().text.contains(message.arg(QDir::toNativeSeparators(c.archivoCA()))),
            qPrintable(recorder.last().text));
        // Nobody called: the server gives up waiting only if it was not; wake it.
        const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(server.port());
        // connect succeeds through the listen backlog even before accept runs. serve() then reads
        // an empty pre-login and finishes.
        QCOMPARE(::connect(probe, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
        ::close(probe);
        server.wait();
        // Still -1, which proves Conecta sent no pre-login at all before reporting the CA file.
        QCOMPARE(server.clientEncryption, -1);
    }

    // Nothing listens on port 1: the open fails at once with the driver's
    // words in the error box, and the program goes on.
    void unreachableServerFailsCleanly()
    {
        AppData::reset();
        ScopedMessageRecorder recorder;
        mdlConexion c;
        // Port 1 on loopback normally has no listener, so the connection is refused at once
        // instead of timing out.
        c.cServidor = "127.0.0.1,1";
        c.cBaseDeDatos = "Nomina";
        c.cUsuario = "sa";
        c.cPassword = "secreto-no-visible";
        c.lAutowin = ".F.";
        auto source = c.Conecta();
        // Conecta still returns a data source after the failure, so callers can use it without
        // checking for null.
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
        // Execute on an unconnected source returns false and raises exactly one box with the fixed
        // "Connection closed" text.
        QVERIFY(!source->Execute(QStringLiteral("exec algo")));
        QCOMPARE(recorder.count(), 1);
        QCOMPARE(recorder.last().text,
                 QStringLiteral("ADODB:Connection\n\nConnection closed [# 0]\n\n"
                                "Rutina: TAdoDataSource:Execute"));
        // An empty text returns false and says nothing.
        recorder.clear();
        // An empty statement is refused before the connection state is even reported.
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
        // A query on the failed source yields no rows and marks itself failed; it does not crash.
        TSQLQuery q(source, QStringLiteral("select 1"));
        q.Create();
        QCOMPARE(q.RecCount(), 0);
        QVERIFY(q.failed());
    }

    // The trace is a diagnostic: a file that cannot be written is reported,
    // naming it, and the connection works on without it.
    void traceFileThatCannotBeWritten_data()
    {
        QTest::addColumn<QString>("trace"); // relative to a fresh folder, or absolute
        QTest::addColumn<bool>("written");
        QTest::newRow("writable") << "traza.sql" << true;
        QTest::newRow("in a folder that does not exist") << "no-existe/traza.sql" << false;
        QTest::newRow("a folder") << "carpeta" << false;
        QTest::newRow("under a file") << "archivo/traza.sql" << false;
        // An existing file that nobody may write, root included: the kernel's
        // read-only files refuse writing whatever the permissions of the caller.
        QTest::newRow("read-only") << "/sys/kernel/notes" << false;
    }
    void traceFileThatCannotBeWritten()
    {
        QFETCH(QString, trace);
        QFETCH(bool, written);
        QTemporaryDir dir;
        // The folder and the plain file give the "a folder" and "under a file" rows real objects
        // to collide with.
        QVERIFY(QDir(dir.path()).mkdir("carpeta"));
        QFile plain(dir.filePath("archivo"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();

        AppData::reset();
        ScopedMessageRecorder recorder;
        mdlConexion c;
        c.cDemo = DemoFixture::copyInto(dir.path());
        c.cTraza = QDir(dir.path()).filePath(trace); // an absolute path stays as it is
        auto source = c.Conecta();
        // The fixture connection succeeds whatever happens to the trace file.
        QVERIFY(source->lConnected());
        // A trace that cannot be opened is reported once, at connection time.
        QCOMPARE(recorder.count(), written ? 0 : 1);
        if (!written) {
            QCOMPARE(recorder.last().kind, MsgKind::Alert);
            QVERIFY2(recorder.last().text.startsWith(
                         QStringLiteral("No se puede escribir la traza SQL en %1 (")
                             .arg(QDir::toNativeSeparators(c.cTraza))),
                     qPrintable(recorder.last().text));
            QVERIFY(recorder.last().text.endsWith(QStringLiteral("La conexión sigue sin traza.")));
        }
        // Statements run, and nothing more is said.
        TSQLQuery q(source, QStringLiteral("select count(*) from empresas"));
        q.Create();
        QCOMPARE(q.RecCount(), 1);
        QVERIFY(source->Execute(QStringLiteral("delete from tmpAccesoQuelvaro")));
        // Statements run after the failure raise no further boxes: the broken trace is reported
        // only once.
        QCOMPARE(recorder.count(), written ? 0 : 1);
        QFile file(c.cTraza);
        const QByteArray traced = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        QCOMPARE(traced.contains("select count(*) from empresas"), written);
        // traceFile() is empty when the trace was dropped, and otherwise it names the file in use.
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
        // Removing the folder mid-session makes the next trace write fail.
        QVERIFY(QDir(dir.filePath("trazas")).removeRecursively());
        QVERIFY(source->Execute(QStringLiteral("delete from tmpAccesoQuelvaro")));
        QVERIFY(source->Execute(QStringLiteral("delete from tmpAccesoQuelvaro")));
        // Two statements ran after the loss, but only the first failure raised a box.
        QCOMPARE(recorder.count(), 1);
        QVERIFY2(recorder.last().text.startsWith(
                     QStringLiteral("No se pudo escribir la traza SQL en %1 (")
                         .arg(QDir::toNativeSeparators(c.cTraza))),
                 qPrintable(recorder.last().text));
        // Once the write fails, the trace is dropped for the rest of the session.
        QCOMPARE(source->traceFile(), QString());
    }

    void settingsLoadFromConfigIni()
    {
        QTemporaryDir dir;
        // The current folder is saved here and restored at the end, so later tests do not run
        // inside the removed temporary folder.
        const QString previous = QDir::currentPath();
        Paths::setWorkDir(dir.path());
        // A mixed-case file name, a lowercase section, mixed-case keys and CRLF line ends are all
        // read, as the checks below show.
        QFile f(dir.filePath("Config.INI"));
        f.open(QIODevice::WriteOnly);
        f.write("[config]\r\nserver=127.0.0.1,1\r\nBd=Nomina\r\nID=sa\r\nPWD=x\r\nAutoWin=.f.\r\n");
        f.close();
        AppData::reset();
        ScopedMessageRecorder recorder;
        // cargaConexion fills the global application data: the connection settings, the database
        // name and a data source.
        mdlConexion::cargaConexion();
        QVERIFY(appData().oConexion);
        QCOMPARE(appData().oConexion->cServidor, QStringLiteral("127.0.0.1,1"));
        QCOMPARE(appData().cDataBase, QStringLiteral("Nomina"));
        // The AUTOWIN value is kept as written, not normalised.
        QCOMPARE(appData().oConexion->lAutowin, QStringLiteral(".f."));
        QVERIFY(appData().oAdo);
        // Matches the connectionStrings row for ".f.": no connection string is built.
        QCOMPARE(appData().oAdo->cConnect, QString()); // ".f." gives no connection string
        QDir::setCurrent(previous);
    }
};

// The tests run without widgets; the recorder captures message boxes instead of showing them.
QTEST_GUILESS_MAIN(TestConnection)
#include "tst_connection.moc"
