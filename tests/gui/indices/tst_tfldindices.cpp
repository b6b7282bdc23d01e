// The statistical-indices page and its dialogs offscreen on the demo database:
// every control of the page with its kind, parent, caption and bounds; opening
// lists the years and loads the newest without any user action; a company
// without years leaves only the ages and the chart kind usable; the current
// column is the one charted; each list dialog's title, rows and print; the
// chart-kind dialog stores the checked kind.

#include "support/PageInspect.h"
#include "support/TestSession.h"

#include "app/FolderRegistry.h"
#include "core/Messages.h"
#include "folders/indices/Indices.h"
#include "folders/indices/TFldIndicesEstadisticas.h"
#include "folders/indices/TIndicadores.h"
#include "output/report/ReportPresenter.h"
#include "ui/ArrayBrowse.h"
#include "ui/ChartView.h"
#include "ui/FormKit.h"

#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

using Indices::Dialogo;

// Lets QTest::addColumn<Dialogo> and QFETCH carry the enum in data rows.
Q_DECLARE_METATYPE(Dialogo)

class TestTFldIndices : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestSession> m_session;
    // One recorder for the whole test object; init clears it, so count() and last() only see the
    // current test function.
    ScopedMessageRecorder m_messages;
    QTabWidget *m_tabs = nullptr;
    // Not owned: cleanup deletes m_tabs and then clears this pointer.
    TFldIndicesEstadisticas *m_page = nullptr;

    template <typename T = QWidget> T *control(const char *name)
    {
        return m_page->findChild<T *>(QString::fromLatin1(name));
    }

    // Called by each test that needs the page, rather than by init, so sinAyos can change the
    // company before the page opens. The page is built from the registered factory inside a
    // 772x595 tab widget, and the call waits until that widget is exposed.
    void abre()
    {
        m_tabs = new QTabWidget;
        m_tabs->resize(772, 595);
        const FolderRegistry::Factory factory =
            FolderRegistry::busca(QStringLiteral("IndicesEstadisticas"));
        QVERIFY(bool(factory));
        m_page = qobject_cast<TFldIndicesEstadisticas *>(factory());
        QVERIFY(m_page);
        m_page->New(m_tabs);
        m_tabs->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_tabs));
    }

private slots:
    // The registration is refreshed before the session starts. The three installed report
    // templates are the ones the printing and charting tests below expect.
    void initTestCase()
    {
        FormKit::initResources();
        FormKit::setScale(1.0);
        FolderRegistry::olvida(QStringLiteral("IndicesEstadisticas"));
        registraCarpetaIndicesEstadisticas();
        m_session = std::make_unique<TestSession>();
        m_session->installTemplates(
            {"Indicadores.fr3", "IndicadoresColumnaGraficas.fr3", "IndicadoresBajas.fr3"});
    }

    // The session choice is repeated before every test, so a company changed by sinAyos or
    // tipoGrafica does not carry over. 71 reappears as @llave in the statements below.
    void init()
    {
        QVERIFY(m_session->choose(71, {1, 2, 3}));
        m_messages.clear();
        m_session->takeStatements();
    }

    // Deleting a null m_tabs is harmless, so tests that never call abre need no special case.
    void cleanup()
    {
        delete m_tabs;
        m_tabs = nullptr;
        m_page = nullptr;
    }

    void cleanupTestCase() { m_session.reset(); }

    void controles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QRect>("bounds");
        const auto row = [](const char *n, const char *k, const char *p, const char *c, QRect r) {
            QTest::newRow(n) << n << k << p << QString::fromUtf8(c) << r;
        };
        row("oGroupBox1", "TGroupBox", "TFldIndicesEstadisticas", "", {0, 0, 742, 546});
        row("oGroupBox15", "TGroupBox", "oGroupBox1",
            "Seleccione el año para mostrar la información", {8, 8, 718, 46});
        row("oLabel1", "TLabel", "oGroupBox15", "Años disponibles", {48, 22, 84, 15});
        row("cmbYearIndicadores", "TComboBox", "oGroupBox15", "", {176, 16, 82, 22});
        row("oProgressBar1", "TProgressBar", "oGroupBox15", "", {348, 16, 218, 25});
        row("oGroupBox16", "TGroupBox", "oGroupBox1", "Indicadores", {8, 52, 726, 398});
        row("arrayIndicadores", "TArrayBrowse", "oGroupBox16", "", {12, 16, 710, 370});
        row("btnImprimirIE", "TBtnBmp", "oGroupBox1", "Imprimir \r\nRelación", {100, 456, 123, 38});
        row("btnIGraficarColumna", "TBtnBmp", "oGroupBox1", "Graficar\r\nColumna",
            {247, 456, 123, 38});
        row("btnICentrodeCostos", "TBtnBmp", "oGroupBox1", "Centro de \r\nCostos",
            {396, 456, 123, 38});
        row("btnIMotivosBaja", "TBtnBmp", "oGroupBox1", "Motivos\r\nde Baja", {544, 456, 123, 38});
        row("btnOcupacion", "TBtnBmp", "oGroupBox1", "Ocupación", {100, 496, 123, 38});
        row("btnIPorEdades", "TBtnBmp", "oGroupBox1", "Por\r\nEdades", {247, 496, 123, 38});
        row("btnINivelSalarial", "TBtnBmp", "oGroupBox1", "Nivel \r\nSalarial",
            {396, 496, 123, 38});
        row("btnITipoGrafica", "TBtnBmp", "oGroupBox1", "Tipo de \r\nGráfica", {544, 496, 123, 38});
    }
    // Captions are normalised before comparing. Every "\n" becomes "\r\n", then any "\r\r\n" this
    // created collapses back. So "Imprimir \nRelación" and "Imprimir \r\nRelación" both match the
    // expected "Imprimir \r\nRelación".
    void controles()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(QString, parent);
        QFETCH(QString, caption);
        QFETCH(QRect, bounds);
        abre();
        QWidget *w = m_page->findChild<QWidget *>(name);
        QVERIFY2(w, qPrintable(name));
        QCOMPARE(PageInspect::kind(w), kind);
        QCOMPARE(w->parentWidget()->objectName(), parent);
        QCOMPARE(PageInspect::caption(w)
                     .replace(QLatin1Char('\n'), QStringLiteral("\r\n"))
                     .replace(QStringLiteral("\r\r\n"), QStringLiteral("\r\n")),
                 caption);
        QCOMPARE(w->geometry(), bounds);
    }

    // The page and the dialogs draw themselves (not blank); with
    // QUELVARO_SNAPSHOTS each picture is left there, for looking at it.
    void snapshot()
    {
        // Two dialogs are built directly, without the page, next to the opened page.
        abre();
        TIndicadorLista lista(Dialogo::Centros, QStringLiteral("03 Marzo"), QStringLiteral("2024"));
        lista.FormInitialize();
        TITipoGrafica tipo;
        const QList<QWidget *> ventanas{m_tabs, &lista, &tipo};
        // Each window is grabbed after it is exposed and sampled every 7 pixels in both
        // directions. More than three distinct colours counts as a drawn window.
        for (QWidget *w : ventanas) {
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w));
            const QImage image = w->grab().toImage();
            QSet<QRgb> colours;
            for (int y = 0; y < image.height(); y += 7)
                for (int x = 0; x < image.width(); x += 7)
                    colours.insert(image.pixel(x, y));
            QVERIFY2(colours.size() > 3, qPrintable(w->objectName()));
            // Pictures are saved only when the variable names a folder, which is created if
            // needed. The page is saved under its class name and each dialog under its objectName.
            const QString folder = qEnvironmentVariable("QUELVARO_SNAPSHOTS");
            if (!folder.isEmpty()) {
                QVERIFY(QDir().mkpath(folder));
                const QString name =
                    w == m_tabs ? QStringLiteral("TFldIndicesEstadisticas") : w->objectName();
                QVERIFY(image.save(QDir(folder).filePath(name + QStringLiteral(".png"))));
            }
        }
    }

    // Opening lists the years newest first and loads the newest at once; the
    // progress bar is gone once the rows are in.
    void alAbrir()
    {
        abre();
        auto *years = control<QComboBox>("cmbYearIndicadores");
        QCOMPARE(years->count(), 3);
        QCOMPARE(years->currentText(), QStringLiteral("2024"));
        auto *array = control<ArrayBrowse>("arrayIndicadores");
        QCOMPARE(array->rowCount(), 7);
        QVERIFY(!control("oProgressBar1")->isVisible());
        // Exactly two statements: the years list, then the load of the newest year.
        const QStringList sent = m_session->takeStatements();
        QCOMPARE(sent.size(), 2);
        QVERIFY(sent.last().startsWith(" QuelvaroGetTotalIndicatorsMensuales @ayo=2024,"));
        for (const char *name : {"btnImprimirIE", "btnIGraficarColumna", "btnICentrodeCostos",
                                 "btnIMotivosBaja", "btnOcupacion", "btnINivelSalarial"})
            QVERIFY2(control(name)->isEnabled(), name);
        // The year chosen by the user loads its twelve months.
        years->setCurrentIndex(1);
        // Index 1 is set from code. The key press then moves the combo from index 1 to index 2,
        // "2022", and that user change loads 12 rows.
        QCOMPARE(array->rowCount(), 7); // a change from code runs nothing
        QTest::keyClick(years, Qt::Key_Down);
        QCOMPARE(years->currentText(), QStringLiteral("2022"));
        QCOMPARE(array->rowCount(), 12);
        // No message may appear while loading.
        QCOMPARE(m_messages.count(), 0);
    }

    // A company without periods: no year, no rows; only the ages and the chart kind.
    void sinAyos()
    {
        // The company is changed on the shared application data before the page opens.
        appData().oEmpresa = QStringLiteral("      99");
        abre();
        QCOMPARE(control<QComboBox>("cmbYearIndicadores")->count(), 0);
        QCOMPARE(m_session->takeStatements().size(), 1); // the years alone
        // Without a year these six buttons stay disabled.
        for (const char *name : {"btnImprimirIE", "btnIGraficarColumna", "btnICentrodeCostos",
                                 "btnIMotivosBaja", "btnOcupacion", "btnINivelSalarial"})
            QVERIFY2(!control(name)->isEnabled(), name);
        QVERIFY(control("btnIPorEdades")->isEnabled());
        QVERIFY(control("btnITipoGrafica")->isEnabled());
    }

    // The page's parameters follow the current cell; "Graficar Columna" charts
    // the column of "Faltas" (tag 11) in the stored kind.
    void graficaColumnaActual()
    {
        abre();
        m_session->takeStatements();
        auto *array = control<ArrayBrowse>("arrayIndicadores");
        // Row 2 is the March row; current column 10 becomes tag 11 in the parameters.
        QVERIFY(array->setCurrentRow(2));
        QVERIFY(array->setCurrentColumn(10));
        QCOMPARE(m_page->parametros(), (ParametrosIndices{"2024", 11, "03 Marzo"}));
        RecordingReportPresenter presenter;
        ScopedReportPresenter scoped(&presenter);
        QTest::mouseClick(control("btnIGraficarColumna"), Qt::LeftButton);
        // First the stored chart kind is read, then the monthly procedure runs for 2024 with
        // @columnaGraficar=11.
        QCOMPARE(m_session->takeStatements(),
                 (QStringList{" SELECT empresa,tipografica FROM rhindicacng WHERE empresa= 0",
                              " QuelvaroGetTotalIndicatorsMensuales @ayo=2024, @llave =    71, "
                              "@columnaGraficar=11"}));
        QCOMPARE(presenter.previews.size(), 1);
        // The chart preview uses the column template.
        QVERIFY(presenter.previews.first().fileName.endsWith("IndicadoresColumnaGraficas.fr3"));
        QCOMPARE(m_messages.count(), 0);
    }

    // Each button opens its dialog modally for the current row's month and the
    // chosen year: the dialog's class and title as it shows.
    void botonesAbrenDialogos_data()
    {
        // The chart-kind dialog has no title label, so its expected title is a null QString. The
        // double spaces in the titles are compared as produced.
        QTest::addColumn<QString>("boton");
        QTest::addColumn<QString>("clase");
        QTest::addColumn<QString>("titulo");
        QTest::newRow("occupation") << "btnOcupacion"
                                    << "TIOcupacion"
                                    << "Indicadores por ocupacion  del mes de Marzo del 2024";
        QTest::newRow("ages") << "btnIPorEdades"
                              << "TIPorEdades"
                              << "Indicadores por edades";
        QTest::newRow("cost centres") << "btnICentrodeCostos"
                                      << "TICentros"
                                      << "Indicadores del mes de  Marzo del 2024";
        QTest::newRow("salary level") << "btnINivelSalarial"
                                      << "TINivelSalarial"
                                      << "Indicadores por nivel salarial del mes de Marzo del 2024";
        QTest::newRow("leaving reasons") << "btnIMotivosBaja"
                                         << "TIMotivos"
                                         << "Bajas registradas en el mes de Marzo del 2024";
        QTest::newRow("chart kind") << "btnITipoGrafica"
                                    << "TITipoGrafica" << QString();
    }
    // The timer is queued before the click. The modal dialog's own event loop runs it: it records
    // the dialog's objectName and title, then closes the dialog so the click returns.
    void botonesAbrenDialogos()
    {
        QFETCH(QString, boton);
        QFETCH(QString, clase);
        QFETCH(QString, titulo);
        abre();
        QVERIFY(control<ArrayBrowse>("arrayIndicadores")->setCurrentRow(2));
        QString visto;
        QString texto;
        QTimer::singleShot(0, this, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            visto = modal->objectName();
            // Both label names are tried, and a later match overwrites an earlier one; the ages
            // dialog carries its title in oLabel1.
            for (const char *label : {"lblMes", "oLabel1"})
                if (auto *l = modal->findChild<QLabel *>(label))
                    texto = l->text();
            modal->close();
        });
        QTest::mouseClick(m_page->findChild<QPushButton *>(boton), Qt::LeftButton);
        QCOMPARE(visto, clase);
        QCOMPARE(texto, titulo);
    }

    // Each list dialog: its class, caption, title and rows for the row of March.
    void dialogos_data()
    {
        // Each kind of list dialog, with the name of its grid and how many columns that grid's
        // model has.
        QTest::addColumn<Dialogo>("dialogo");
        QTest::addColumn<QString>("clase");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("browse");
        QTest::addColumn<int>("columnas");
        QTest::newRow("occupation") << Dialogo::Ocupacion << "TIOcupacion"
                                    << "Indicadores por ocupación"
                                    << "arrayOcupacion" << 2;
        QTest::newRow("ages") << Dialogo::Edades << "TIPorEdades"
                              << "Indicadores por Edades"
                              << "arrayEdades" << 4;
        QTest::newRow("cost centres") << Dialogo::Centros << "TICentros"
                                      << "Indicadores por ocupacion anual"
                                      << "arrayCentro" << 23;
        QTest::newRow("salary level") << Dialogo::NivelSalarial << "TINivelSalarial"
                                      << "Nivel Salarial"
                                      << "arrayNivel" << 2;
        QTest::newRow("leaving reasons") << Dialogo::Motivos << "TIMotivos"
                                         << "Motivos de Baja"
                                         << "arrayMotivos" << 3;
    }
    // The dialog is built directly for "03 Marzo" of "2024", without the page. FormInitialize
    // fills the grid, and the title label must equal Indices::titulo for the same arguments.
    // Filling it sends exactly one statement.
    void dialogos()
    {
        QFETCH(Dialogo, dialogo);
        QFETCH(QString, clase);
        QFETCH(QString, caption);
        QFETCH(QString, browse);
        QFETCH(int, columnas);
        TIndicadorLista dlg(dialogo, QStringLiteral("03 Marzo"), QStringLiteral("2024"));
        dlg.FormInitialize();
        QCOMPARE(dlg.objectName(), clase);
        QCOMPARE(dlg.windowTitle(), caption);
        auto *array = dlg.findChild<ArrayBrowse *>(browse);
        QVERIFY(array);
        QCOMPARE(array->model()->columnCount(), columnas);
        QVERIFY(array->rowCount() > 0);
        const QString label = dialogo == Dialogo::Edades ? "oLabel1" : "lblMes";
        QCOMPARE(dlg.findChild<QLabel *>(label)->text(),
                 Indices::titulo(dialogo, QStringLiteral("03 Marzo"), QStringLiteral("2024")));
        QCOMPARE(dlg.findChild<QPushButton *>("btnImprimir")->text(),
                 QStringLiteral("Imprimir Relación"));
        QCOMPARE(dlg.findChild<QPushButton *>("btnSalir")->text(), QStringLiteral("Salir"));
        QCOMPARE(m_session->takeStatements().size(), 1);
    }

    // The cost centres print the selected column's tag but ask for column 2.
    void imprimeCentros()
    {
        // Row 0 and column 10 are selected, yet the print asks for @columnaGraficar=2. "03 Marzo"
        // and "2024" become the dates '20240301' to '20240331'.
        TIndicadorLista dlg(Dialogo::Centros, QStringLiteral("03 Marzo"), QStringLiteral("2024"));
        dlg.FormInitialize();
        dlg.show();
        QVERIFY(dlg.browse()->setCurrentRow(0));
        QVERIFY(dlg.browse()->setCurrentColumn(10));
        m_session->takeStatements();
        RecordingReportPresenter presenter;
        ScopedReportPresenter scoped(&presenter);
        QTest::mouseClick(dlg.findChild<QPushButton *>("btnImprimir"), Qt::LeftButton);
        QCOMPARE(m_session->takeStatements(),
                 QStringList{" ObtenIndicadoresCentros @fechaInicio = '20240301', @fechatermino "
                             "= '20240331', @llave =   71,@columnaGraficar=2"});
        QCOMPARE(presenter.previews.size(), 1);
        QVERIFY(presenter.previews.first().fileName.endsWith("Indicadores.fr3"));
        // The print button stays enabled after printing.
        QVERIFY(dlg.findChild<QPushButton *>("btnImprimir")->isEnabled());
    }

    // The chart-kind dialog opens on "Pay" whatever is stored; "Aceptar" stores
    // the checked kind for the session's company and closes.
    void tipoGrafica_data()
    {
        // tipo is the number the dialog reports and then sends to the store. With no click the
        // dialog reports 1.
        QTest::addColumn<QString>("click");
        QTest::addColumn<int>("tipo");
        QTest::newRow("unchanged: pie") << QString() << 1;
        QTest::newRow("points") << "optAnillo" << 4;
        QTest::newRow("lines") << "optLinear" << 2;
    }
    void tipoGrafica()
    {
        QFETCH(QString, click);
        QFETCH(int, tipo);
        // A different company, whose 2 appears padded at the end of the store statement.
        QVERIFY(m_session->choose(72, {2}));
        TITipoGrafica dlg;
        dlg.show();
        QVERIFY(dlg.findChild<QRadioButton *>("optBarras")->isChecked());
        // All four chart samples must hold a chart as the dialog shows.
        for (const char *imagen : {"oImage6", "oImage7", "oImage4", "oImage5"})
            QVERIFY2(dlg.findChild<ChartView *>(imagen)->hasChart(), imagen);
        if (!click.isEmpty())
            QTest::mouseClick(dlg.findChild<QRadioButton *>(click), Qt::LeftButton, {},
                              QPoint(6, 9));
        QCOMPARE(dlg.tipo(), tipo);
        QTest::mouseClick(dlg.findChild<QPushButton *>("btnAceptar"), Qt::LeftButton);
        // Worked example: tipo 4 sends " Exec QuelvaroGetTypeGraph 4 ,       2".
        QCOMPARE(m_session->takeStatements(),
                 QStringList{QStringLiteral(" Exec QuelvaroGetTypeGraph %1 ,       2").arg(tipo)});
        QCOMPARE(m_messages.last().text, QStringLiteral("Tipo de gráfica guardado."));
        // After "Aceptar", the confirmation message is the last one recorded, Indices::tipoGrafica
        // returns the stored kind, and the dialog is hidden.
        QCOMPARE(Indices::tipoGrafica().toInt(), tipo);
        QVERIFY(!dlg.isVisible());
    }
};

QTEST_MAIN(TestTFldIndices)
#include "tst_tfldindices.moc"
