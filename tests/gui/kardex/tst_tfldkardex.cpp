// The record card page, offscreen, on the demo database (companies 1, 2 and
// 3): its controls, the statements of the opening, a person with one
// employment and one with several (the employments grid in place of the
// employment fields), every field cleared from one person to the next, the
// month range read on "Actualizar", and the print button with the detail
// question.

#include "support/PageInspect.h"
#include "support/TestSession.h"

#include "app/FolderRegistry.h"
#include "core/Messages.h"
#include "folders/kardex/Kardex.h"
#include "folders/kardex/TFldKardex.h"
#include "output/report/ReportPresenter.h"
#include "output/report/frReportManager.h"
#include "ui/ArrayBrowse.h"
#include "ui/FormKit.h"

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QTest>

namespace {

// Both numbers are matched in elige against column 2 of the people list after trimming; the card
// shows the same number with a hyphen before its last digit, as empleos checks with
// "1311685620-7".
const QString kUnEmpleo = QStringLiteral("13116856207");   // credit, courses, languages
const QString kDosEmpleos = QStringLiteral("13148802005"); // companies 1 and 2, no credit

// The variables of each previewed report.
class Inspector : public ReportPresenter
{
public:
    // No report is shown: each preview only appends the variables the report was given, so
    // imprimir can count previews and read their values.
    void preview(frReportManager &report) override { variables.append(report.addedVariables()); }
    void design(frReportManager &) override {}
    // One inner list per preview, in the order the previews happened.
    QList<QList<Report::TemplateVariable>> variables;
};

// Every single-line field of the card. alAbrir checks that each one is disabled; sinTrabajadores
// and sinDatos check that each one is empty. The names must match the objectName exactly, mixed
// case included, because findChild compares them as given.
const QStringList kCampos{
    "txtKRFC",         "txtKCURP",          "txtKAfiliacion",   "txtKMadre",
    "txtKPadre",       "txtKDomicilio",     "txtKColonia",      "txtKCP",
    "txtKTelefono",    "txtKFechaNac",      "txtKPoblacion",    "txtKEdoNac",
    "txtKSexo",        "txtKAlta",          "txtKFechaAnt",     "txtKAntYears",
    "txtKEdoActual",   "txtKSindicalizado", "txtKTipoNomina",   "txtKTipoSalario",
    "txtKHorario",     "txtKPuesto",        "txtKDepartamento", "TxtNumCredito",
    "txtKTipoInfo",    "TxtKPorcentaje",    "txtKOtorgamiento", "txtKInicioDesc",
    "txtKAmortizacion"};

} // namespace

// init builds each test's page and cleanup destroys it, so no state carries over from one test to
// the next except the session and its key.
class TestTFldKardex : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestSession> m_session;
    // Cleared in init, so every count and last() check sees only the messages of the current test.
    ScopedMessageRecorder m_messages;
    // cleanup deletes only this widget; m_page is nulled there and never deleted on its own.
    QTabWidget *m_tabs = nullptr;
    TFldKardex *m_page = nullptr;

    // findChild searches all descendants recursively, so controls inside group boxes and folder
    // pages are found too. It gives nullptr when the name or the type does not match.
    template <typename T = QWidget> T *control(const QString &name)
    {
        return m_page->findChild<T *>(name);
    }
    // The name must belong to a QLineEdit on the page, because the result is dereferenced without
    // a check.
    QString texto(const QString &name) { return control<QLineEdit>(name)->text(); }

    // Chooses the person's row as a click would.
    void elige(const QString &nss)
    {
        // Selection goes through setCurrentRow, as a click would, so the page loads the card for
        // that row.
        auto *lista = control<ArrayBrowse>(QStringLiteral("arrayKardex"));
        const RowSet &rows = lista->rows();
        for (int i = 0; i < rows.size(); ++i) {
            // Column 2 holds the affiliation number, compared after trimming. Example: a cell
            // holding "13116856207 " still matches kUnEmpleo.
            if (rows.at(i).value(2).toString().trimmed() == nss) {
                QVERIFY(lista->setCurrentRow(i));
                return;
            }
        }
        // This is reached only when no row matched. The failure is recorded against the running
        // test.
        QFAIL(qPrintable(nss + QStringLiteral(" is not listed")));
    }

    // The size 793x588 is the one the bounds in controls_data were taken at.
    void abre()
    {
        m_tabs = new QTabWidget;
        m_tabs->resize(793, 588);
        // The factory is the one registered in initTestCase under "Kardex".
        const FolderRegistry::Factory factory = FolderRegistry::busca(QStringLiteral("Kardex"));
        QVERIFY(bool(factory));
        m_page = qobject_cast<TFldKardex *>(factory());
        QVERIFY(m_page);
        m_page->New(m_tabs);
        m_tabs->show();
        // Showing the tabs and waiting for exposure lets the isVisible checks in empleos and
        // sinTrabajadores mean something, since a widget counts as visible only when all its
        // ancestors are shown.
        QVERIFY(QTest::qWaitForWindowExposed(m_tabs));
    }

private slots:
    void initTestCase()
    {
        FormKit::initResources();
        // Scale 1 keeps the geometries equal to the unscaled rectangles in controls_data.
        FormKit::setScale(1.0);
        m_session = std::make_unique<TestSession>();
        // Key 801 with companies 1, 2 and 3 is the demo selection every test starts from.
        QVERIFY(m_session->choose(801, {1, 2, 3}));
        m_session->installTemplates({"Kardex.fr3"});
        // The "Kardex" registration is dropped first so that the one made next is the one busca
        // returns.
        FolderRegistry::olvida(QStringLiteral("Kardex"));
        registraCarpetaKardex();
    }

    void init()
    {
        // sinTrabajadores and sinDatos switch the key to 9999, so each test sets 801 again.
        TestSession::useKey(801);
        // Draining here means the statement checks only see what the test itself causes.
        m_session->takeStatements();
        m_messages.clear();
        abre();
    }

    void cleanup()
    {
        delete m_tabs;
        m_tabs = nullptr;
        m_page = nullptr;
    }

    void cleanupTestCase() { m_session.reset(); }

    // The page, loaded, draws itself whole; with QUELVARO_SNAPSHOTS a picture
    // of it is left there, for looking at it.
    void snapshot()
    {
        elige(kUnEmpleo);
        const QPixmap picture = m_tabs->grab();
        const QImage image = picture.toImage();
        QSet<QRgb> colours;
        // Every seventh pixel in both directions is sampled. More than three distinct colours
        // means more than a blank background was drawn.
        for (int y = 0; y < image.height(); y += 7) {
            for (int x = 0; x < image.width(); x += 7)
                colours.insert(image.pixel(x, y));
        }
        QVERIFY2(colours.size() > 3, "the page drew nothing");
        // A picture is saved only when the variable names a folder; mkpath creates it if needed.
        const QString folder = qEnvironmentVariable("QUELVARO_SNAPSHOTS");
        if (!folder.isEmpty()) {
            QVERIFY(QDir().mkpath(folder));
            QVERIFY(picture.save(QDir(folder).filePath(QStringLiteral("TFldKardex.png"))));
        }
    }

    // Bounds are geometry() values, relative to the parent named in the same row.
    void controls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QRect>("bounds");
        const auto row = [](const char *name, const char *kind, const char *parent,
                            const QString &text, QRect bounds) {
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(kind)
                                << QString::fromLatin1(parent) << text << bounds;
        };
        row("oGroupBox1", "TGroupBox", "TFldKardex", "", {4, 4, 754, 38});
        row("oLabel83", "TLabel", "oGroupBox1", "Mostrar información desde :", {8, 12, 136, 15});
        row("oComboMesInicial", "TComboBox", "oGroupBox1", "", {148, 8, 100, 22});
        row("oComboAyoFinal", "TComboBox", "oGroupBox1", "", {544, 8, 90, 22});
        row("oBtnRefresh", "TBtnBmp", "oGroupBox1", "Actualizar", {644, 4, 106, 34});
        row("arrayKardex", "TArrayBrowse", "TFldKardex", "", {4, 44, 754, 102});
        row("grpPersonales", "TGroupBox", "TFldKardex", "Datos Personales", {4, 148, 754, 126});
        row("txtKMadre", "QLineEdit", "grpPersonales", "SOLÍS RUIZ SILVIA", {64, 98, 362, 20});
        row("txtKCP", "QLineEdit", "grpPersonales", "37606", {272, 58, 58, 20});
        row("oLabel62", "TLabel", "grpPersonales", "Población", {516, 42, 47, 15});
        row("grpNomina", "TGroupBox", "TFldKardex", "Nomina", {4, 276, 754, 82});
        row("txtKTipoNomina", "QLineEdit", "grpNomina", "4-Quincenal", {284, 52, 110, 20});
        row("oLabel72", "TLabel", "grpNomina", "Antiguedad años", {12, 56, 83, 15});
        row("oFolder1", "QTabWidget", "TFldKardex", "", {4, 364, 758, 138});
        row("arregloKIMSS", "TArrayBrowse", "oFolderPage1", "", {5, 5, 725, 92});
        row("TxtNumCredito", "QLineEdit", "oFolderPage5", "001463867230", {92, 16, 150, 20});
        row("oLabel80", "TLabel", "oFolderPage5", "Fecha Otorgamiento", {315, 16, 98, 15});
        row("arrayKCursos", "TArrayBrowse", "oFolderPage8", "", {0, 4, 746, 85});
        // The employments grid sits at almost the same place as grpNomina (4,280 against 4,276),
        // since it takes that group's place when a person has several employments.
        row("arraygrpNomina", "TArrayBrowse", "TFldKardex", "", {4, 280, 754, 82});
        row("oBtnImprimeKardex", "TBtnBmp", "TFldKardex", "Imprimir kardex del empleado",
            {300, 504, 240, 30});
    }

    void controls()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(QString, parent);
        QFETCH(QString, text);
        QFETCH(QRect, bounds);
        // The expected texts, such as "SOLÍS RUIZ SILVIA" and "001463867230", belong to this
        // person, so the row is chosen first.
        elige(kUnEmpleo);
        QWidget *w = control(name);
        QVERIFY2(w, qPrintable(name));
        QCOMPARE(PageInspect::kind(w), kind);
        QCOMPARE(w->parentWidget()->objectName(), parent);
        QCOMPARE(PageInspect::caption(w), text);
        QCOMPARE(w->geometry(), bounds);
    }

    // The tabs in order, every field display only, the lists as the page opens.
    void alAbrir()
    {
        // The tab index is 0 because the page is the only one added to m_tabs.
        QCOMPARE(m_tabs->tabText(0), QStringLiteral("Kardex"));
        auto *folder = control<QTabWidget>(QStringLiteral("oFolder1"));
        QStringList tabs;
        for (int i = 0; i < folder->count(); ++i)
            tabs << folder->tabText(i);
        QCOMPARE(tabs,
                 (QStringList{"Movimientos IMSS", "Pagos/Descuentos", "Ausentismo", "Vacaciones",
                              "Infonavit", "Idiomas", "Escolaridad", "Cursos"}));
        QCOMPARE(folder->currentIndex(), 0);
        for (const QString &name : kCampos)
            QVERIFY2(!control(name)->isEnabled(), qPrintable(name));
        QCOMPARE(control<QComboBox>("oComboMesInicial")->currentText(), QStringLiteral("Enero"));
        QCOMPARE(control<QComboBox>("oComboMesFinal")->currentText(), QStringLiteral("Diciembre"));
        QCOMPARE(control<QComboBox>("oComboAyoInicial")->currentText(), QStringLiteral("2024"));
        // Three years come from the SELECT DISTINCT on ayo_operacion that abre sends.
        QCOMPARE(control<QComboBox>("oComboAyoFinal")->count(), 3);
        auto *lista = control<ArrayBrowse>(QStringLiteral("arrayKardex"));
        // The list shows exactly the people Kardex::trabajadores gives for the current selection.
        QCOMPARE(lista->rowCount(), int(Kardex::trabajadores().size()));
        QCOMPARE(lista->currentRow(), 0);
        // The list, the years, then the first person's card for 2024: once.
        const QString nss = lista->rows().first().value(2).toString().trimmed();
        // The page opened by init is discarded and a new one is opened, so that the statements of
        // one opening can be counted. cleanup later deletes this second page.
        m_session->takeStatements();
        m_tabs->hide();
        delete m_tabs;
        abre();
        const QStringList sent = m_session->takeStatements();
        // The 8 statements are the people list, the years and six statements for the first
        // person's card. The card is loaded once, not once per control that gets filled.
        QCOMPARE(sent.size(), 8);
        // The key is padded after "@llave =" to a fixed width: "   801" here and "  9999" in
        // sinTrabajadores are both six characters.
        QCOMPARE(sent.at(0), QStringLiteral(" EXEC QuelvaroKardexGetEmployees @llave =   801"));
        QVERIFY(sent.at(1).startsWith(QStringLiteral(" SELECT DISTINCT cast(ayo_operacion")));
        QVERIFY(sent.at(2).contains(QStringLiteral("@afiliacion='%1'").arg(nss)));
        // The last statement carries the default range, January to December of 2024, which matches
        // the combos checked above.
        QVERIFY(sent.at(7).contains(QStringLiteral(
            "@mes_operacion_ini =1,@mes_operacion_fin = 12,@ayo_operacion_ini = 2024,"
            "@ayo_operacion_fin = 2024,@Filtro='T',@detalle='Det'")));
        QCOMPARE(m_messages.count(), 0);
    }

    // One employment: the employment fields; several: the employments grid in
    // their place and no employment field; and back again. Every field of the
    // previous person is gone.
    void empleos()
    {
        auto *grupo = control<QGroupBox>(QStringLiteral("grpNomina"));
        auto *empleos = control<ArrayBrowse>(QStringLiteral("arraygrpNomina"));
        elige(kUnEmpleo);
        // With one employment, the group of employment fields shows and the grid stays hidden.
        QVERIFY(grupo->isVisible());
        QVERIFY(!empleos->isVisible());
        QCOMPARE(texto("txtKAlta"), QStringLiteral("08/09/2015"));
        QCOMPARE(texto("txtKPuesto"), QStringLiteral("Auxiliar Contable"));
        QCOMPARE(texto("txtKAmortizacion"), QStringLiteral("2880.16"));
        QCOMPARE(texto("TxtNumCredito"), QStringLiteral("001463867230"));
        QCOMPARE(texto("txtKRFC"), QStringLiteral("MESI-681014-CX7"));
        QCOMPARE(texto("txtKAfiliacion"), QStringLiteral("1311685620-7"));
        QVERIFY(control<ArrayBrowse>("arrayKCursos")->rowCount() > 0);
        QVERIFY(control<ArrayBrowse>("arrayKVacaciones")->rowCount() > 0);

        elige(kDosEmpleos);
        QVERIFY(!grupo->isVisible());
        QVERIFY(empleos->isVisible());
        QCOMPARE(empleos->rowCount(), 2);
        // The second employment row reads 2 in column 1, matching the second company noted on
        // kDosEmpleos.
        QCOMPARE(empleos->rows().at(1).value(1).toInt(), 2);
        QCOMPARE(empleos->rows().at(1).value(2).toInt(), 9001);
        // These fields belong to a single employment or to the credit. With several employments,
        // or with no credit, none of the previous person's values may remain.
        for (const char *name : {"txtKAlta", "txtKFechaAnt", "txtKAntYears", "txtKEdoActual",
                                 "txtKPuesto", "txtKDepartamento", "txtKAmortizacion",
                                 "TxtNumCredito", "txtKTipoInfo", "TxtKPorcentaje"})
            QVERIFY2(texto(name).isEmpty(), name);
        // The grant date is not empty but shows its bare mask, so it is checked apart from the
        // loop.
        QCOMPARE(texto("txtKOtorgamiento"), QStringLiteral("  /  /    "));
        QCOMPARE(texto("txtKRFC"), QStringLiteral("VAPR-880203-127"));
        QCOMPARE(control<ArrayBrowse>("arrayKVacaciones")->rowCount(), 0);

        elige(kUnEmpleo);
        QVERIFY(grupo->isVisible());
        QVERIFY(!empleos->isVisible());
        // Going back to one employment also empties the grid, not just hides it.
        QCOMPARE(empleos->rowCount(), 0);
        QCOMPARE(texto("txtKPuesto"), QStringLiteral("Auxiliar Contable"));
        QCOMPARE(m_messages.count(), 0);
    }

    // No people in the chosen companies: the list stays empty and nothing
    // else is asked but the years.
    void sinTrabajadores()
    {
        // The page from init is dropped by hand so that abre can run again under the empty key.
        // cleanup then deletes the new page at the end of the test.
        cleanup();
        TestSession::useKey(9999);
        m_session->takeStatements();
        abre();
        QCOMPARE(control<ArrayBrowse>("arrayKardex")->rowCount(), 0);
        const QStringList sent = m_session->takeStatements();
        // Only two statements are sent: with no row to select, no card query is made.
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent.at(0), QStringLiteral(" EXEC QuelvaroKardexGetEmployees @llave =  9999"));
        QVERIFY(sent.at(1).startsWith(QStringLiteral(" SELECT DISTINCT cast(ayo_operacion")));
        for (const QString &name : kCampos)
            QVERIFY2(texto(name).isEmpty(), qPrintable(name));
        // The employment group is the default state when no person is loaded.
        QVERIFY(control("grpNomina")->isVisible());
        // Printing names the missing person.
        RecordingReportPresenter presenter;
        ScopedReportPresenter scoped(&presenter);
        control<QPushButton>("oBtnImprimeKardex")->click();
        // Printing with no person selected shows no report, only the message
        // Kardex::mensajeSinTrabajador gives.
        QCOMPARE(presenter.previews.size(), 0);
        QCOMPARE(m_messages.count(), 1);
        QCOMPARE(m_messages.last().text, Kardex::mensajeSinTrabajador());
    }

    // A person the database no longer gives: every field empty.
    void sinDatos()
    {
        elige(kUnEmpleo);
        QVERIFY(!texto("txtKCURP").isEmpty());
        // The key changes after the card has loaded, so "Actualizar" reloads the same person under
        // a key that returns nothing.
        TestSession::useKey(9999); // no companies under this key
        control<QPushButton>("oBtnRefresh")->click();
        for (const QString &name : kCampos)
            QVERIFY2(texto(name).isEmpty(), qPrintable(name));
        for (const char *grid :
             {"arregloKIMSS", "arrayKPagos", "arrayKAusentismo", "arrayKVacaciones", "arrayIdiomas",
              "arrayKEscolaridad", "arrayKCursos"})
            QCOMPARE(control<ArrayBrowse>(grid)->rowCount(), 0);
    }

    // The month range counts once "Actualizar" is pressed.
    void actualizar()
    {
        elige(kUnEmpleo);
        // The payments row count under the default 2024 range, kept to compare with the narrower
        // range.
        const int lineas2024 = control<ArrayBrowse>("arrayKPagos")->rowCount();
        // Combo indexes count from 0 and months from 1. Index 2 is March and index 3 is April,
        // which is why parametros reads 3 and 4.
        control<QComboBox>("oComboMesInicial")->setCurrentIndex(2);
        control<QComboBox>("oComboAyoInicial")->setCurrentText(QStringLiteral("2023"));
        control<QComboBox>("oComboMesFinal")->setCurrentIndex(3);
        control<QComboBox>("oComboAyoFinal")->setCurrentText(QStringLiteral("2023"));
        // The statements caused by the combo changes are dropped. The grid must still hold the
        // 2024 rows, since new values only count once "Actualizar" is pressed.
        m_session->takeStatements();
        QCOMPARE(control<ArrayBrowse>("arrayKPagos")->rowCount(), lineas2024);
        QCOMPARE(m_page->parametros(), (ParametrosKardex{kUnEmpleo, 3, 2023, 4, 2023, true}));
        control<QPushButton>("oBtnRefresh")->click();
        const QStringList sent = m_session->takeStatements();
        // A refresh of the selected person sends six statements, and the second carries the new
        // range.
        QCOMPARE(sent.size(), 6);
        QVERIFY(sent.at(1).contains(
            QStringLiteral("@mes_operacion_ini =3,@mes_operacion_fin = 4,@ayo_operacion_ini = 2023,"
                           "@ayo_operacion_fin = 2023")));
        // Column 0 of each payment row is its year, and all of them fall in 2023.
        for (const Row &r : control<ArrayBrowse>("arrayKPagos")->rows())
            QCOMPARE(r.value(0).toInt(), 2023);
        QVERIFY(control<ArrayBrowse>("arrayKPagos")->rowCount() < lineas2024);
    }

    // A month typed into its list: the beginning of a name picks that month,
    // anything else goes back to the month chosen; the list keeps its twelve.
    void mesEscrito_data()
    {
        QTest::addColumn<QString>("escrito");
        QTest::addColumn<QString>("mes");
        QTest::addColumn<int>("numero");
        QTest::newRow("a whole name") << "Abril" << "Abril" << 4;
        QTest::newRow("its beginning, in lower case") << "mar" << "Marzo" << 3;
        QTest::newRow("no month") << "Treceavo" << "Enero" << 1;
        QTest::newRow("a number") << "13" << "Enero" << 1;
    }
    void mesEscrito()
    {
        QFETCH(QString, escrito);
        QFETCH(QString, mes);
        QFETCH(int, numero);
        auto *combo = control<QComboBox>("oComboMesInicial");
        // Starting from January, input that is not a month falls back to "Enero" and 1.
        combo->setCurrentIndex(0);
        combo->setFocus();
        // Selecting the whole text first makes the typed letters replace "Enero" instead of being
        // added to it.
        combo->lineEdit()->selectAll();
        QTest::keyClicks(combo->lineEdit(), escrito);
        QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
        // Twelve items means Return did not add the typed text to the list as a new item.
        QCOMPARE(combo->count(), 12);
        QCOMPARE(combo->currentText(), mes);
        // Example: "mar" shows "Marzo", and parametros then holds 3.
        QCOMPARE(m_page->parametros().mesInicial, numero);
    }

    // The print button asks the question; the answer is the "Detalle" variable.
    void imprimir_data()
    {
        QTest::addColumn<bool>("respuesta");
        QTest::addColumn<QString>("detalle");
        QTest::newRow("sí") << true << "1";
        QTest::newRow("no") << false << "0";
    }

    void imprimir()
    {
        QFETCH(bool, respuesta);
        QFETCH(QString, detalle);
        elige(kUnEmpleo);
        Inspector inspector;
        ScopedReportPresenter scoped(&inspector);
        // The scripted answer is given to the yes/no question the button asks.
        m_messages.scriptAnswers({respuesta});
        control<QPushButton>("oBtnImprimeKardex")->click();
        QCOMPARE(m_messages.count(), 1);
        QCOMPARE(m_messages.last().kind, MsgKind::YesNo);
        QCOMPARE(
            m_messages.last().text,
            QStringLiteral("¿ Deseas imprimir el detalle de las percepciones y deducciones ?"));
        // A single preview means the report was produced once per click.
        QCOMPARE(inspector.variables.size(), 1);
        // The answer is the last variable passed to the report: "1" for yes and "0" for no.
        QCOMPARE(inspector.variables.first().last(),
                 (Report::TemplateVariable{"ZUNT", "Detalle", detalle}));
        // The variable before it states the default range, January to December of 2024.
        QCOMPARE(inspector.variables.first().at(inspector.variables.first().size() - 2).value,
                 QStringLiteral("'El reporte se genero desde ENERO del 2024 hasta Diciembre del "
                                "2024'"));
    }
};

// The class is declared in this .cpp with Q_OBJECT, so the moc output is included at the end of
// the file.
QTEST_MAIN(TestTFldKardex)
#include "tst_tfldkardex.moc"
