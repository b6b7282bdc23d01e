// The payroll receipts page, offscreen: every control with its kind, parent,
// caption, bounds and first state, the filter lists as the page opens and
// their cascade on the user's choice, the controls read into the parameters,
// the list loaded into the grid, and the print buttons reaching their
// actions with the filter the list was loaded with.

#include "support/PageInspect.h"
#include "support/SmtpTestServer.h"
#include "support/TestSession.h"

#include "app/FolderRegistry.h"
#include "core/AppData.h"
#include "core/Messages.h"
#include "folders/recibos/CfdiRecibos.h"
#include "folders/recibos/Recibos.h"
#include "folders/recibos/TFldRecibosNomina.h"
#include "folders/recibos/TMuestraXML.h"
#include "gateway/mdlNomina.h"
#include "output/mail/FormatoMail.h"
#include "output/mail/TConfiguraMail.h"
#include "output/report/ReportPresenter.h"
#include "ui/ArrayBrowse.h"
#include "ui/FormKit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>

namespace {

using Entries = QList<MessageRecorder::Entry>;

// Returns the texts of all items of a combo box, in list order, so whole lists can be compared.
QStringList items(QComboBox *combo)
{
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out.append(combo->itemText(i));
    return out;
}

} // namespace

class TestTFldRecibosNomina : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestSession> m_session;
    QTabWidget *m_tabs = nullptr;
    TFldRecibosNomina *m_page = nullptr;

    // Looks a control up by object name among all of the page's descendants and returns null when
    // none has that name and type T.
    template <typename T = QWidget> T *control(const QString &name)
    {
        return m_page->findChild<T *>(name);
    }

    // Chooses an item of a list as the user does: the change handler runs.
    void choose(const char *name, const QString &item)
    {
        // setCurrentIndex never emits activated, which Qt sends only on user interaction. The
        // signal is therefore emitted by hand, so the page's change handler runs as it would for a
        // user's choice, and QVERIFY2 names any item the list lacks.
        auto *combo = control<QComboBox>(QString::fromLatin1(name));
        QVERIFY(combo);
        const int index = combo->findText(item);
        QVERIFY2(index >= 0, qPrintable(item));
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    void click(const char *name)
    {
        // The click lands 6 pixels from the left edge at half height, so the button's click
        // handlers run as they would for a user.
        auto *button = control<QAbstractButton>(QString::fromLatin1(name));
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    }

private slots:
    void initTestCase()
    {
        // One session serves every test in this class, with the three report templates installed
        // and key 4471 chosen with companies 1, 2 and 3. Statements sent, rows marked and files
        // written carry from one test to the next, so tests clear m_session->sent or reset rows
        // before counting.
        FormKit::initResources();
        FormKit::setScale(1.0);
        m_session = std::make_unique<TestSession>();
        m_session->installTemplates(
            {"ReciboQuelvaro.fr3", "ReciboQuelvaroFDO.fr3", "listadoRecibos.fr3"});
        QVERIFY(m_session->choose(4471, {1, 2, 3}));
        // The earlier registration under "RecibosNomina" is forgotten and made again, and init
        // looks the factory up as "RECIBOSNOMINA".
        FolderRegistry::olvida(QStringLiteral("RecibosNomina"));
        registraCarpetaRecibosNomina();
    }
    void cleanupTestCase() { m_session.reset(); }

    void init()
    {
        // Each test gets a new 795×601 tab strip and a page from the registered factory. The wait
        // lets visibility and geometry settle before checks.
        m_tabs = new QTabWidget;
        m_tabs->resize(795, 601);
        const FolderRegistry::Factory factory =
            FolderRegistry::busca(QStringLiteral("RECIBOSNOMINA"));
        QVERIFY(bool(factory));
        m_page = qobject_cast<TFldRecibosNomina *>(factory());
        QVERIFY(m_page);
        m_page->New(m_tabs);
        m_tabs->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_tabs));
    }
    void cleanup()
    {
        // The page goes with the tab strip that holds it, so both pointers are cleared.
        delete m_tabs;
        m_tabs = nullptr;
        m_page = nullptr;
    }

    void tab()
    {
        QCOMPARE(m_tabs->tabText(0), QStringLiteral("Recibos de Nomina"));
        QVERIFY(m_page->lOpen());
        // Opening the page leaves an XMLtmp directory among the session's folders.
        QVERIFY(QFileInfo(m_session->path(QStringLiteral("XMLtmp"))).isDir());
    }

    void controls_data()
    {
        // Rows give the name, the kind as PageInspect reports it, the parent's object name, the
        // caption, the bounds within the parent at scale 1.0 and whether the control is enabled.
        // The checked radio is tested in firstState instead.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QRect>("bounds");
        QTest::addColumn<bool>("enabled");
        const auto row = [](const char *name, const char *kind, const char *parent,
                            const QString &caption, QRect bounds, bool enabled = true) {
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(kind)
                                << QString::fromLatin1(parent) << caption << bounds << enabled;
        };
        const char *page = "TFldRecibosNomina";
        row("oGroupBox3", "TGroupBox", page, "Recibo De", {4, 4, 222, 86});
        row("oNomina", "TRadio", "oGroupBox3", "Nómina", {12, 28, 78, 18});
        row("oAguinaldo", "TRadio", "oGroupBox3", "Aguinaldo", {12, 56, 74, 18});
        row("oAhorro", "TRadio", "oGroupBox3", "Fondo de Ahorro", {100, 28, 110, 18});
        row("oOtro", "TRadio", "oGroupBox3", "Otro", {100, 56, 90, 18});
        row("oGroupBox4", "TGroupBox", page, "Filtros", {228, 4, 522, 86});
        // Line breaks inside captions, as in "Año\r\n" and the mail setup button, are compared
        // exactly as the controls hold them.
        row("oLabel47", "TLabel", "oGroupBox4", "Año\r\n", {12, 28, 21, 29});
        row("cmbYearRecibo", "TComboBox", "oGroupBox4", "", {76, 24, 110, 22});
        row("oLabel94", "TLabel", "oGroupBox4", "Tipo Nómina", {12, 56, 59, 15});
        row("oLabel49", "TLabel", "oGroupBox4", "Periodo", {196, 28, 37, 15});
        row("cmbPeriodoRecibo", "TComboBox", "oGroupBox4", "", {237, 24, 46, 22});
        row("oLabel50", "TLabel", "oGroupBox4", "al", {285, 28, 9, 15});
        row("cmbPeriodoRecibo2", "TComboBox", "oGroupBox4", "", {300, 24, 46, 22});
        row("cmbTipoNominaRecibo", "TComboBox", "oGroupBox4", "", {76, 52, 110, 22});
        row("chkCompactado", "TCheckBox", "oGroupBox4", "Imprimir Recibo Compactado",
            {200, 54, 166, 18});
        row("btnCargaRecibos", "TBtnBmp", "oGroupBox4", "Cargar Recibos", {376, 20, 134, 53});
        row("oGroupBox1", "TGroupBox", page, "", {4, 92, 746, 354});
        row("arregloRecibos", "TArrayBrowse", "oGroupBox1", "", {4, 8, 738, 278});
        row("txtMensaje", "TRichEdit", "oGroupBox1", "", {4, 284, 738, 62});
        row("oLabel95", "TLabel", "oGroupBox1", "Progreso de Envío:", {8, 228, 92, 15});
        row("oProgreso", "TProgressBar", "oGroupBox1", "", {112, 228, 294, 14});
        row("ReciboNomina", "TGroupBox", page, "Recibo de Nómina", {168, 452, 282, 90});
        row("btnenviarRecibos", "TBtnBmp", "ReciboNomina", "Enviar Mail a Todos",
            {12, 18, 126, 30});
        row("btnEnvia1", "TBtnBmp", "ReciboNomina", "Envia Mail Seleccionado", {12, 52, 126, 30});
        row("btnImprimirRecibo", "TBtnBmp", "ReciboNomina", "Recibo  Seleccionado",
            {144, 16, 126, 30});
        row("btnListaRecibos", "TBtnBmp", "ReciboNomina", "Lista Recibos", {144, 52, 126, 30});
        row("grupoCFDI", "TGroupBox", page, "CFDI", {468, 452, 282, 90});
        row("btnDescargaPDF", "TBtnBmp", "grupoCFDI", "Descarga PDF", {0, 16, 138, 30});
        row("btnDescargaXML", "TBtnBmp", "grupoCFDI", "Descarga XML", {0, 52, 138, 30});
        row("btnEnviaCFDI", "TBtnBmp", "grupoCFDI", "Envía Archivos seleccionado por Mail",
            {144, 16, 138, 30});
        row("btnEnviaTodosXML", "TBtnBmp", "grupoCFDI", "Envía todos por Mail", {144, 52, 138, 30});
        row("btnConfiguraMail", "TBtnBmp", page, "Configura Mail\r\nde Envío", {20, 472, 126, 46});
    }
    void controls()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(QString, parent);
        QFETCH(QString, caption);
        QFETCH(QRect, bounds);
        QFETCH(bool, enabled);
        // QVERIFY2 prints the name, so a missing control is identified row by row.
        QWidget *w = control(name);
        QVERIFY2(w, qPrintable(name));
        QCOMPARE(PageInspect::kind(w), kind);
        QCOMPARE(w->parentWidget()->objectName(), parent);
        QCOMPARE(PageInspect::caption(w), caption);
        QCOMPARE(w->geometry(), bounds);
        QCOMPARE(w->isEnabled(), enabled);
    }

    // The grid's fifteen headings; the CFDI group stays hidden; "Nómina" chosen.
    void firstState()
    {
        // Headings are read from the grid's model one column at a time and compared with the list
        // Recibos gives. The grid holds no rows before anything is loaded.
        auto *grid = control<ArrayBrowse>(QStringLiteral("arregloRecibos"));
        QStringList headings;
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            headings.append(grid->model()->headerData(c, Qt::Horizontal).toString());
        QCOMPARE(headings, Recibos::encabezados());
        // isVisible is false for a hidden child even though the tab strip is shown, so the CFDI
        // group is hidden for the session's RFC.
        QVERIFY(!control(QStringLiteral("grupoCFDI"))->isVisible());
        QVERIFY(control<QRadioButton>(QStringLiteral("oNomina"))->isChecked());
        QCOMPARE(grid->rowCount(), 0);
    }

    // The lists as the page opens are the first items the actions give; a
    // year chosen by the user refills the types and both period lists.
    void cascade()
    {
        // As the page opens, its parameters equal the initial filter and its year list equals
        // Recibos::ayos().
        QCOMPARE(m_page->parametros(), Recibos::filtroInicial());
        QCOMPARE(items(control<QComboBox>(QStringLiteral("cmbYearRecibo"))), Recibos::ayos());
        // Choosing 2023 as a user would refills the payroll types with that year's list.
        choose("cmbYearRecibo", QStringLiteral("2023"));
        QCOMPARE(items(control<QComboBox>(QStringLiteral("cmbTipoNominaRecibo"))),
                 Recibos::tiposNomina(QStringLiteral("2023")));
        // Choosing a type refills both period lists with the same periods, and the check that they
        // are not empty keeps the later first() meaningful.
        choose("cmbTipoNominaRecibo", QStringLiteral("06 Especial"));
        const QStringList periodos =
            Recibos::periodos(QStringLiteral("2023"), QStringLiteral("06 Especial"));
        QVERIFY(!periodos.isEmpty());
        QCOMPARE(items(control<QComboBox>(QStringLiteral("cmbPeriodoRecibo"))), periodos);
        QCOMPARE(items(control<QComboBox>(QStringLiteral("cmbPeriodoRecibo2"))), periodos);
        click("oAhorro");
        // The compact checkbox is checked from code because parametros reads it when called, with
        // no handler involved.
        control<QCheckBox>(QStringLiteral("chkCompactado"))->setChecked(true);
        ParametrosRecibos want;
        want.clase = ParametrosRecibos::Clase::Ahorro;
        want.ayo = QStringLiteral("2023");
        want.tipoNomina = QStringLiteral("06 Especial");
        // Both ends of the range are the first period, because the type choice refilled both lists
        // and left each one on its first item.
        want.periodoDe = want.periodoA = periodos.first();
        want.compactado = true;
        QCOMPARE(m_page->parametros(), want);
    }

    // The CFDI group shows for the employers of the setting's RFCs only.
    void grupoCfdi_data()
    {
        QTest::addColumn<QString>("rfc");
        QTest::addColumn<bool>("visible");
        // The setting's first RFC with a trailing space still shows the group, while an RFC
        // outside the setting hides it.
        QTest::newRow("an RFC of the setting") << Recibos::rfcsCfdi().first() + " " << true;
        QTest::newRow("another employer") << "XAXX010101000" << false;
    }
    void grupoCfdi()
    {
        QFETCH(QString, rfc);
        QFETCH(bool, visible);
        // The RFC in appData is swapped in only while the page is built, and restored before
        // QCOMPARE so that a failure, which returns early, does not leave it changed. The
        // visibility being checked is settled when New runs.
        const std::optional<QString> antes = appData().oEncabezadoRFC;
        appData().oEncabezadoRFC = rfc;
        QTabWidget tabs;
        auto *page = qobject_cast<TFldRecibosNomina *>(
            FolderRegistry::busca(QStringLiteral("RECIBOSNOMINA"))());
        page->New(&tabs);
        tabs.show();
        appData().oEncabezadoRFC = antes;
        QCOMPARE(page->findChild<QWidget *>(QStringLiteral("grupoCFDI"))->isVisible(), visible);
    }

    void configuraMail()
    {
        // No mail setup form exists before the click. Afterwards one is a visible child of the
        // page, and it is closed so it does not stay open.
        QCOMPARE(m_page->findChild<TConfiguraMail *>(), nullptr);
        click("btnConfiguraMail");
        auto *forma = m_page->findChild<TConfiguraMail *>();
        QVERIFY(forma);
        QVERIFY(forma->isVisible());
        forma->close();
    }

    // With the body template and a real SMTP server: the selected receipt's
    // text in txtMensaje, "Envia Mail Seleccionado" mails it, "Enviar Mail a
    // Todos" moves the progress bar, "Descarga XML" shows the invoice.
    void mailAndCfdi()
    {
        MailTest::Server server;
        QVERIFY2(server.start({}, {}), qPrintable(server.error()));
        QVERIFY(appData().oNomina->updateConfiguraEmail(
            QStringLiteral("127.0.0.1"), QStringLiteral("nominas@quelvaro.test"),
            QString::number(server.port()), QStringLiteral("No"), QString(), QString(),
            QStringLiteral("No"), QStringLiteral("Automatically"), QStringLiteral("Ana Ruiz"),
            QStringLiteral("Nóminas"), QStringLiteral("No"), QStringLiteral("No"), QString()));
        // The body template uses <PeriodoInicial> and <AutorMail>. After loading, txtMensaje shows
        // it filled with the first row's start date and the configured sender name.
        QVERIFY(FormatoMail::write(QStringLiteral("Recibo del <PeriodoInicial>. <AutorMail>")));
        ScopedMessageRecorder recorder;
        choose("cmbYearRecibo", QStringLiteral("2024"));
        choose("cmbTipoNominaRecibo", QStringLiteral("04 Quincenal"));
        choose("cmbPeriodoRecibo", QStringLiteral("1"));
        choose("cmbPeriodoRecibo2", QStringLiteral("1"));
        click("btnCargaRecibos");
        // Year 2024, "04 Quincenal", periods 1 to 1 load a list whose first row is employee 1001.
        QVERIFY(!m_page->listado().vacio());
        const Row &first = m_page->listado().filas.first();
        QCOMPARE(first.value(Recibos::ColCodigo).toInt(), 1001);
        QCOMPARE(control<QTextEdit>(QStringLiteral("txtMensaje"))->toPlainText(),
                 QStringLiteral("Recibo del %1. Ana Ruiz")
                     .arg(first.value(Recibos::ColInicio).toString()));

        // The selected receipt is the first row, and exactly one message reaches the server,
        // addressed to that row's mail with spaces trimmed.
        click("btnEnvia1");
        QCOMPARE(recorder.last().text, QStringLiteral("Recibo enviado."));
        QCOMPARE(server.messages().size(), 1);
        QCOMPARE(server.messages().first().value(QStringLiteral("to")).toString(),
                 first.value(Recibos::ColMail).toString().trimmed());

        // sent is cleared so that exactly one statement naming 'xmlDescargado' is counted for the
        // XML download.
        m_session->sent.clear();
        click("btnDescargaXML");
        auto *visor = m_page->findChild<TMuestraXML *>();
        QVERIFY(visor);
        QCOMPARE(visor->windowTitle(), QStringLiteral("Muestra XML"));
        // The viewer shows the invoice text read-only.
        QVERIFY(visor->txtTexto()->toPlainText().contains(QStringLiteral("cfdi:Comprobante")));
        QVERIFY(visor->txtTexto()->isReadOnly());
        QCOMPARE(m_session->sent.filter(QStringLiteral("'xmlDescargado'")).size(), 1);
        visor->close();
        // The body template is removed at the end, so later tests, loadAndPrint among them, run
        // without it.
        QVERIFY(QFile::remove(FormatoMail::path()));
    }

    // "Enviar Mail a Todos" on a list of two receipts, one without an address:
    // one mail, the progress bar at the end, the summary and the results file.
    void mailAll()
    {
        MailTest::Server server;
        QVERIFY2(server.start({}, {}), qPrintable(server.error()));
        QVERIFY(appData().oNomina->updateConfiguraEmail(
            QStringLiteral("127.0.0.1"), QStringLiteral("nominas@quelvaro.test"),
            QString::number(server.port()), QStringLiteral("No"), QString(), QString(),
            QStringLiteral("No"), QStringLiteral("Automatically"), QStringLiteral("Ana Ruiz"),
            QStringLiteral("Nóminas"), QStringLiteral("No"), QStringLiteral("No"), QString()));
        QVERIFY(FormatoMail::write(QStringLiteral("Recibo del <PeriodoInicial>.")));
        // The results file is removed first so that its "Mail:" count covers this send only.
        QFile::remove(Recibos::archivoResultados());
        ScopedMessageRecorder recorder;
        // Class "Otro", 2024, "01 Semanal", period 5 gives two receipts, one of them without a
        // mail address.
        click("oOtro");
        choose("cmbYearRecibo", QStringLiteral("2024"));
        choose("cmbTipoNominaRecibo", QStringLiteral("01 Semanal"));
        choose("cmbPeriodoRecibo", QStringLiteral("5"));
        choose("cmbPeriodoRecibo2", QStringLiteral("5"));
        click("btnCargaRecibos");
        QCOMPARE(m_page->listado().filas.size(), 2);
        click("btnenviarRecibos");
        // One mail goes out, yet the bar's maximum and value are both 2, because each receipt
        // advances it whether it is sent or not. The results file lists both receipts with
        // "Mail:".
        QCOMPARE(server.messages().size(), 1);
        auto *progreso = control<QProgressBar>(QStringLiteral("oProgreso"));
        QCOMPARE(progreso->maximum(), 2);
        QCOMPARE(progreso->value(), 2);
        QVERIFY(recorder.last().text.startsWith(
            QStringLiteral(" Los siguientes correos electronicos no pudieron ser enviados,")));
        QVERIFY(recorder.last().text.endsWith(QStringLiteral("Enviados: 1, no enviados: 1.")));
        QFile resultados(Recibos::archivoResultados());
        QVERIFY(resultados.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(resultados.readAll()).count(QStringLiteral("Mail:")), 2);
        QVERIFY(QFile::remove(FormatoMail::path()));
    }

    // The CFDI files mailed from the page are no receipts mailed: the results
    // file of the next "Enviar Mail a Todos" lists the receipts alone.
    void cfdiApartFromReceipts()
    {
        MailTest::Server server;
        QVERIFY2(server.start({}, {}), qPrintable(server.error()));
        QVERIFY(appData().oNomina->updateConfiguraEmail(
            QStringLiteral("127.0.0.1"), QStringLiteral("nominas@quelvaro.test"),
            QString::number(server.port()), QStringLiteral("No"), QString(), QString(),
            QStringLiteral("No"), QStringLiteral("Automatically"), QStringLiteral("Ana Ruiz"),
            QStringLiteral("Nóminas"), QStringLiteral("No"), QStringLiteral("No"), QString()));
        QVERIFY(FormatoMail::write(QStringLiteral("Recibo del <PeriodoInicial>.")));
        QFile::remove(Recibos::archivoResultados());
        ScopedMessageRecorder recorder;
        choose("cmbYearRecibo", QStringLiteral("2024"));
        choose("cmbTipoNominaRecibo", QStringLiteral("04 Quincenal"));
        choose("cmbPeriodoRecibo", QStringLiteral("1"));
        choose("cmbPeriodoRecibo2", QStringLiteral("1"));
        click("btnCargaRecibos");
        QVERIFY(!m_page->listado().vacio());
        // The CFDI mail for the selected receipt is one message carrying two attachments.
        click("btnEnviaCFDI");
        QCOMPARE(server.messages().size(), 1);
        QCOMPARE(server.messages().first().value(QStringLiteral("attachments")).toArray().size(),
                 2);

        click("oOtro");
        choose("cmbYearRecibo", QStringLiteral("2024"));
        choose("cmbTipoNominaRecibo", QStringLiteral("01 Semanal"));
        choose("cmbPeriodoRecibo", QStringLiteral("5"));
        choose("cmbPeriodoRecibo2", QStringLiteral("5"));
        click("btnCargaRecibos");
        QCOMPARE(m_page->listado().filas.size(), 2);
        click("btnenviarRecibos");
        // The second list adds one more message. The results file holds only that list's two
        // receipts, so employee 1001, whose CFDI was mailed above, is absent, and the trailing
        // space keeps longer codes beginning with 1001 from matching.
        QCOMPARE(server.messages().size(), 2);
        QFile resultados(Recibos::archivoResultados());
        QVERIFY(resultados.open(QIODevice::ReadOnly));
        const QString texto = QString::fromUtf8(resultados.readAll());
        QCOMPARE(texto.count(QStringLiteral("Mail:")), 2);
        QVERIFY(!texto.contains(QStringLiteral("Codigo:1001 ")));
        QVERIFY(QFile::remove(FormatoMail::path()));
    }

    // Once a receipt is marked as sent, "Enviar Mail a Todos" asks whether to
    // mail only the pending ones: yes leaves the sent one out, no mails all.
    void mailPendingOnly()
    {
        MailTest::Server server;
        QVERIFY2(server.start({}, {}), qPrintable(server.error()));
        QVERIFY(appData().oNomina->updateConfiguraEmail(
            QStringLiteral("127.0.0.1"), QStringLiteral("nominas@quelvaro.test"),
            QString::number(server.port()), QStringLiteral("No"), QString(), QString(),
            QStringLiteral("No"), QStringLiteral("Automatically"), QStringLiteral("Ana Ruiz"),
            QStringLiteral("Nóminas"), QStringLiteral("No"), QStringLiteral("No"), QString()));
        QVERIFY(FormatoMail::write(QStringLiteral("Recibo del <PeriodoInicial>.")));
        // Earlier tests in this session already sent to these rows, so enviado is set back to 0
        // for year 2024, payroll type 1, period 5 before anything is counted.
        m_session->stored(QStringLiteral("UPDATE recibos_cfdi SET enviado = 0 WHERE ayo_operacion "
                                         "= 2024 AND tipo_nomina = 1 AND periodo = 5"));
        ScopedMessageRecorder recorder;
        click("oOtro");
        choose("cmbYearRecibo", QStringLiteral("2024"));
        choose("cmbTipoNominaRecibo", QStringLiteral("01 Semanal"));
        choose("cmbPeriodoRecibo", QStringLiteral("5"));
        choose("cmbPeriodoRecibo2", QStringLiteral("5"));
        click("btnCargaRecibos");
        QCOMPARE(m_page->listado().filas.size(), 2);
        // With nothing marked and the default answer "no", every receipt is sent. The one with an
        // address is mailed and marked as sent.
        recorder.setDefaultAnswer(false);
        click("btnenviarRecibos"); // both asked for: the one with an address is now marked
        QCOMPARE(server.messages().size(), 1);

        recorder.clear();
        // Answering yes sends only pending receipts, and the question reads mensajePendientes(1,
        // 2). No mail goes out because the one pending receipt has no address, the summary counts
        // one already sent, and the bar's maximum drops to 1.
        recorder.scriptAnswers({true});
        click("btnenviarRecibos");
        QCOMPARE(recorder.entries().first(),
                 (MessageRecorder::Entry{MsgKind::YesNo, Recibos::tituloAtencion(),
                                         TFldRecibosNomina::mensajePendientes(1, 2)}));
        QCOMPARE(server.messages().size(), 1);
        QVERIFY(recorder.last().text.endsWith(
            QStringLiteral("Enviados: 0, no enviados: 1. Ya enviados antes: 1.")));
        auto *progreso = control<QProgressBar>(QStringLiteral("oProgreso"));
        QCOMPARE(progreso->maximum(), 1);

        recorder.clear();
        // Answering no sends all receipts again, so the marked one is mailed a second time and the
        // server holds two messages.
        recorder.scriptAnswers({false});
        click("btnenviarRecibos");
        QCOMPARE(recorder.entries().first().kind, MsgKind::YesNo);
        QCOMPARE(server.messages().size(), 2);
        QVERIFY(QFile::remove(FormatoMail::path()));
    }

    // "Cargar Recibos" loads the grid with the list of the controls' filter;
    // without FormatoMail.txt the page says so once. Changing the year
    // afterwards keeps the list and its filter, and printing uses that filter.
    void loadAndPrint()
    {
        // Messages and previews are recorded. No mail template exists here because the mail tests
        // remove theirs.
        ScopedMessageRecorder recorder;
        RecordingReportPresenter presenter;
        ScopedReportPresenter scoped(&presenter);
        choose("cmbYearRecibo", QStringLiteral("2023"));
        choose("cmbTipoNominaRecibo", QStringLiteral("04 Quincenal"));
        choose("cmbPeriodoRecibo", QStringLiteral("5"));
        choose("cmbPeriodoRecibo2", QStringLiteral("6"));
        // The controls' filter is read before loading, so it can be compared with the filter the
        // list keeps.
        const ParametrosRecibos loaded = m_page->parametros();
        click("btnCargaRecibos");
        // The expected list comes straight from Recibos with the same filter. The grid must show
        // as many rows, with the first row current.
        const Recibos::Listado want = Recibos::cargarListado(loaded);
        QVERIFY(!want.vacio());
        QCOMPARE(m_page->listado().filtro, loaded);
        QCOMPARE(m_page->listado().filas.size(), want.filas.size());
        auto *grid = control<ArrayBrowse>(QStringLiteral("arregloRecibos"));
        QCOMPARE(grid->rowCount(), int(want.filas.size()));
        QCOMPARE(m_page->filaActual(), 0);
        // Exactly one message comes on loading, saying the mail body text is missing.
        QCOMPARE(recorder.entries(),
                 Entries({{MsgKind::Info, applicationTitle(),
                           "Debe Crear el texto para enviar en el correo electronico, ver "
                           "Configura Mail."}}));
        recorder.clear();

        // Choosing 2024 changes the controls but leaves the loaded list and its filter alone.
        choose("cmbYearRecibo", QStringLiteral("2024"));
        QCOMPARE(m_page->listado().filtro, loaded);
        QCOMPARE(grid->rowCount(), int(want.filas.size()));
        m_session->sent.clear();
        // Printing the selected receipt previews ReciboQuelvaro.fr3 and sends one detail call. The
        // call is built from the loaded filter, year 2023 even though the year list now shows
        // 2024, followed by the row's period, code and company.
        click("btnImprimirRecibo");
        QCOMPARE(presenter.previews.size(), 1);
        QCOMPARE(QFileInfo(presenter.previews.first().fileName).fileName(),
                 QStringLiteral("ReciboQuelvaro.fr3"));
        const Row &first = want.filas.first();
        QCOMPARE(
            m_session->sent.filter(QStringLiteral("QuelvaroObtenDetalleRecibosFunU")),
            QStringList{QStringLiteral(" exec QuelvaroObtenDetalleRecibosFunU 'ORD',2023,%1,%2,"
                                       "4,%3")
                            .arg(first.value(Recibos::ColPeriodo).toInt())
                            .arg(first.value(Recibos::ColCodigo).toInt())
                            .arg(first.value(Recibos::ColEmpresa).toInt())});
        // The list report previews listadoRecibos.fr3, and neither print raises a message.
        click("btnListaRecibos");
        QCOMPARE(presenter.previews.size(), 2);
        QCOMPARE(QFileInfo(presenter.previews.last().fileName).fileName(),
                 QStringLiteral("listadoRecibos.fr3"));
        QCOMPARE(recorder.entries(), Entries());

        // Every other row taken as current is the selected receipt, and the
        // missing mail text is said again.
        QVERIFY(grid->setCurrentRow(1));
        // Making row 1 current turns it into the selected receipt and repeats the missing-text
        // message, so the recorder holds one entry after the clear.
        QCOMPARE(m_page->filaActual(), 1);
        QCOMPARE(recorder.count(), 1);
        m_session->sent.clear();
        click("btnImprimirRecibo");
        const Row &second = want.filas.at(1);
        QCOMPARE(
            m_session->sent.filter(QStringLiteral("QuelvaroObtenDetalleRecibosFunU")),
            QStringList{QStringLiteral(" exec QuelvaroObtenDetalleRecibosFunU 'ORD',2023,%1,%2,"
                                       "4,%3")
                            .arg(second.value(Recibos::ColPeriodo).toInt())
                            .arg(second.value(Recibos::ColCodigo).toInt())
                            .arg(second.value(Recibos::ColEmpresa).toInt())});
        // Only when QUELVARO_SNAPSHOTS is set is a picture of the loaded page written there.
        const QString folder = qEnvironmentVariable("QUELVARO_SNAPSHOTS");
        if (!folder.isEmpty()) {
            QVERIFY(QDir().mkpath(folder));
            QVERIFY(m_tabs->grab().save(
                QDir(folder).filePath(QStringLiteral("TFldRecibosNomina.png"))));
        }
    }

    // Nothing loaded: both print buttons say how to load, and nothing is asked.
    void printWithoutList_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("Recibo Seleccionado") << "btnImprimirRecibo";
        QTest::newRow("Lista Recibos") << "btnListaRecibos";
    }
    void printWithoutList()
    {
        // With no list loaded, each print button shows mensajeSinLista as an Info message under
        // the application title, previews nothing and sends no statement. sent is cleared first so
        // only this click counts.
        QFETCH(QString, button);
        ScopedMessageRecorder recorder;
        RecordingReportPresenter presenter;
        ScopedReportPresenter scoped(&presenter);
        m_session->sent.clear();
        click(button.toLatin1().constData());
        QCOMPARE(recorder.entries(),
                 Entries({{MsgKind::Info, applicationTitle(), Recibos::mensajeSinLista()}}));
        QCOMPARE(presenter.previews.size(), 0);
        QCOMPARE(m_session->sent, QStringList());
    }
};

QTEST_MAIN(TestTFldRecibosNomina)
#include "tst_tfldrecibosnomina.moc"
