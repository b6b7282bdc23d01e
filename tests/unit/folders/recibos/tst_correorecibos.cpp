// Mailing payroll receipts through a real SMTP server (aiosmtpd on 127.0.0.1)
// from the demo database: valid, empty and missing addresses, the body's
// placeholders, the attached PDF, settings missing, a server that refuses the
// connection, the results file and a run cancelled half-way; the mark
// "enviado" each accepted mail leaves in the database, and a second run that
// mails only the receipts without it, also those without a CFDI (our own
// record); the lock of a list's mailing; line breaks in the values; the
// receipts' files private and gone once mailed; a password column that does
// not exist; a receipt whose query fails.

#include "support/SmtpTestServer.h"
#include "support/TestSession.h"

#include "core/AppData.h"
#include "core/Messages.h"
#include "folders/recibos/CorreoRecibos.h"
#include "folders/recibos/PdfProtegido.h"
#include "folders/recibos/RegistroEnvios.h"
#include "gateway/mdlNomina.h"
#include "output/mail/FormatoMail.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

namespace {

// Body template used as the mail format: initTestCase writes it, sinFormato removes and rewrites
// it, enviaTodos checks the lines it yields in each body, and placeholders() adds an unknown
// <Otro> and a repeated <NombreEmpresa> to it.
const QString kPlantilla = QStringLiteral(
    "Empresa <NombreEmpresa>\nDel <PeriodoInicial> al <PeriodoFinal> (<TipoNomina>)\n"
    "<AutorMail>, <PuestoAutor>\n");

// Returns the whole file as UTF-8, or an empty string when it cannot be opened, so a missing
// results or receipt file makes the checks on it fail instead of stopping the test.
QString leer(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

class TestCorreoRecibos : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestSession> m_session;
    // Loaded once for 2024, payroll type "04 Quincenal", period 1, with at least four rows; tests
    // work on copies made by conCorreos and leave it as loaded.
    Recibos::Listado m_listado;

    bool configura(int port, const QString &remitente = QStringLiteral("nominas@quelvaro.test"))
    {
        return appData().oNomina->updateConfiguraEmail(
            QStringLiteral("127.0.0.1"), remitente, QString::number(port), QStringLiteral("No"),
            QString(), QString(), QStringLiteral("No"), QStringLiteral("Automatically"),
            QStringLiteral("Ana Ruiz"), QStringLiteral("Nóminas"), QStringLiteral("No"),
            QStringLiteral("No"), QString());
    }

    // The mark "enviado" of row fila of l as stored: 1, 0, or null without a CFDI.
    QVariant marcaGuardada(const Recibos::Listado &l, int fila) const
    {
        // Year 2024 and tipo_nomina 4 are fixed to match the listing's filter; company, code,
        // trimmed payroll and period come from the row, so the query finds that receipt's own CFDI
        // record.
        const Row &row = l.filas.at(fila);
        return m_session->storedValue(
            QStringLiteral("SELECT enviado FROM recibos_cfdi WHERE empresa = %1 AND codigo = %2 "
                           "AND nomina = '%3' AND periodo = %4 AND ayo_operacion = 2024 AND "
                           "tipo_nomina = 4")
                .arg(row.value(Recibos::ColEmpresa).toLongLong())
                .arg(row.value(Recibos::ColCodigo).toLongLong())
                .arg(row.value(Recibos::ColNomina).toString().trimmed())
                .arg(row.value(Recibos::ColPeriodo).toLongLong()));
    }

    // No receipt of the filter marked as sent, in the database or in our record.
    void sinMarcas() const
    {
        // Both stores are cleared because the pending-only runs read both: the record file, which
        // sinCfdi shows keeping receipts without a CFDI, and the enviado column of the rest.
        QFile::remove(Recibos::RegistroEnvios::archivo());
        m_session->stored(
            QStringLiteral("UPDATE recibos_cfdi SET enviado = 0 WHERE "
                           "ayo_operacion = 2024 AND tipo_nomina = 4 AND periodo = 1"));
    }

    // Server messages accumulate over a test, so this list grows from run to run; segundaVuelta
    // compares it first with primera, then with primera plus segunda.
    static QStringList destinatarios(const QList<QJsonObject> &mails)
    {
        QStringList to;
        for (const QJsonObject &m : mails)
            to << m.value(QStringLiteral("to")).toString();
        return to;
    }

    // The first receipts with the addresses given: a text, "" (empty) or
    // "<null>" (missing).
    Recibos::Listado conCorreos(const QStringList &correos) const
    {
        Recibos::Listado l = m_listado;
        l.filas = l.filas.mid(0, correos.size());
        for (int i = 0; i < correos.size(); ++i)
            l.filas[i][Recibos::ColMail] =
                correos.at(i) == QLatin1String("<null>") ? QVariant() : QVariant(correos.at(i));
        return l;
    }

private slots:
    // The whole class is skipped without pdftotext, which protegido() needs to read the mailed
    // PDF. The header name set here is what <NombreEmpresa> becomes in every body.
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("poppler-utils is not installed");
        m_session = std::make_unique<TestSession>();
        QVERIFY(m_session->connected());
        m_session->installTemplates({"ReciboQuelvaro.fr3", "ReciboQuelvaroFDO.fr3"});
        QVERIFY(m_session->choose(4471, {1, 2, 3}));
        appData().oEncabezadoNombre = QStringLiteral("Quelvaro Demo SA");
        ParametrosRecibos p;
        p.ayo = QStringLiteral("2024");
        p.tipoNomina = QStringLiteral("04 Quincenal");
        p.periodoDe = p.periodoA = QStringLiteral("1");
        m_listado = Recibos::cargarListado(p);
        QVERIFY(m_listado.filas.size() >= 4);
        QVERIFY(FormatoMail::write(kPlantilla));
    }
    void cleanupTestCase() { m_session.reset(); }
    // Each test starts without a results file, so leer() sees only what its own run wrote.
    void init() { QFile::remove(Recibos::archivoResultados()); }

    // Expects every known placeholder replaced, a repeated one each time, the dates taken from the
    // row's ColInicio and ColCierre, the author and position from the arguments, and the unknown
    // <Otro> left as written.
    void placeholders()
    {
        const Row &row = m_listado.filas.first();
        QCOMPARE(Recibos::textoMail(kPlantilla + QStringLiteral("<Otro> <NombreEmpresa>"),
                                    m_listado, 0, QStringLiteral("Ana"), QStringLiteral("Jefa")),
                 QStringLiteral("Empresa Quelvaro Demo SA\nDel %1 al %2 (04 Quincenal)\nAna, "
                                "Jefa\n<Otro> Quelvaro Demo SA")
                     .arg(row.value(Recibos::ColInicio).toString(),
                          row.value(Recibos::ColCierre).toString()));
    }

    void enviaTodos_data()
    {
        QTest::addColumn<QStringList>("correos");
        QTest::addColumn<QStringList>("recibidos");
        QTest::addColumn<int>("noEnviados");
        QTest::newRow("all valid") << QStringList{"a@x.test", "b@x.test", "c@x.test"}
                                   << QStringList{"a@x.test", "b@x.test", "c@x.test"} << 0;
        QTest::newRow("empty, missing and NIL")
            << QStringList{"", "b@x.test", "<null>", "NIL"} << QStringList{"b@x.test"} << 3;
        QTest::newRow("none valid") << QStringList{"", "<null>"} << QStringList() << 2;
    }
    // The progress callback is called once per row, as vistos shows, and always returns true here
    // because total equals the row count, so the run is never cancelled; the summary, Entregas,
    // the server and the results file must then agree on who was mailed.
    void enviaTodos()
    {
        QFETCH(QStringList, correos);
        QFETCH(QStringList, recibidos);
        QFETCH(int, noEnviados);
        MailTest::Server server;
        QVERIFY2(server.start({}, {}), qPrintable(server.error()));
        QVERIFY(configura(server.port()));
        const Recibos::Listado l = conCorreos(correos);
        // A stale file of the first receipt's name must not be what is mailed.
        const QString primero = *Recibos::archivoRecibo(l, 0);
        {
            QFile stale(primero);
            QVERIFY(stale.open(QIODevice::WriteOnly));
            stale.write("stale");
        }
        ScopedMessageRecorder recorder;
        Recibos::Entregas e;
        QList<int> vistos;
        const Recibos::ResumenEnvio r =
            Recibos::enviaTodos(l, e, [&](int n, int total, const QString &) {
                vistos << n;
                return total == int(l.filas.size());
            });
        const int total = int(l.filas.size());
        QCOMPARE(vistos.size(), total);
        QCOMPARE(r.enviados, int(recibidos.size()));
        QCOMPARE(r.noEnviados, total - int(recibidos.size()));
        QCOMPARE(e.enviados.size(), recibidos.size());
        QCOMPARE(e.noEnviados.size(), qsizetype(noEnviados));

        // Each mail must carry the fixed subject and a body built from kPlantilla, with the header
        // name and the configured author and position.
        const QList<QJsonObject> mails = server.messages();
        QStringList to;
        for (const QJsonObject &m : mails) {
            to << m.value(QStringLiteral("to")).toString();
            QCOMPARE(m.value(QStringLiteral("subject")).toString(),
                     QStringLiteral("Recibo de Nomina"));
            QVERIFY2(m.value(QStringLiteral("body"))
                         .toString()
                         .contains(QStringLiteral("Empresa Quelvaro Demo SA")),
                     qPrintable(m.value(QStringLiteral("body")).toString()));
            QVERIFY(m.value(QStringLiteral("body"))
                        .toString()
                        .contains(QStringLiteral("Ana Ruiz, Nóminas")));
        }
        QCOMPARE(to, recibidos);
        // With an address, the first receipt is written and mailed, so its file must no longer
        // read "stale", whether it was rewritten or removed; with an empty address nothing is
        // claimed.
        if (!correos.first().isEmpty())
            QVERIFY(leer(primero) != QLatin1String("stale"));

        // Sent receipts go in the part before [NO-ENVIADOS], one "Mail:" entry per address, so a
        // received address found only after that header fails here.
        const QString resultados = leer(Recibos::archivoResultados());
        QVERIFY(resultados.startsWith(QStringLiteral("[ENVIADOS]\nLista=")));
        QVERIFY(resultados.contains(QStringLiteral("[NO-ENVIADOS]\nLista=")));
        for (const QString &c : std::as_const(recibidos))
            QVERIFY(resultados.section(QStringLiteral("[NO-ENVIADOS]"), 0, 0)
                        .contains(QStringLiteral("Mail:") + c));
        // One message sums up the run; it carries "Correos electronicos enviados." only when no
        // receipt failed, so not in the "none valid" row with 0 sent and 2 not sent.
        QCOMPARE(recorder.count(), 1);
        const QString resumen =
            QStringLiteral("Enviados: %1, no enviados: %2.").arg(r.enviados).arg(r.noEnviados);
        QVERIFY(recorder.last().text.endsWith(resumen));
        QCOMPARE(recorder.last().text.contains(QStringLiteral("Correos electronicos enviados.")),
                 r.noEnviados == 0);
    }

    // The attachment is the receipt just written, under the folder's own name.
    void adjunto()
    {
        MailTest::Server server;
        QVERIFY2(server.start({}, {}), qPrintable(server.error()));
        QVERIFY(configura(server.port()));
        const Recibos::Listado l = conCorreos({"a@x.test"});
        ScopedMessageRecorder recorder;
        Recibos::Entregas e;
        // With the server reachable, enviaUno returns true and its last message is the plain
        // confirmation.
        QVERIFY(Recibos::enviaUno(l, 0, e));
        QCOMPARE(recorder.last().text, QStringLiteral("Recibo enviado."));
        const QList<QJsonObject> mails = server.messages();
        QCOMPARE(mails.size(), 1);
        const QJsonArray adjuntos = mails.first().value(QStringLiteral("attachments")).toArray();
        QCOMPARE(adjuntos.size(), 1);
        QCOMPARE(adjuntos.first().toObject().value(QStringLiteral("filename")).toString(),
                 QFileInfo(*Recibos::archivoRecibo(l, 0)).fileName());
    }

    // Nothing is reported as sent when it was not: settings missing or a
    // server that is not there.
    void noEnviado_data()
    {
        QTest::addColumn<bool>("conServidor");
        QTest::addColumn<QString>("remitente");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("settings missing") << true << "" << Recibos::mensajeSinConfiguracion();
        QTest::newRow("server down") << false << "nominas@quelvaro.test"
                                     << "";
    }
    // Each case is tried twice: enviaUno must return false with one not-sent line and no message
    // at the server, then enviaTodos must count 0 sent and 1 not sent and leave out the all-sent
    // text.
    void noEnviado()
    {
        QFETCH(bool, conServidor);
        QFETCH(QString, remitente);
        QFETCH(QString, motivo);
        MailTest::Server server;
        if (conServidor)
            QVERIFY2(server.start({}, {}), qPrintable(server.error()));
        // MailTest::closedPort() is used when no server was started, so the connection is refused.
        QVERIFY(configura(conServidor ? server.port() : MailTest::closedPort(), remitente));
        const Recibos::Listado l = conCorreos({"a@x.test"});
        ScopedMessageRecorder recorder;
        Recibos::Entregas e;
        QVERIFY(!Recibos::enviaUno(l, 0, e));
        QVERIFY(e.enviados.isEmpty());
        QCOMPARE(e.noEnviados.size(), 1);
        QVERIFY(!recorder.last().text.contains(QStringLiteral("Recibo enviado.")));
        if (!motivo.isEmpty())
            QVERIFY(e.noEnviados.first().contains(QStringLiteral(" Motivo:") + motivo));
        QCOMPARE(server.messages().size(), 0);

        const Recibos::ResumenEnvio r = Recibos::enviaTodos(l, e);
        QCOMPARE(r.enviados, 0);
        QCOMPARE(r.noEnviados, 1);
        QVERIFY(!recorder.last().text.contains(QStringLiteral("Correos electronicos enviados.")));
    }

    // A receipt whose PDF cannot be written is not mailed, and no earlier file
    // of its name is left to be taken for it.
    void sinPdf()
    {
        MailTest::Server server;
        QVERIFY2(server.start({}, {}), qPrintable(server.error()));
        QVERIFY(configura(server.port()));
        Recibos::Listado l = conCorreos({"a@x.test"});
        l.filas.first()[Recibos::ColCodigo] = 999999; // no lines in the database
        // archivoRecibo still gives a path for code 999999, and a stale file is put there before
        // the send.
        const QString pdf = *Recibos::archivoRecibo(l, 0);
        {
            QFile stale(pdf);
            QVERIFY(stale.open(QIODevice::WriteOnly));
            stale.write("stale");
        }
        ScopedMessageRecorder recorder;
        Recibos::Entregas e;
        QVERIFY(!Recibos::enviaUno(l, 0, e));
        QCOMPARE(server.messages().size(), 0);
        QVERIFY(!QFileInfo::exists(pdf));
        QCOMPARE(e.noEnviados.size(), 1);
        QVERIFY(e.enviados.isEmpty());
    }

    // Cancelled before the second message: one mail went, and the results file
    // says so and no more.
    void cancelado()
    {
        MailTest::Server server;
        QVERIFY2(server.start({}, {}), qPrintable(server.error()));
        QVERIFY(configura(server.port()));
        const Recibos::Listado l = conCorreos({"a@x.test", "b@x.test", "c@x.test"});
        ScopedMessageRecorder recorder;
        Recibos::Entregas e;
        const Recibos::ResumenEnvio r =
            Recibos::enviaTodos(l, e, [](int n, int, const QString &) { return n < 2; });
        QVERIFY(r.cancelado);
        QCOMPARE(r.enviados, 1);
        QCOMPARE(server.messages().size(), 1);
        const QString resultados = leer(Recibos::archivoResultados());
        QVERIFY(resultados.contains(QStringLiteral("Mail:a@x.test")));
        QVERIFY(!resultados.contains(QStringLiteral("Mail:b@x.test")));
    }

    // A first run where one address is refused or the user stops half-way,
    // then a second run of the pending ones only: it mails exactly those the
    // first did not, and a third finds nothing left to mail.
    void segundaVuelta_data()
    {
        QTest::addColumn<QStringList>("correos");
        QTest::addColumn<int>("cancelaEn"); // the message the first run stops before; 0: none
        QTest::addColumn<QStringList>("primera");
        QTest::addColumn<QStringList>("segunda");
        QTest::newRow("address refused by the server")
            << QStringList{"a@x.test", "juan@@x.test", "c@x.test"} << 0
            << QStringList{"a@x.test", "c@x.test"} << QStringList{"b@x.test"};
        QTest::newRow("cancelled before the second")
            << QStringList{"a@x.test", "b@x.test", "c@x.test"} << 2 << QStringList{"a@x.test"}
            << QStringList{"b@x.test", "c@x.test"};
        QTest::newRow("none went") << QStringList{"a@x.test", "b@x.test"} << 1 << QStringList()
                                   << QStringList{"a@x.test", "b@x.test"};
    }
    // Starts with no marks, so every stored mark is 0. After the first pending-only run a mailed
    // row reads 1 and Enviado, any other row 0 and Pendiente. For "cancelled before the second"
    // the runs mail 1, then 2 with yaEnviados 1, then 0, and the final run of every receipt mails
    // 3 more, 6 in all.
    void segundaVuelta()
    {
        QFETCH(QStringList, correos);
        QFETCH(int, cancelaEn);
        QFETCH(QStringList, primera);
        QFETCH(QStringList, segunda);
        MailTest::Server server;
        QVERIFY2(server.start({}, {}), qPrintable(server.error()));
        QVERIFY(configura(server.port()));
        sinMarcas();
        Recibos::Listado l = conCorreos(correos);
        for (int i = 0; i < l.filas.size(); ++i)
            QCOMPARE(marcaGuardada(l, i), QVariant(qlonglong(0)));

        ScopedMessageRecorder recorder;
        Recibos::Entregas e;
        const Recibos::ResumenEnvio r1 = Recibos::enviaTodos(
            l, e, [&](int n, int, const QString &) { return cancelaEn == 0 || n < cancelaEn; },
            Recibos::Seleccion::Pendientes);
        QCOMPARE(destinatarios(server.messages()), primera);
        QCOMPARE(r1.enviados, int(primera.size()));
        QCOMPARE(r1.cancelado, cancelaEn > 0);
        QList<Recibos::MarcaEnvio> esperadas;
        for (int i = 0; i < l.filas.size(); ++i) {
            // Compares with the address as first given, so the refused "juan@@x.test" row counts
            // as not sent.
            const bool fue = primera.contains(correos.at(i));
            QCOMPARE(marcaGuardada(l, i), QVariant(qlonglong(fue ? 1 : 0)));
            esperadas << (fue ? Recibos::MarcaEnvio::Enviado : Recibos::MarcaEnvio::Pendiente);
        }
        QCOMPARE(*Recibos::marcasEnvio(l), esperadas);
        // The results file says what went, and no more.
        const QString enviados =
            leer(Recibos::archivoResultados()).section(QStringLiteral("[NO-ENVIADOS]"), 0, 0);
        QCOMPARE(enviados.count(QStringLiteral("Mail:")), primera.size());

        // The address put right; the second run mails the rest only.
        for (int i = 0; i < l.filas.size(); ++i) {
            // Only the "@@" address is changed; the others keep their text, so destinatarios still
            // matches primera plus segunda.
            if (correos.at(i).contains(QStringLiteral("@@")))
                l.filas[i][Recibos::ColMail] = QStringLiteral("b@x.test");
        }
        const Recibos::ResumenEnvio r2 =
            Recibos::enviaTodos(l, e, {}, Recibos::Seleccion::Pendientes);
        QCOMPARE(destinatarios(server.messages()), primera + segunda);
        QCOMPARE(r2.enviados, int(segunda.size()));
        QCOMPARE(r2.noEnviados, 0);
        // yaEnviados counts the rows skipped because the first run had already sent them.
        QCOMPARE(r2.yaEnviados, int(primera.size()));
        for (int i = 0; i < l.filas.size(); ++i)
            QCOMPARE(marcaGuardada(l, i), QVariant(qlonglong(1)));

        const Recibos::ResumenEnvio r3 =
            Recibos::enviaTodos(l, e, {}, Recibos::Seleccion::Pendientes);
        QCOMPARE(r3.enviados, 0);
        QCOMPARE(r3.yaEnviados, int(l.filas.size()));
        QCOMPARE(server.messages().size(), primera.size() + segunda.size());
        QCOMPARE(recorder.last().text,
                 QStringLiteral("Enviados: 0, no enviados: 0. Ya enviados antes: %1.")
                     .arg(l.filas.size()));
        // Every receipt again when all are asked for.
        Recibos::enviaTodos(l, e);
        QCOMPARE(server.messages().size(), primera.size() + segunda.size() + l.filas.size());
    }

    // A receipt without its CFDI carries no marks in the database; our own
    // record keeps it, so a pending-only run does not mail it again.
    void sinCfdi()
    {
        MailTest::Server server;
        QVERIFY2(server.start({}, {}), qPrintable(server.error()));
        QVERIFY(configura(server.port()));
        sinMarcas();
        const Recibos::Listado l = conCorreos({"a@x.test", "b@x.test"});
        const Row &row = l.filas.at(1);
        // Deletes row 1's CFDI record for the filter, so marcaGuardada reads null and marcasEnvio
        // reports SinCfdi for it; the record is not put back afterwards.
        m_session->stored(
            QStringLiteral("DELETE FROM recibos_cfdi WHERE empresa = %1 AND codigo = %2 AND "
                           "ayo_operacion = 2024 AND tipo_nomina = 4 AND periodo = 1")
                .arg(row.value(Recibos::ColEmpresa).toLongLong())
                .arg(row.value(Recibos::ColCodigo).toLongLong()));
        QCOMPARE(marcaGuardada(l, 1), QVariant());
        QCOMPARE(*Recibos::marcasEnvio(l),
                 (QList<Recibos::MarcaEnvio>{Recibos::MarcaEnvio::Pendiente,
                                             Recibos::MarcaEnvio::SinCfdi}));
        ScopedMessageRecorder recorder;
        Recibos::Entregas e;
        // SinCfdi counts as pending, so both rows are mailed; afterwards row 1 reads Enviado from
        // the record file alone, since it has no enviado column to set.
        QCOMPARE(Recibos::enviaTodos(l, e, {}, Recibos::Seleccion::Pendientes).enviados, 2);
        QCOMPARE(*Recibos::marcasEnvio(l),
                 (QList<Recibos::MarcaEnvio>{Recibos::MarcaEnvio::Enviado,
                                             Recibos::MarcaEnvio::Enviado}));
        const Recibos::ResumenEnvio r =
            Recibos::enviaTodos(l, e, {}, Recibos::Seleccion::Pendientes);
        QCOMPARE(r.enviados, 0);
        QCOMPARE(r.yaEnviados, 2);
        // The single send is recorded too.
        sinMarcas();
        m_session->stored(
            QStringLiteral("DELETE FROM recibos_cfdi WHERE empresa = %1 AND codigo = %2 AND "
                           "ayo_operacion = 2024 AND tipo_nomina = 4 AND periodo = 1")
                .arg(row.value(Recibos::ColEmpresa).toLongLong())
                .arg(row.value(Recibos::ColCodigo).toLongLong()));
        // With the marks cleared again, enviaUno on row 1 alone must also leave it Enviado; the
        // server then holds a and b from the group run and b once more.
        QVERIFY(Recibos::enviaUno(l, 1, e));
        QCOMPARE(Recibos::marcasEnvio(l)->at(1), Recibos::MarcaEnvio::Enviado);
        QCOMPARE(destinatarios(server.messages()),
                 (QStringList{"a@x.test", "b@x.test", "b@x.test"}));
    }

    // Our record tells receipts apart by company, year, payroll type, payroll,
    // period and employee: a receipt recorded says nothing of any other.
    void registroClaves_data()
    {
        QTest::addColumn<int>("campo"); // the part of the key changed; -1: none
        QTest::newRow("the same receipt") << -1;
        QTest::newRow("another company") << 0;
        QTest::newRow("another year") << 1;
        QTest::newRow("another payroll type") << 2;
        QTest::newRow("another payroll") << 3;
        QTest::newRow("another period") << 4;
        QTest::newRow("another employee") << 5;
    }
    // Records row 0's key, then looks up a copy with one part changed by appending "9"; enviado
    // must be true only for the unchanged key. clave.tipo is "04", the leading part of "04
    // Quincenal".
    void registroClaves()
    {
        QFETCH(int, campo);
        QFile::remove(Recibos::RegistroEnvios::archivo());
        const Recibos::ClaveEnvio clave = Recibos::claveEnvio(m_listado, 0);
        QCOMPARE(clave.ayo, QStringLiteral("2024"));
        QCOMPARE(clave.tipo, QStringLiteral("04"));
        auto registro = Recibos::RegistroEnvios::abre();
        QVERIFY(registro);
        QVERIFY((*registro)->anota(clave, QStringLiteral("a@x.test")));
        Recibos::ClaveEnvio otra = clave;
        // campo indexes this array, so its order must match the data rows: 0 company, 1 year, 2
        // payroll type, 3 payroll, 4 period, 5 employee.
        QString *partes[] = {&otra.empresa, &otra.ayo,     &otra.tipo,
                             &otra.nomina,  &otra.periodo, &otra.codigo};
        if (campo >= 0)
            *partes[campo] += QStringLiteral("9");
        const Result<bool> enviado = (*registro)->enviado(otra);
        QVERIFY(enviado);
        QCOMPARE(*enviado, campo < 0);
        QFile::remove(Recibos::RegistroEnvios::archivo());
    }

    // A second group mailing of the same list stops with its message while the
    // first holds it, and sends nothing; another list is not held up.
    void bloqueo()
    {
        MailTest::Server server;
        QVERIFY2(server.start({}, {}), qPrintable(server.error()));
        QVERIFY(configura(server.port()));
        sinMarcas();
        const Recibos::Listado l = conCorreos({"a@x.test", "b@x.test"});
        ScopedMessageRecorder recorder;
        Recibos::Entregas e;
        {
            // toma gives a held lock while primero is in scope; both selections must then end at
            // once with mensajeEnvioEnCurso and count nothing, while a listing with another
            // periodoA in its filter gets a lock of its own.
            const auto primero = Recibos::BloqueoEnvio::toma(l);
            QVERIFY(primero);
            for (const auto seleccion :
                 {Recibos::Seleccion::Todos, Recibos::Seleccion::Pendientes}) {
                const Recibos::ResumenEnvio r = Recibos::enviaTodos(l, e, {}, seleccion);
                QCOMPARE(r.enviados + r.noEnviados, 0);
                QCOMPARE(recorder.last().text, Recibos::mensajeEnvioEnCurso());
            }
            QCOMPARE(server.messages().size(), 0);
            Recibos::Listado otra = l;
            otra.filtro.periodoA = QStringLiteral("2");
            QVERIFY(Recibos::BloqueoEnvio::toma(otra));
        }
        // With primero out of scope the lock is released, and the same list mails both rows.
        QCOMPARE(Recibos::enviaTodos(l, e).enviados, 2);
        QCOMPARE(server.messages().size(), 2);
    }

    // A line break in an employee's name or address never makes a line of its
    // own in the results file: it would read as another receipt.
    void unaLinea()
    {
        MailTest::Server server;
        QVERIFY2(server.start({}, {}), qPrintable(server.error()));
        QVERIFY(configura(server.port()));
        const Row &row = m_listado.filas.first();
        const QString donde = QStringLiteral(" WHERE empresa = %1 AND codigo = %2")
                                  .arg(row.value(Recibos::ColEmpresa).toLongLong())
                                  .arg(row.value(Recibos::ColCodigo).toLongLong());
        const QVariant nombre =
            m_session->storedValue(QStringLiteral("SELECT nombre FROM empleados") + donde);
        // CR LF and text shaped like a results line are appended to the name, the listing is
        // reloaded, and the name is restored at once, before any check, with single quotes doubled
        // for the SQL literal, so a failing check cannot leave it changed for later tests.
        m_session->stored(QStringLiteral("UPDATE empleados SET nombre = nombre || char(13, 10) || "
                                         "'Fecha:20240101 Codigo:1 Nomina:Falsa Mail:f@x.test'") +
                          donde);
        Recibos::Listado l = Recibos::cargarListado(m_listado.filtro);
        m_session->stored(
            QStringLiteral("UPDATE empleados SET nombre = '%1'")
                .arg(nombre.toString().replace(QLatin1Char('\''), QStringLiteral("''"))) +
            donde);
        QVERIFY(l.filas.first().value(Recibos::ColNombre).toString().contains(QLatin1Char('\n')));
        l.filas = l.filas.mid(0, 2);
        l.filas[0][Recibos::ColMail] = QStringLiteral("a@x.test");
        // Row 1's address starts with a line break and is not mailed, so one line lands in each
        // list.
        l.filas[1][Recibos::ColMail] = QStringLiteral("\nFecha:20240101 Codigo:2");
        ScopedMessageRecorder recorder;
        Recibos::Entregas e;
        Recibos::enviaTodos(l, e);
        QCOMPARE(e.enviados.size(), 1);
        QCOMPARE(e.noEnviados.size(), 1);
        for (const QString &linea : e.enviados + e.noEnviados) {
            QCOMPARE(linea.count(QLatin1Char('\n')), 1);
            QVERIFY(linea.endsWith(QLatin1Char('\n')));
            QVERIFY(!linea.contains(QLatin1Char('\r')));
        }
        // Exactly two lines containing "Fecha:", one per receipt, show that the text appended to
        // the name stayed on its receipt's line.
        const QStringList lineas =
            leer(Recibos::archivoResultados()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lineas.filter(QStringLiteral("Fecha:")).size(), 2);
    }

    // The receipt's PDF is readable by the user alone while it exists, and
    // gone once its message has been handed over, sent or not.
    void pdfPrivado()
    {
        MailTest::Server server;
        QVERIFY2(server.start({}, {}), qPrintable(server.error()));
        QVERIFY(configura(server.port()));
        const Recibos::Listado l = conCorreos({"a@x.test", "juan@@x.test", "c@x.test"});
        // exportaRecibo writes row 0's PDF; neither group nor others may get a read or write bit
        // on it.
        const Result<QString> escrito = Recibos::exportaRecibo(l, 0);
        QVERIFY(escrito);
        const QFileDevice::Permissions otros = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                               QFileDevice::ReadOther | QFileDevice::WriteOther;
        QCOMPARE(QFile::permissions(*escrito) & otros, QFileDevice::Permissions());
        ScopedMessageRecorder recorder;
        Recibos::Entregas e;
        QVERIFY(Recibos::enviaUno(l, 0, e));
        QVERIFY(!QFileInfo::exists(*escrito));
        // With the refused "juan@@x.test" address a full run mails 2 of 3, and a run stopped
        // before message 2 mails 1; after all of them no receipt file or ".parte" file may remain
        // in the session folder, whether sent, refused or never reached.
        QCOMPARE(Recibos::enviaTodos(l, e).enviados, 2);
        QCOMPARE(
            Recibos::enviaTodos(l, e, [](int n, int, const QString &) { return n < 2; }).enviados,
            1);
        const QStringList quedan =
            QDir(m_session->dir())
                .entryList({QStringLiteral("ReciboZUNT_*"), QStringLiteral("*.parte")});
        QCOMPARE(quedan, QStringList());
    }

    // RECIBOCLAVE naming no column of the receipt: said once, and nothing goes.
    void claveSinColumna()
    {
        MailTest::Server server;
        QVERIFY2(server.start({}, {}), qPrintable(server.error()));
        QVERIFY(configura(server.port()));
        {
            QFile ini(m_session->path(QStringLiteral("config.ini")));
            QVERIFY(ini.open(QIODevice::WriteOnly));
            ini.write("[CONFIG]\nRECIBOPROTEGIDO=.T.\nRECIBOCLAVE=color\n");
        }
        const Recibos::Listado l = conCorreos({"a@x.test", "b@x.test", "c@x.test"});
        ScopedMessageRecorder recorder;
        Recibos::Entregas e;
        const Recibos::ResumenEnvio r = Recibos::enviaTodos(l, e);
        // Opening config.ini write-only truncates it, so protection is off again for later tests
        // before any check can return early.
        QFile(m_session->path(QStringLiteral("config.ini"))).open(QIODevice::WriteOnly);
        QCOMPARE(r.enviados, 0);
        QCOMPARE(r.noEnviados, 3);
        QCOMPARE(server.messages().size(), 0);
        // A Proteccion with only columna set builds the message text the run is expected to show.
        Recibos::Proteccion p;
        p.columna = QStringLiteral("color");
        int dichos = 0;
        // The missing column must be reported once for the whole run, not once per receipt, and
        // never as a receipt's missing data.
        for (int i = 0; i < recorder.count(); ++i) {
            QVERIFY2(!recorder.entries().at(i).text.contains(QStringLiteral("falta el dato")),
                     qPrintable(recorder.entries().at(i).text));
            dichos += recorder.entries().at(i).text == Recibos::mensajeSinColumnaClave(p) ? 1 : 0;
        }
        QCOMPARE(dichos, 1);
        for (const QString &linea : std::as_const(e.noEnviados))
            QVERIFY(
                linea.contains(QStringLiteral(" Motivo:") + Recibos::mensajeSinColumnaClave(p)));
    }

    // A receipt whose query fails says so: not that it has no data.
    void consultaFallida()
    {
        MailTest::Server server;
        QVERIFY2(server.start({}, {}), qPrintable(server.error()));
        QVERIFY(configura(server.port()));
        const Recibos::Listado l = conCorreos({"a@x.test"});
        // The table is renamed so the receipt's query fails, and renamed back before any check.
        m_session->stored(QStringLiteral("ALTER TABLE conceptos RENAME TO conceptos_fuera"));
        ScopedMessageRecorder recorder;
        Recibos::Entregas e;
        const bool enviado = Recibos::enviaUno(l, 0, e);
        m_session->stored(QStringLiteral("ALTER TABLE conceptos_fuera RENAME TO conceptos"));
        QVERIFY(!enviado);
        QCOMPARE(server.messages().size(), 0);
        QCOMPARE(e.noEnviados.size(), 1);
        QVERIFY2(e.noEnviados.first().contains(QStringLiteral(" Motivo:") +
                                               Recibos::mensajeConsultaFallida()),
                 qPrintable(e.noEnviados.first()));
        // No message may say the receipt has no data, since its query failed instead.
        for (int i = 0; i < recorder.count(); ++i)
            QVERIFY(recorder.entries().at(i).text != Recibos::mensajeSinDatos());
    }

    // The mail settings' own query failing (the database busy) is said as
    // such, never as settings that are missing.
    void configuracionIlegible()
    {
        MailTest::Server server;
        QVERIFY2(server.start({}, {}), qPrintable(server.error()));
        QVERIFY(configura(server.port()));
        const Recibos::Listado l = conCorreos({"a@x.test"});
        // Renaming the settings table makes their query fail; it is put back before any check, and
        // the reason must name the failed query rather than missing settings.
        m_session->stored(QStringLiteral("ALTER TABLE configura_mail RENAME TO configura_fuera"));
        ScopedMessageRecorder recorder;
        Recibos::Entregas e;
        const bool enviado = Recibos::enviaUno(l, 0, e);
        m_session->stored(QStringLiteral("ALTER TABLE configura_fuera RENAME TO configura_mail"));
        QVERIFY(!enviado);
        QCOMPARE(server.messages().size(), 0);
        QCOMPARE(e.noEnviados.size(), 1);
        QVERIFY2(e.noEnviados.first().contains(QStringLiteral(
                     " Motivo:No se pudo leer la configuración del mail de envío: la "
                     "consulta a la base de datos falló.")),
                 qPrintable(e.noEnviados.first()));
    }

    // With protection on, the PDF mailed opens only with the employee's RFC
    // and the body says so; a password rule that gives no value mails nothing.
    void protegido_data()
    {
        QTest::addColumn<QString>("clave"); // RECIBOCLAVE; empty: not set
        QTest::addColumn<bool>("enviado");
        QTest::newRow("the RFC by default") << "" << true;
        QTest::newRow("the CURP") << "curp" << true;
        QTest::newRow("a column the receipt has not") << "color" << false;
    }
    void protegido()
    {
        QFETCH(QString, clave);
        QFETCH(bool, enviado);
        MailTest::Server server;
        QVERIFY2(server.start({}, {}), qPrintable(server.error()));
        QVERIFY(configura(server.port()));
        {
            QFile ini(m_session->path(QStringLiteral("config.ini")));
            QVERIFY(ini.open(QIODevice::WriteOnly));
            ini.write("[CONFIG]\nRECIBOPROTEGIDO=.T.\n");
            if (!clave.isEmpty())
                ini.write("RECIBOCLAVE=" + clave.toUtf8() + "\n");
        }
        const Recibos::Listado l = conCorreos({"a@x.test"});
        const Row &row = l.filas.first();
        // The expected password is read from the employees table, from the RECIBOCLAVE column or
        // rfc when that is unset, and trimmed.
        const QString password =
            m_session
                ->storedValue(QStringLiteral("SELECT %1 FROM empleados WHERE empresa = %2 AND "
                                             "codigo = %3")
                                  .arg(clave.isEmpty() ? QStringLiteral("rfc") : clave)
                                  .arg(row.value(Recibos::ColEmpresa).toLongLong())
                                  .arg(row.value(Recibos::ColCodigo).toLongLong()))
                .toString()
                .trimmed();
        ScopedMessageRecorder recorder;
        Recibos::Entregas e;
        const bool fue = Recibos::enviaUno(l, 0, e);
        QFile(m_session->path(QStringLiteral("config.ini"))).open(QIODevice::WriteOnly);
        QCOMPARE(fue, enviado);
        const QList<QJsonObject> mails = server.messages();
        QCOMPARE(mails.size(), enviado ? 1 : 0);
        // When nothing is mailed, the receipt's PDF must not be left behind.
        if (!enviado) {
            QVERIFY(!QFileInfo::exists(*Recibos::archivoRecibo(l, 0)));
            return;
        }
        QVERIFY(!password.isEmpty());
        QVERIFY(mails.first()
                    .value(QStringLiteral("body"))
                    .toString()
                    .contains(QStringLiteral("protegido con contraseña")));
        // The attachment's "data" field is base64; once decoded it is saved as adjunto.pdf for
        // pdftotext.
        const QByteArray pdf = QByteArray::fromBase64(mails.first()
                                                          .value(QStringLiteral("attachments"))
                                                          .toArray()
                                                          .first()
                                                          .toObject()
                                                          .value(QStringLiteral("data"))
                                                          .toString()
                                                          .toLatin1());
        const QString archivo = m_session->path(QStringLiteral("adjunto.pdf"));
        QFile file(archivo);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(pdf);
        file.close();
        // Runs pdftotext with the given options, writing text to standard output ("-"), waits up
        // to 60 seconds, and returns its exit code and output.
        const auto pdftotext = [&](const QStringList &opciones) {
            QProcess p;
            p.start(QStringLiteral("pdftotext"),
                    opciones + QStringList{archivo, QStringLiteral("-")});
            p.waitForFinished(60000);
            return std::pair{p.exitCode(), QString::fromUtf8(p.readAllStandardOutput())};
        };
        // Without a password, or with a wrong one, pdftotext must fail; the employee's value opens
        // the file, and the text must then hold the employee's name.
        QVERIFY(pdftotext({}).first != 0);
        QVERIFY(pdftotext({QStringLiteral("-upw"), QStringLiteral("WRONG")}).first != 0);
        const auto [codigo, texto] = pdftotext({QStringLiteral("-upw"), password});
        QCOMPARE(codigo, 0);
        QVERIFY2(texto.contains(row.value(Recibos::ColNombre).toString().trimmed()),
                 qPrintable(texto.left(400)));
    }

    void sinFormato()
    {
        // QVERIFY on the removal also requires that the format file existed. Without it the run
        // ends with mensajeSinFormato and mails nothing, and the template is written back
        // afterwards for later tests.
        QVERIFY(QFile::remove(FormatoMail::path()));
        ScopedMessageRecorder recorder;
        Recibos::Entregas e;
        Recibos::enviaTodos(conCorreos({"a@x.test"}), e);
        QCOMPARE(recorder.last().text, Recibos::mensajeSinFormato());
        QVERIFY(e.enviados.isEmpty());
        QVERIFY(FormatoMail::write(kPlantilla));
    }
};

QTEST_MAIN(TestCorreoRecibos)
#include "tst_correorecibos.moc"
