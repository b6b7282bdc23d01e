// The payroll reports page offscreen at scale 1 on the demo database (company
// 1 chosen): the list of reports sets up the filters each report uses (shown,
// enabled, filled), the user's year choice refills the lists, and the button
// sends the chosen report's statement with the controls' values.

#include "support/TestSession.h"

#include "app/FolderRegistry.h"
#include "core/Messages.h"
#include "core/Paths.h"
#include "folders/reportes/Reportes.h"
#include "folders/reportes/TFldReportes.h"
#include "output/report/ReportPresenter.h"
#include "ui/FormKit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <memory>

void registraCarpetaReportes();

class TestTFldReportes : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestSession> m_session;
    QTabWidget *m_tabs = nullptr;
    TFldReportes *m_page = nullptr;

    template <typename T = QWidget> T *control(const char *name)
    {
        return m_page->findChild<T *>(QString::fromLatin1(name));
    }

    void elige(int n)
    {
        auto *list = control<QListWidget>("oListbox1");
        QListWidgetItem *item = list->item(n - 1);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(item).center());
    }

    // One letter per group: V shown and enabled, D shown disabled, O hidden.
    QString estado(const char *group, const char *inner = nullptr)
    {
        QWidget *g = control(group);
        QWidget *c = inner ? control(inner) : g;
        if (!g->isVisible())
            return QStringLiteral("O");
        return c->isEnabled() ? QStringLiteral("V") : QStringLiteral("D");
    }

private slots:
    void initTestCase()
    {
        FormKit::initResources();
        FormKit::setScale(1.0);
        m_session = std::make_unique<TestSession>();
        QVERIFY(m_session->choose(4471, {1}));
        FolderRegistry::olvida(QStringLiteral("Reportes"));
        registraCarpetaReportes();
    }
    void cleanupTestCase() { m_session.reset(); }

    void init()
    {
        m_tabs = new QTabWidget;
        m_tabs->resize(786, 540);
        const FolderRegistry::Factory factory = FolderRegistry::busca(QStringLiteral("REPORTES"));
        QVERIFY(bool(factory));
        m_page = qobject_cast<TFldReportes *>(factory());
        QVERIFY(m_page);
        m_page->New(m_tabs);
        m_tabs->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_tabs));
    }
    void cleanup()
    {
        delete m_tabs;
        m_tabs = nullptr;
        m_page = nullptr;
    }

    void abre()
    {
        QCOMPARE(m_tabs->tabText(0), QStringLiteral("Reportes"));
        QCOMPARE(m_page->reporte(), 1);
        QCOMPARE(control<QListWidget>("oListbox1")->count(), 12);
        QVERIFY(control<QComboBox>("cmbYear")->count() > 0);
        QCOMPARE(control<QCheckBox>("oCheckbox1")->isChecked(), true);
    }

    // The arrow keys choose a report as the mouse does: the controls are set
    // up for it, and the one the list shows is the one printed.
    void teclado()
    {
        elige(3);
        auto *list = control<QListWidget>("oListbox1");
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(m_page->reporte(), 4);
        QVERIFY(control("grpFechas")->isVisible());
        QVERIFY(!control("grpYears")->isVisible());
        QTest::keyClick(list, Qt::Key_Up);
        QTest::keyClick(list, Qt::Key_Up);
        QCOMPARE(m_page->reporte(), 2);
        QCOMPARE(list->currentRow() + 1, m_page->reporte());
        QVERIFY(!control("grpFechas")->isVisible());
        QVERIFY(control("grpYears")->isVisible());
    }

    // Tipo de Reporte, Año, Tipo de Nómina, Periodo, Mes, Nominas, Fechas,
    // Detalle por periodo, second period, after choosing report n from report 1.
    void controles_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("expected");
        QTest::newRow("1") << 1 << "VVVVDD O O O";
        QTest::newRow("2") << 2 << "VVVVVV O O O";
        QTest::newRow("3") << 3 << "DVVVVD O O O";
        QTest::newRow("4") << 4 << "VOOOOD V O O";
        QTest::newRow("5") << 5 << "DVVVVD O O O";
        QTest::newRow("6") << 6 << "VVVVVV O O O";
        QTest::newRow("7") << 7 << "VVVVVD O O O";
        QTest::newRow("8") << 8 << "VVDDDD O O O";
        QTest::newRow("9") << 9 << "VVVDDD O O O";
        QTest::newRow("10") << 10 << "VVVDDD O O O";
        QTest::newRow("11") << 11 << "VVVVVV O V V";
        QTest::newRow("12") << 12 << "VVVVVV O O O";
    }
    void controles()
    {
        QFETCH(int, n);
        QFETCH(QString, expected);
        elige(n);
        QCOMPARE(m_page->reporte(), n);
        const QString text = estado("oGroupBox4", "oCombobox2") + estado("grpYears", "cmbYear") +
                             estado("grpTipoNomina", "cmbTipoNomina1") + estado("grpPeriodo") +
                             estado("grpMes") + estado("oGroupBox3") + QLatin1Char(' ') +
                             estado("grpFechas") + QLatin1Char(' ') + estado("oCheckbox9") +
                             QLatin1Char(' ') + estado("oCombobox1");
        QCOMPARE(text, expected);
    }

    // Report 7 after report 3 leaves "Tipo de Reporte" as report 3 left it.
    void tipoReporteQuedaComoEstaba()
    {
        elige(3);
        elige(7);
        QVERIFY(!control("oCombobox2")->isEnabled());
        QCOMPARE(control<QComboBox>("oCombobox2")->currentIndex(), 0);
    }

    // A new year refills the lists that depend on it, in order: the payroll
    // types and the periods, and for the reports with months the months and
    // the periods again; reports 4 and 8 refill nothing.
    void cambioDeAyo_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("expected");
        QTest::newRow("1") << 1 << "tipos periodos";
        QTest::newRow("2") << 2 << "tipos periodos meses periodos";
        QTest::newRow("8") << 8 << "";
        QTest::newRow("9") << 9 << "tipos periodos";
    }
    void cambioDeAyo()
    {
        QFETCH(int, n);
        QFETCH(QString, expected);
        elige(n);
        auto *years = control<QComboBox>("cmbYear");
        QVERIFY(years->count() > 1);
        m_session->sent.clear();
        // As the user picks it (the list reacts to a choice, not to a set index).
        QTest::keyClick(years, years->currentIndex() == 0 ? Qt::Key_Down : Qt::Key_Up);
        QStringList lists;
        for (const QString &statement : m_session->takeStatements()) {
            if (statement.contains(QLatin1String("Tiposnom"), Qt::CaseInsensitive) ||
                statement.contains(QLatin1String("TiposNom"), Qt::CaseInsensitive))
                lists.append(QStringLiteral("tipos"));
            else if (statement.contains(QLatin1String("Periodos"), Qt::CaseInsensitive))
                lists.append(QStringLiteral("periodos"));
            else if (statement.contains(QLatin1String("Meses"), Qt::CaseInsensitive))
                lists.append(QStringLiteral("meses"));
            else
                lists.append(statement);
        }
        QCOMPARE(lists.join(QLatin1Char(' ')), expected);
    }

    // A report's lists are asked for under the report number 0 while it is set
    // up, and under its own number when the user changes the year.
    void numeroDeReporte()
    {
        const auto numeros = [this] {
            QStringList out;
            for (const QString &statement : m_session->takeStatements()) {
                if (statement.contains(QLatin1String("TiposnomReportes")))
                    out.append(QStringLiteral("tipos ") + statement.section(QLatin1Char(','), -1));
                else if (statement.contains(QLatin1String("PeriodosReportes")))
                    out.append(QStringLiteral("periodos ") +
                               statement.section(QLatin1Char(','), -1));
            }
            return out.join(QLatin1Char(' '));
        };
        m_session->sent.clear();
        elige(3);
        QCOMPARE(numeros(), QStringLiteral("tipos 0 periodos 0"));
        auto *years = control<QComboBox>("cmbYear");
        QVERIFY(years->count() > 1);
        QTest::keyClick(years, years->currentIndex() == 0 ? Qt::Key_Down : Qt::Key_Up);
        QCOMPARE(numeros(), QStringLiteral("tipos 3 periodos 3"));
    }

    // A new payroll type refills the periods, except for reports 9 and 10,
    // which use no period.
    void cambioDeTipo_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("statements");
        QTest::newRow("1") << 1 << 1;
        QTest::newRow("9") << 9 << 0;
        QTest::newRow("10") << 10 << 0;
    }
    void cambioDeTipo()
    {
        QFETCH(int, n);
        QFETCH(int, statements);
        elige(n);
        auto *types = control<QComboBox>("cmbTipoNomina1");
        if (types->count() < 2)
            QSKIP("the demo year has one payroll type");
        m_session->sent.clear();
        QTest::keyClick(types, types->currentIndex() == 0 ? Qt::Key_Down : Qt::Key_Up);
        const QStringList sent = m_session->takeStatements();
        QCOMPARE(sent.size(), statements);
        for (const QString &statement : sent)
            QVERIFY2(statement.contains(QLatin1String("Periodos"), Qt::CaseInsensitive),
                     qPrintable(statement));
    }

    // Report 6 from the page: the workbook lands in the working folder and
    // the page says where.
    void sabana()
    {
        elige(6);
        const QString file = QDir(Paths::workDir()).filePath(QStringLiteral("TotPerDed.xlsx"));
        QFile::remove(file);
        ScopedMessageRecorder recorder;
        QTest::mouseClick(control<QPushButton>("btnReportesGenerales"), Qt::LeftButton);
        QCOMPARE(recorder.entries().size(), 1);
        QCOMPARE(recorder.entries().first().text,
                 QStringLiteral("Se genero correctamente el archivo: ") + file);
        QVERIFY(QFileInfo(file).size() > 0);
    }

    // The button sends report 2 with the first type, period 0 (all periods)
    // and "Todas" giving way to Aguinaldo.
    void imprime()
    {
        elige(2);
        control<QCheckBox>("oCheckbox7")->setChecked(true);
        ScopedMessageRecorder recorder;
        RecordingReportPresenter presenter;
        ScopedReportPresenter scoped(&presenter);
        m_session->sent.clear();
        QTest::mouseClick(control<QPushButton>("btnReportesGenerales"), Qt::LeftButton);
        const QStringList sent = m_session->takeStatements();
        QVERIFY(!sent.isEmpty());
        const ParametrosReportes p = m_page->parametros();
        QCOMPARE(sent.first(),
                 QStringLiteral(" exec Obten_QuelvaroPoliza %1,0,%2,'','''AGI''',1,4471")
                     .arg(p.tipoNomina)
                     .arg(p.ayo));
        QVERIFY(!control<QCheckBox>("oCheckbox1")->isChecked());
    }
};

QTEST_MAIN(TestTFldReportes)
#include "tst_tfldreportes.moc"
