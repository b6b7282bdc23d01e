// The CFDI movements window offscreen at scale 1 on the demo database: every
// control with its kind, parent, caption, bounds and first items; the lists
// cascading type → years → periods → payrolls when the user chooses, and not
// when the program sets a list; the controls read into the parameters; each
// button reaching its action; the window opened without waiting.

#include "support/PageInspect.h"
#include "support/TestSession.h"

#include "core/Messages.h"
#include "folders/cfdi/MovimientosCfdi.h"
#include "folders/cfdi/frmMovimientosCFDI.h"
#include "output/report/ReportPresenter.h"
#include "ui/FormKit.h"

#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTest>

namespace {

using P = ParametrosMovimientosCfdi;

// Checks the CFDI movements window, with each test given a new session that has the four receipt
// templates installed and is chosen with 34567 and companies 1 and 3. The controls' bounds and
// first values are checked first, then the cascade: choosing a type, year or period refills the
// lists below it, while setting an index from code sends no statement. The parameters read from
// the controls are compared whole, and the buttons are judged by the statement sent and the
// template previewed, and by whether the window is gone. items returns a combo's texts in list
// order.
QStringList items(QComboBox *combo)
{
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out.append(combo->itemText(i));
    return out;
}

// As the user chooses the item with that text.
void elige(QComboBox *combo, const QString &text)
{
    // findText needs an exact, case-sensitive match by default. When the text is missing, the
    // failure names it and returns from elige only.
    const int index = combo->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

} // namespace

class TestFrmMovimientosCfdi : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestSession> m_session;

private slots:
    void initTestCase() { FormKit::setScale(1.0); }
    void init()
    {
        // A new session for each test means no statements or choices carry over between tests.
        m_session = std::make_unique<TestSession>();
        m_session->installTemplates({"recibosCFDITodos.fr3", "recibosCFDIImpresos.fr3",
                                     "recibosCFDIDescargados.fr3", "recibosCFDIEnviados.fr3"});
        // The 34567 chosen here ends every statement the window sends.
        QVERIFY(m_session->choose(34567, {1, 3}));
    }
    void cleanup() { m_session.reset(); }

    // The window draws itself whole; with QUELVARO_SNAPSHOTS a picture of it is
    // left in that folder, for looking at it.
    void snapshot()
    {
        frmMovimientosCFDI form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QImage image = form.grab().toImage();
        QSet<QRgb> colours;
        // Sampling every seventh pixel in both directions is enough to tell a blank window from a
        // drawn one. More than three distinct colours means more than the background was drawn.
        for (int y = 0; y < image.height(); y += 7) {
            for (int x = 0; x < image.width(); x += 7)
                colours.insert(image.pixel(x, y));
        }
        QVERIFY2(colours.size() > 3, "the window drew nothing");
        const QString folder = qEnvironmentVariable("QUELVARO_SNAPSHOTS");
        // The picture is saved only when QUELVARO_SNAPSHOTS names a folder; mkpath creates the
        // folder if it is missing.
        if (!folder.isEmpty()) {
            QVERIFY(QDir().mkpath(folder));
            QVERIFY(image.save(QDir(folder).filePath(QStringLiteral("frmMovimientosCFDI.png"))));
        }
    }

    void controls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QRect>("bounds");
        QTest::newRow("oLabel1") << "oLabel1"
                                 << "TLabel"
                                 << "frmMovimientosCFDI"
                                 << "Reporte" << QRect(108, 16, 39, 14);
        QTest::newRow("oCombobox1") << "oCombobox1"
                                    << "TComboBox"
                                    << "frmMovimientosCFDI"
                                    << "Todos los Movimientos" << QRect(148, 12, 162, 21);
        QTest::newRow("oGroupBox1") << "oGroupBox1"
                                    << "TGroupBox"
                                    << "frmMovimientosCFDI"
                                    << "GroupBox1" << QRect(0, 48, 426, 150);
        QTest::newRow("oLabel3") << "oLabel3"
                                 << "TLabel"
                                 << "oGroupBox1"
                                 << "Ejercicio" << QRect(59, 60, 41, 14);
        QTest::newRow("oLabel2") << "oLabel2"
                                 << "TLabel"
                                 << "oGroupBox1"
                                 << "Tipo de nomina:" << QRect(24, 32, 77, 14);
        QTest::newRow("oCombobox2") << "oCombobox2"
                                    << "TComboBox"
                                    << "oGroupBox1"
                                    << "01" << QRect(108, 24, 100, 21);
        QTest::newRow("oCombobox3") << "oCombobox3"
                                    << "TComboBox"
                                    << "oGroupBox1"
                                    << "2024" << QRect(108, 52, 100, 21);
        QTest::newRow("oLabel4") << "oLabel4"
                                 << "TLabel"
                                 << "oGroupBox1"
                                 << "Periodo" << QRect(63, 88, 37, 14);
        QTest::newRow("oCombobox4") << "oCombobox4"
                                    << "TComboBox"
                                    << "oGroupBox1"
                                    << "01" << QRect(108, 80, 100, 21);
        QTest::newRow("oLabel5") << "oLabel5"
                                 << "TLabel"
                                 << "oGroupBox1"
                                 << "Nomina:" << QRect(61, 112, 40, 14);
        QTest::newRow("oCombobox5") << "oCombobox5"
                                    << "TComboBox"
                                    << "oGroupBox1"
                                    << "ORD" << QRect(108, 108, 100, 21);
        QTest::newRow("oLabel6") << "oLabel6"
                                 << "TLabel"
                                 << "oGroupBox1"
                                 << "Agrupado por:" << QRect(236, 72, 68, 14);
        QTest::newRow("oCombobox6") << "oCombobox6"
                                    << "TComboBox"
                                    << "oGroupBox1"
                                    << "Departamentos" << QRect(312, 68, 106, 21);
        QTest::newRow("oButton1") << "oButton1"
                                  << "TBtnBmp"
                                  << "frmMovimientosCFDI"
                                  << "Imprimir" << QRect(88, 216, 126, 34);
        QTest::newRow("oButton2") << "oButton2"
                                  << "TBtnBmp"
                                  << "frmMovimientosCFDI"
                                  << "Cancelar" << QRect(224, 216, 126, 34);
    }
    void controls()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(QString, parent);
        QFETCH(QString, caption);
        QFETCH(QRect, bounds);
        frmMovimientosCFDI form;
        // The window's title and size are checked on every row, as each row builds its own window.
        QCOMPARE(form.windowTitle(), QStringLiteral("Reporte de movmientos de Recibos CFDI"));
        QCOMPARE(form.size(), QSize(428, 273));
        QWidget *w = form.findChild<QWidget *>(name);
        QVERIFY(w);
        QCOMPARE(PageInspect::kind(w), kind);
        QCOMPARE(w->parentWidget()->objectName(), parent);
        auto *combo = qobject_cast<QComboBox *>(w);
        QCOMPARE(combo ? combo->currentText() : PageInspect::caption(w), caption);
        // No list lets the user type.
        if (combo)
            QVERIFY(!combo->isEditable());
        QCOMPARE(w->geometry(), bounds);
    }

    void firstItems()
    {
        frmMovimientosCFDI form;
        // The report kinds are not spelled out here; they must match
        // MovimientosCfdi::itemsReporte.
        QCOMPARE(items(form.oCombobox1()), MovimientosCfdi::itemsReporte());
        QCOMPARE(items(form.oCombobox6()),
                 (QStringList{"Departamentos", "Puestos", "Supervisores"}));
        // Companies 1 and 3 pay weekly, every ten days, fortnightly, monthly and the special
        // payroll.
        QCOMPARE(items(form.oCombobox2()), (QStringList{"01", "02", "04", "05", "06"}));
        // Just built, the window's parameters equal MovimientosCfdi::inicial.
        QCOMPARE(form.parametros(), MovimientosCfdi::inicial());
    }

    // The user's choice of a type refills the three lists below it, of a year
    // the two below, of a period the payrolls; a list set from code sends nothing.
    void cascada()
    {
        frmMovimientosCFDI form;
        m_session->takeStatements();
        // Choosing type "04" sends three queries, for the years, the periods and the payrolls.
        // Each later query uses the first item of the list just refilled, year 2024 and period 1,
        // and the type and period are sent as bare numbers.
        elige(form.oCombobox2(), QStringLiteral("04"));
        QCOMPARE(m_session->takeStatements(),
                 (QStringList{" exec dbo.ObtieneQuelvaroRecibosImpresosEjercicios 4,34567",
                              " exec dbo.ObtieneQuelvaroRecibosImpresosPeriodos 4,2024,34567",
                              " exec dbo.ObtieneQuelvaroRecibosImpresosNominas 4,2024,1,34567"}));
        // Choosing a year refetches only the periods and the payrolls; the type stays 4.
        elige(form.oCombobox3(), QStringLiteral("2023"));
        QCOMPARE(m_session->takeStatements(),
                 (QStringList{" exec dbo.ObtieneQuelvaroRecibosImpresosPeriodos 4,2023,34567",
                              " exec dbo.ObtieneQuelvaroRecibosImpresosNominas 4,2023,1,34567"}));
        // Period "09" goes out as 9.
        elige(form.oCombobox4(), QStringLiteral("09"));
        QCOMPARE(m_session->takeStatements(),
                 QStringList{" exec dbo.ObtieneQuelvaroRecibosImpresosNominas 4,2023,9,34567"});
        QCOMPARE(items(form.oCombobox5()).first(), QStringLiteral("ORD"));

        // Indices set from code emit no activated signal, so nothing is sent and the other lists
        // are not refilled.
        form.oCombobox2()->setCurrentIndex(0);
        form.oCombobox3()->setCurrentIndex(1);
        form.oCombobox4()->setCurrentIndex(2);
        QCOMPARE(m_session->takeStatements(), QStringList());
        // The lists below keep what the user's choices put there.
        QCOMPARE(items(form.oCombobox3()), (QStringList{"2024", "2023", "2022"}));
        QCOMPARE(form.oCombobox3()->currentText(), QStringLiteral("2023"));
    }

    void parametros()
    {
        frmMovimientosCFDI form;
        elige(form.oCombobox1(), QStringLiteral("No Enviados"));
        elige(form.oCombobox2(), QStringLiteral("04"));
        elige(form.oCombobox4(), QStringLiteral("09"));
        elige(form.oCombobox5(), QStringLiteral("PTU"));
        elige(form.oCombobox6(), QStringLiteral("Supervisores"));
        // The year is "2024" because no year was chosen: refilling after type "04" selected the
        // first year.
        P p;
        p.reporte = P::Reporte::NoEnviados;
        p.tipoNomina = QStringLiteral("04");
        p.ejercicio = QStringLiteral("2024");
        p.periodo = QStringLiteral("09");
        p.nomina = QStringLiteral("PTU");
        p.grupo = P::Grupo::Supervisores;
        QCOMPARE(form.parametros(), p);
    }

    // "Imprimir" previews the kind's template; "Cancelar" closes the window,
    // which, opened without waiting, goes with it.
    void botones()
    {
        // The window is shown without blocking. QPointer becomes null once the window is
        // destroyed, which is what the end of the test waits for.
        QPointer<frmMovimientosCFDI> form = abreMovimientosCFDI(nullptr);
        QVERIFY(form->isVisible());
        QVERIFY(!form->isModal());
        elige(form->oCombobox1(), QStringLiteral("Impresos"));
        elige(form->oCombobox2(), QStringLiteral("04"));
        elige(form->oCombobox4(), QStringLiteral("09"));
        ScopedMessageRecorder messages;
        RecordingReportPresenter presenter;
        ScopedReportPresenter scoped(&presenter);
        m_session->takeStatements();
        // The print statement takes the type, payroll, year and period chosen above.
        QTest::mouseClick(form->oButton1(), Qt::LeftButton);
        QCOMPARE(
            m_session->takeStatements(),
            QStringList{" exec dbo.ObtieneQuelvaroRecibosImpresos 4,'ORD',2024,9,1,2,'S',34567"});
        QCOMPARE(presenter.previews.size(), 1);
        QCOMPARE(QFileInfo(presenter.previews.first().fileName).fileName(),
                 QStringLiteral("recibosCFDIImpresos.fr3"));
        // A successful preview shows no message.
        QCOMPARE(messages.count(), 0);
        QTest::mouseClick(form->oButton2(), Qt::LeftButton);
        // QTRY_VERIFY keeps polling, because the window may be destroyed only after control goes
        // back to the event loop.
        QTRY_VERIFY(form.isNull());
    }
};

// The window is made of widgets, so a full application object is required.
QTEST_MAIN(TestFrmMovimientosCfdi)
#include "tst_frmmovimientoscfdi.moc"
