// A receipt's CFDI files on the demo database: names from the database kept
// inside XMLtmp/, the XML shown and the PDF opened through the desktop seam
// with their marks set only then, the files mailed through a real SMTP server
// (aiosmtpd on 127.0.0.1: the PDF first, then the XML, both gone from XMLtmp/
// once mailed), the PDF always written and opened as ".pdf", and the employer
// RFCs that show the CFDI buttons.

#include "support/SmtpTestServer.h"
#include "support/TestSession.h"

#include "core/AppData.h"
#include "core/Messages.h"
#include "core/Paths.h"
#include "core/Platform.h"
#include "folders/recibos/CfdiRecibos.h"
#include "gateway/mdlNomina.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace {

// A desktop shell whose open reports failure for every URL, so pdf() can see what happens when the
// written PDF cannot be shown.
class FailingShell : public Platform::Shell
{
public:
    // Returns false and keeps nothing, unlike Platform::RecordingShell, whose opened list the
    // successful rows read.
    bool open(const QUrl &) override { return false; }
};

} // namespace

class TestCfdiRecibos : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestSession> m_session;
    Recibos::Listado m_listado; // company 1, 2024, 04, period 1: 1001 first

    // Picks out of everything logged in m_session->sent the entries matching the marks filter;
    // xml() and pdf() clear sent first, so the count covers only the call under test.
    QStringList marcas() const
    {
        return m_session->sent.filter(QStringLiteral("ModificaQuelvaroMarcasRecibos"));
    }

private slots:
    // Every later test takes row 0 of the listing loaded here, for year 2024, payroll type "04
    // Quincenal" and period 1 to 1, and relies on it being employee 1001; pdf() and envia() change
    // copies of it, never m_listado itself.
    void initTestCase()
    {
        m_session = std::make_unique<TestSession>();
        QVERIFY(m_session->connected());
        QVERIFY(m_session->choose(4471, {1}));
        ParametrosRecibos p;
        p.ayo = QStringLiteral("2024");
        p.tipoNomina = QStringLiteral("04 Quincenal");
        p.periodoDe = p.periodoA = QStringLiteral("1");
        m_listado = Recibos::cargarListado(p);
        QVERIFY(!m_listado.vacio());
        QCOMPARE(m_listado.filas.first().value(Recibos::ColCodigo).toInt(), 1001);
    }
    void cleanupTestCase()
    {
        // The shell is reset before the session goes, so no shell set by a test is left installed
        // after the run.
        Platform::setShell(nullptr);
        m_session.reset();
    }

    // Each row pairs the name handed to escribeCfdi with the file name expected on disk: folders,
    // whether written with slashes or backslashes, are dropped, while an empty name, one ending in
    // "..", or one with a control character is refused.
    void nombres_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("escrito"); // empty: refused
        QTest::newRow("plain") << "A1.xml"
                               << "A1.xml";
        QTest::newRow("climbing out") << "../../etc/passwd.xml"
                                      << "passwd.xml";
        QTest::newRow("windows path") << "C:\\Temp\\F0EB.pdf"
                                      << "F0EB.pdf";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("parent folder") << "x/.."
                                       << "";
        QTest::newRow("control character") << "a\nb.xml"
                                           << "";
    }
    // For a refused name only the error text is checked; otherwise the file must sit directly in
    // carpetaCfdi, its parent equal to that folder, so "../../etc/passwd.xml" ends up as
    // passwd.xml there, and it must hold exactly the bytes given.
    void nombres()
    {
        QFETCH(QString, nombre);
        QFETCH(QString, escrito);
        const Result<QString> r = Recibos::escribeCfdi(nombre, "<cfdi/>");
        // A row with an empty expected name must fail, and any other row must succeed.
        QCOMPARE(r.ok(), !escrito.isEmpty());
        if (escrito.isEmpty()) {
            QVERIFY(r.error().message.contains(QStringLiteral("no se puede usar")));
            return;
        }
        QCOMPARE(QFileInfo(*r).absolutePath(), QFileInfo(Paths::carpetaCfdi()).absoluteFilePath());
        QCOMPARE(QFileInfo(*r).fileName(), escrito);
        QFile file(*r);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("<cfdi/>"));
    }

    // Whatever extension the database gives the PDF, it is written (and so
    // opened) as a PDF, private to the user.
    void nombrePdf_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("escrito");
        QTest::newRow("a PDF") << "F0EB.pdf"
                               << "F0EB.pdf";
        QTest::newRow("upper case") << "F0EB.PDF"
                                    << "F0EB.pdf";
        QTest::newRow("a launcher") << "factura.desktop"
                                    << "factura.pdf";
        QTest::newRow("a script") << "C:\\Temp\\run.sh"
                                  << "run.pdf";
        QTest::newRow("no extension") << "factura"
                                      << "factura.pdf";
    }
    // pdfCfdi only works out the path: the extension, whatever its case, is replaced by ".pdf", so
    // "C:\\Temp\\run.sh" gives run.pdf in the CFDI folder. The same name is then written through
    // escribeCfdi to check that neither group nor others get a read or write bit.
    void nombrePdf()
    {
        QFETCH(QString, nombre);
        QFETCH(QString, escrito);
        const Result<QString> r = Paths::pdfCfdi(nombre);
        QVERIFY(r);
        QCOMPARE(QFileInfo(*r).fileName(), escrito);
        QCOMPARE(QFileInfo(*r).absolutePath(), QFileInfo(Paths::carpetaCfdi()).absoluteFilePath());
        const Result<QString> xml = Recibos::escribeCfdi(nombre, "%PDF-");
        QVERIFY(xml);
        QCOMPARE(QFile::permissions(*xml) & (QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                             QFileDevice::ReadOther | QFileDevice::WriteOther),
                 QFileDevice::Permissions());
        // Removes the file so the folder is left as found for the later tests.
        QFile::remove(*xml);
    }

    // xmlCfdi returns the document for row 0 with no message shown, and leaves exactly one marks
    // entry, carrying 'xmlDescargado' and row 0's key as the fragment below spells it.
    void xml()
    {
        ScopedMessageRecorder recorder;
        m_session->sent.clear();
        const Result<QString> xml = Recibos::xmlCfdi(m_listado, 0);
        QVERIFY(xml.ok());
        QVERIFY(xml->contains(QStringLiteral("cfdi:Comprobante")));
        QCOMPARE(recorder.count(), 0);
        QCOMPARE(marcas().size(), 1);
        QVERIFY(marcas().first().contains(QStringLiteral("'xmlDescargado'")));
        QVERIFY(marcas().first().contains(QStringLiteral("1,1001,'ORD',1,")));
    }

    // The "descargado" mark only when the PDF was written and opened.
    void pdf_data()
    {
        QTest::addColumn<bool>("abre");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<bool>("marcado");
        QTest::newRow("opened") << true << 1001 << true;
        QTest::newRow("the desktop could not open it") << false << 1001 << false;
        QTest::newRow("no invoice") << true << 999999 << false;
    }
    // A RecordingShell keeps the URLs it is asked to open; FailingShell refuses them. With code
    // 999999 the row has no invoice, so nothing is opened or marked and the one message shown is
    // mensajeSinCfdi; a refused open also shows one message and leaves no mark.
    void pdf()
    {
        QFETCH(bool, abre);
        QFETCH(int, codigo);
        QFETCH(bool, marcado);
        Platform::RecordingShell recording;
        FailingShell failing;
        // Casting one operand to the base pointer gives the conditional a common type, since the
        // two shell classes differ.
        Platform::setShell(abre ? static_cast<Platform::Shell *>(&recording) : &failing);
        // A copy, so m_listado keeps 1001 for the other tests.
        Recibos::Listado l = m_listado;
        l.filas.first()[Recibos::ColCodigo] = codigo;
        ScopedMessageRecorder recorder;
        m_session->sent.clear();
        QCOMPARE(Recibos::abrePdfCfdi(l, 0), marcado);
        // Reset before any check: a failed QCOMPARE returns at once and would leave a pointer to a
        // destroyed local shell installed.
        Platform::setShell(nullptr);
        QCOMPARE(marcas().size(), marcado ? 1 : 0);
        if (marcado) {
            QVERIFY(marcas().first().contains(QStringLiteral("'descargado'")));
            QCOMPARE(recording.opened.size(), 1);
            const QString path = recording.opened.first().toLocalFile();
            QVERIFY(path.startsWith(QFileInfo(Paths::carpetaCfdi()).absoluteFilePath()));
            QVERIFY(path.endsWith(QStringLiteral(".pdf")));
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            // The first five bytes show the file holds the invoice's PDF content, not just a name
            // ending in ".pdf".
            QVERIFY(file.read(5) == "%PDF-");
            QCOMPARE(recorder.count(), 0);
        } else {
            QCOMPARE(recorder.count(), 1);
            // Only the missing-invoice case has a message text this test knows; the refused open
            // is checked by count alone.
            if (codigo != 1001)
                QCOMPARE(recorder.last().text, Recibos::mensajeSinCfdi());
        }
    }

    // Three sends share one Entregas, whose lists grow: the first adds one sent line, the one
    // without an address adds one not-sent line, and the one without an invoice adds a second
    // not-sent line. Only the first reaches the server, carrying two attachments.
    void envia()
    {
        MailTest::Server server;
        QVERIFY2(server.start({}, {}), qPrintable(server.error()));
        QVERIFY(appData().oNomina->updateConfiguraEmail(
            QStringLiteral("127.0.0.1"), QStringLiteral("nominas@quelvaro.test"),
            QString::number(server.port()), QStringLiteral("No"), QString(), QString(),
            QStringLiteral("No"), QStringLiteral("Automatically"), QStringLiteral("Ana Ruiz"),
            QStringLiteral("Nóminas"), QStringLiteral("No"), QStringLiteral("No"), QString()));
        Recibos::Listado l = m_listado;
        l.filas.first()[Recibos::ColMail] = QStringLiteral("a@x.test");
        ScopedMessageRecorder recorder;
        Recibos::Entregas e;
        const QStringList archivos{QStringLiteral("*.xml"), QStringLiteral("*.pdf"),
                                   QStringLiteral("*.parte")};
        // Leftover XML, PDF and ".parte" files are removed first, so the empty-folder check below
        // covers only what this send wrote.
        for (const QString &viejo : QDir(Paths::carpetaCfdi()).entryList(archivos))
            QFile::remove(QDir(Paths::carpetaCfdi()).filePath(viejo));
        QVERIFY(Recibos::enviaCfdi(l, 0, e).enviado);
        // Nothing of the employee's pay is left behind once mailed.
        QCOMPARE(QDir(Paths::carpetaCfdi()).entryList(archivos), QStringList());
        // An empty address is not mailed; e keeps its earlier sent line and gains one not-sent
        // line.
        l.filas.first()[Recibos::ColMail] = QString();
        const Recibos::Envio sinCorreo = Recibos::enviaCfdi(l, 0, e);
        QVERIFY(!sinCorreo.enviado);
        QCOMPARE(e.enviados.size(), 1);
        QCOMPARE(e.noEnviados.size(), 1);
        // A receipt without an invoice: its line ends with the message, no blank after it.
        l.filas.first()[Recibos::ColMail] = QStringLiteral("a@x.test");
        l.filas.first()[Recibos::ColCodigo] = 999999;
        QVERIFY(!Recibos::enviaCfdi(l, 0, e).enviado);
        QVERIFY2(e.noEnviados.last().endsWith(
                     QStringLiteral(" Motivo:No existe archivo CFDI para este registro.\n")),
                 qPrintable(e.noEnviados.last()));
        const QList<QJsonObject> mails = server.messages();
        QCOMPARE(mails.size(), 1);
        const QJsonArray adjuntos = mails.first().value(QStringLiteral("attachments")).toArray();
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

    // Without RFCSCFDI the default list is expected; with it, entries are split at commas, trimmed
    // and upper-cased, so " aaa010101aa1 ,BBB020202BB2" gives AAA010101AA1 and BBB020202BB2.
    void rfcs_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QStringList>("rfcs");
        QTest::newRow("not set") << QByteArray("[CONFIG]\n") << Recibos::rfcsCfdiPorOmision();
        QTest::newRow("set") << QByteArray("[CONFIG]\nRFCSCFDI= aaa010101aa1 ,BBB020202BB2\n")
                             << QStringList{"AAA010101AA1", "BBB020202BB2"};
    }
    // config.ini is truncated and rewritten with the row's text before it is read, so no earlier
    // setting carries over; the default list must hold three entries in both rows.
    void rfcs()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QStringList, rfcs);
        QFile file(Paths::configIni());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(ini);
        file.close();
        QCOMPARE(Recibos::rfcsCfdi(), rfcs);
        QCOMPARE(Recibos::rfcsCfdiPorOmision().size(), 3);
    }
};

QTEST_MAIN(TestCfdiRecibos)
#include "tst_cfdirecibos.moc"
