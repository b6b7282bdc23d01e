// The administration dialogs, offscreen: the access log, the self-service
// options and the employees' new password.

#include "support/GuiSession.h"

#include "app/frmBitacora.h"
#include "app/frmNuevoPassword.h"
#include "app/frmOtrasOpciones.h"
#include "gateway/Gateway.h"
#include "output/report/ReportPresenter.h"
#include "ui/DatePicker.h"
#include "ui/FormKit.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

// Tests three administration dialogs: the access log, the self-service options and the new
// password for marked employees. Before each test, GuiSession is started and connected, and the
// user and temporary key are set in appData; cleanup stops the session. controls checks the layout
// of all three forms from one table, and the other tests drive each form through its buttons.
// ScopedMessageRecorder records message boxes and answers them from a script, and
// RecordingReportPresenter catches report previews. Forms that close themselves are built on the
// heap with WA_DeleteOnClose, and GuiSession::window returning nullptr shows they are gone.
class TestTAdministracion : public QObject
{
    Q_OBJECT

    GuiSession m_session;

private slots:
    void initTestCase()
    {
        // Resources are loaded once, before any form is built.
        FormKit::initResources();
        FormKit::setScale(1.0);
    }
    void init()
    {
        m_session.start();
        m_session.connect();
        appData().UsuarioGet = QStringLiteral("administrador");
        // The key is stored exactly as written, leading spaces included.
        appData().oLlaveTemporal = QStringLiteral("    8");
    }
    void cleanup() { m_session.stop(); }

    void controls_data()
    {
        // The form column picks which dialog is built; any name other than the first two builds
        // frmNuevoPassword.
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QRect>("bounds");
        QTest::newRow("bitacora group") << "frmBitacora"
                                        << "oGroupBox1"
                                        << "" << QRect(0, 0, 282, 102);
        QTest::newRow("bitacora from") << "frmBitacora"
                                       << "oDatePicker1"
                                       << "" << QRect(44, 40, 90, 20);
        QTest::newRow("bitacora print") << "frmBitacora"
                                        << "oBtnBmp1"
                                        << "Imprimir" << QRect(32, 108, 102, 34);
        QTest::newRow("options radio 1")
            << "frmOtrasOpciones"
            << "oRadio1"
            << "Solo información de empresa donde esta activo" << QRect(16, 28, 262, 18);
        QTest::newRow("options radio 4") << "frmOtrasOpciones"
                                         << "oRadio4"
                                         << "OTRO MODULO" << QRect(16, 52, 126, 18);
        QTest::newRow("options accept") << "frmOtrasOpciones"
                                        << "oButton1"
                                        << "Aceptar" << QRect(284, 40, 130, 26);
        QTest::newRow("password edit") << "frmNuevoPassword"
                                       << "oEdit2"
                                       << "" << QRect(112, 56, 166, 20);
        QTest::newRow("password RFC") << "frmNuevoPassword"
                                      << "oCheckbox1"
                                      << "Asignar RFC como password" << QRect(64, 104, 182, 18);
        QTest::newRow("password leave") << "frmNuevoPassword"
                                        << "oButton2"
                                        << "Salir" << QRect(152, 152, 118, 34);
    }
    void controls()
    {
        QFETCH(QString, form);
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QRect, bounds);
        std::unique_ptr<QWidget> w;
        if (form == QLatin1String("frmBitacora"))
            w = std::make_unique<frmBitacora>();
        else if (form == QLatin1String("frmOtrasOpciones"))
            w = std::make_unique<frmOtrasOpciones>();
        else
            w = std::make_unique<frmNuevoPassword>();
        auto *control = w->findChild<QWidget *>(name);
        QVERIFY2(control, qPrintable(name));
        QCOMPARE(control->geometry(), bounds);
        // GuiSession::text reads the control's visible text; empty for the group box, the date
        // picker and the edit.
        QCOMPARE(GuiSession::text(control), caption);
        // Shown only after the checks, so geometry is compared as built. The snapshot is named
        // after the form.
        w->show();
        GuiSession::snapshot(w.get(), form);
    }

    void bitacoraPrints()
    {
        // Copies the access-log template from the source tree into FReports under the working
        // directory; the test fails if the copy fails.
        QDir().mkpath("FReports");
        QVERIFY(QFile::copy(
            QStringLiteral(QUELVARO_SOURCE_DIR "/FReports/bitacoraAccesosDrelmoWeb.fr3"),
            "FReports/bitacoraAccesosDrelmoWeb.fr3"));
        RecordingReportPresenter presenter;
        ScopedReportPresenter scope(&presenter);
        frmBitacora form;
        QCOMPARE(form.windowTitle(), QStringLiteral("Accesos"));
        QCOMPARE(form.isModal(), false);
        form.show();
        // February 2024 runs to the 29th. The preview's first page must show both dates as
        // day/month/year.
        form.oDatePicker1()->setDate(QDate(2024, 2, 1));
        form.oDatePicker2()->setDate(QDate(2024, 2, 29));
        ScopedMessageRecorder messages;
        QTest::mouseClick(form.oBtnBmp1(), Qt::LeftButton);
        // No message box during printing, and exactly one preview.
        QCOMPARE(messages.count(), 0);
        QCOMPARE(presenter.previews.size(), 1);
        QVERIFY(
            presenter.previews.first().firstPageTexts.contains("DEL: 01/02/2024 AL: 29/02/2024"));
        QVERIFY(form.isVisible());
        // The second button hides the form, which is not modal.
        QTest::mouseClick(form.oBtnBmp2(), Qt::LeftButton);
        QCOMPARE(form.isVisible(), false);
    }

    void options_data()
    {
        // The stored value is pasted as-is into the VALUES list of the insert; an empty string
        // skips the insert.
        QTest::addColumn<QString>("stored"); // "" for no row
        QTest::addColumn<QString>("ticked"); // radios 1 to 4
        // One character per radio, 1 to 4, x for checked: 'N','A' checks radios 1 and 3, 'S','O'
        // checks 2 and 4, and with no row only radio 3 is checked.
        QTest::newRow("N and A") << "'N','A'"
                                 << "x.x.";
        QTest::newRow("S and O") << "'S','O'"
                                 << ".x.x";
        QTest::newRow("no row") << ""
                                << "..x.";
    }
    void options()
    {
        QFETCH(QString, stored);
        QFETCH(QString, ticked);
        // Emptying the table first leaves at most the one row this case inserts.
        QVERIFY(appData().oAdo->Execute(QStringLiteral("delete from drelmo_opciones")));
        if (!stored.isEmpty())
            QVERIFY(appData().oAdo->Execute(
                QStringLiteral("insert into drelmo_opciones values (%1)").arg(stored)));
        frmOtrasOpciones form;
        QString actual;
        for (QRadioButton *r : {form.oRadio1(), form.oRadio2(), form.oRadio3(), form.oRadio4()})
            actual += r->isChecked() ? QLatin1Char('x') : QLatin1Char('.');
        QCOMPARE(actual, ticked);
    }

    void optionsSaved()
    {
        // On the heap with delete-on-close, because accepting closes the form and window() must
        // then find none.
        auto *form = new frmOtrasOpciones();
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->show();
        QTest::mouseClick(form->oRadio2(), Qt::LeftButton);
        QTest::mouseClick(form->oRadio4(), Qt::LeftButton);
        QCOMPARE(form->oRadio1()->isChecked(), false);
        ScopedMessageRecorder messages;
        // Answers yes to the confirmation that "Aceptar" asks.
        messages.scriptAnswers({true});
        QTest::mouseClick(form->oButton1(), Qt::LeftButton);
        QCOMPARE(messages.last().text, QStringLiteral("¿Desea realizar los cambios?"));
        QCOMPARE(GuiSession::window<frmOtrasOpciones>(), nullptr);
        const RowSet rows = Gateway::rowSet(StatementBuilder("select * from drelmo_opciones"));
        // The saved row holds S and O, the pair that reads back as ".x.x" in options.
        QCOMPARE(rows, (RowSet{Row{QStringLiteral("S"), QStringLiteral("O")}}));
    }

    void newPassword()
    {
        auto *form = new frmNuevoPassword();
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->setCodigos("1:1001,1:1002"); // as the employees page marks them
        form->show();
        QCOMPARE(form->windowTitle(), QStringLiteral("Asigna el nuevo password"));
        QCOMPARE(form->oEdit1()->echoMode(), QLineEdit::Password);
        ScopedMessageRecorder messages;
        // With the edit empty, the first click is refused with a message and the form stays open.
        QTest::mouseClick(form->oButton1(), Qt::LeftButton);
        QCOMPARE(messages.last().text, QStringLiteral("No ha indicado el nuevo password."));
        QVERIFY(form->isVisible());
        // Clicks inside the RFC-as-password box to tick it, so the next click gets past the
        // empty-edit check and reaches a question.
        QTest::mouseClick(form->oCheckbox1(), Qt::LeftButton, {}, QPoint(6, 9));
        // The first question is answered no and the second yes, one answer per click that follows.
        messages.scriptAnswers({false, true});
        QTest::mouseClick(form->oButton1(), Qt::LeftButton);
        QVERIFY(form->isVisible()); // answered no: nothing changes
        QTest::mouseClick(form->oButton1(), Qt::LeftButton);
        // After the yes, the form has closed and been deleted.
        QCOMPARE(GuiSession::window<frmNuevoPassword>(), nullptr);
    }
};

QTEST_MAIN(TestTAdministracion)
#include "tst_tadministracion.moc"
