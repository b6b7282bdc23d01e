// The executive summary of users, HR and training on the demo database
// (companies 1 and 2: June 2024): the statements of the opening with the
// systems' two-letter codes, the HR and training figures by column, each
// section's report with the systems' names, and the whole summary with its
// seven data sets, the empty layouts standing in for a key without companies.

#include "support/PdfText.h"
#include "support/TestSession.h"

#include "core/Messages.h"
#include "folders/ejecutivootros/InformeEjecutivoOtros.h"
#include "gateway/TSQLQuery.h"
#include "output/report/ReportPresenter.h"

#include <QLocale>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

namespace IEO = InformeEjecutivoOtros;
using Seccion = IEO::Seccion;

Q_DECLARE_METATYPE(Seccion)

namespace {

// The padded session key as the expected statements print it; init restores key 55 before each
// test.
const QString kLlave = QStringLiteral("   55");

QString dinero(qint64 centavos)
{
    // Same money format as the templates: 50 centavos is expected as "0.50", and 1234567 as
    // "12,345.67".
    return QStringLiteral("%1.%2")
        .arg(QLocale(QLocale::English).toString(centavos / 100))
        .arg(centavos % 100, 2, 10, QLatin1Char('0'));
}

} // namespace

class TestInformeEjecutivoOtros : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestSession> m_session;
    ScopedMessageRecorder m_messages;

private slots:
    void initTestCase()
    {
        m_session = std::make_unique<TestSession>();
        // Chooses key 55 with companies 1 and 2; the RH sum in the summary test is taken under
        // this key.
        QVERIFY(m_session->choose(55, {1, 2}));
        // Installs the templates for the three lists, the four top-ten sections and the whole
        // summary.
        m_session->installTemplates(
            {"listadoInformeEjecutivoAccesos.fr3", "listadoInformeEjecutivoRH.fr3",
             "listadoInformeEjecutivoCapa.fr3", "listadoInformeEjecutivoTopNomina.fr3",
             "listadoInformeEjecutivoTopUsuarios.fr3", "listadoInformeEjecutivoTopRH.fr3",
             "listadoInformeEjecutivoTopCapa.fr3", "listadoInformeEjecutivoOtros.fr3"});
    }

    void init()
    {
        // Tests that switch to the key without companies would otherwise leave it set for the next
        // test.
        TestSession::useKey(55);
        m_messages.clear();
        // Discards earlier statements, so each comparison sees only the test's own statements.
        m_session->takeStatements();
    }

    void cleanupTestCase() { m_session.reset(); }

    // The lists are asked for with the systems' codes, in the page's order.
    void consultasAlAbrir()
    {
        // On opening, the page sends the three lists first. The four top-ten queries follow with
        // two-letter codes in the order US, RH, CA, NO.
        IEO::CargaInformacion(IEO::Periodo{2024, 1});
        const QString top = QStringLiteral(" exec getInformeEjecutivoTop10 2024,1,'%1',   55,'N'");
        QCOMPARE(m_session->takeStatements(),
                 (QStringList{" exec getInformeEjecutivoAccesos 2024,1,   55,'N'",
                              " exec getInformeEjecutivoRH 2024,1,   55,'N'",
                              " exec getInformeEjecutivoCapa 2024,1,   55,'N'", top.arg("US"),
                              top.arg("RH"), top.arg("CA"), top.arg("NO")}));
    }

    // Applications are column 2 of the HR row, interviews column 3; training from column 3.
    void cifras()
    {
        const IEO::Cifras c = IEO::CargaInformacion(IEO::Periodo{2024, 6});
        const Row rh = appData().oNomina->obtenInformeEjecutivo(2024, 6, "RH").rows.value(0);
        const Row capa = appData().oNomina->obtenInformeEjecutivo(2024, 6, "Capa").rows.value(0);
        // The HR figures start at column 1, so rh[i] matches column i + 1; only the first, second
        // and ninth values are checked.
        QCOMPARE(c.rh[0], rh.value(1));
        QCOMPARE(c.rh[1], rh.value(2));
        QCOMPARE(c.rh[8], rh.value(9));
        // Training figures start at column 2 instead, so capa[i] matches column i + 2, up to
        // capa[7] at column 9.
        QCOMPARE(c.capa[0], capa.value(2));
        QCOMPARE(c.capa[7], capa.value(9));
        QVERIFY(!c.usuarios.isEmpty());
        // Users come back as a grid whose rows have four columns.
        QCOMPARE(c.usuarios.first().size(), 4);
        // A top-ten list has at most ten rows; the payroll list's first row holds rank 1 in column
        // 1.
        QVERIFY(c.topNomina.size() <= 10);
        QVERIFY(!c.topNomina.isEmpty());
        QCOMPARE(c.topNomina.first().value(1).toInt(), 1); // first place first
    }

    void sinEmpresas()
    {
        // The key without companies leaves the lists empty and the training figures all zero.
        appData().oLlaveTemporal = QStringLiteral(" 9999");
        const IEO::Cifras c = IEO::CargaInformacion(IEO::Periodo{2024, 6});
        QVERIFY(c.usuarios.isEmpty());
        QVERIFY(c.topCapa.isEmpty());
        for (const QVariant &v : c.capa)
            QCOMPARE(v.toInt(), 0);
    }

    // Each link: its template and the system's name, unchanged, in the statement.
    void reporteDeSeccion_data()
    {
        QTest::addColumn<Seccion>("seccion");
        QTest::addColumn<QString>("plantilla");
        QTest::addColumn<QString>("statement");
        const QString top = QStringLiteral(" exec getInformeEjecutivoTop10 2024,6,'%1',   55,'S'");
        // The section links name the systems in full ("Nomina", "Usuarios", "RH", "CAPA") where
        // the opening uses two-letter codes; Capa's own statement is also sent as "CAPA".
        QTest::newRow("usuarios") << Seccion::Usuarios << "listadoInformeEjecutivoAccesos.fr3"
                                  << " exec getInformeEjecutivoAccesos 2024,6,   55,'S'";
        QTest::newRow("rh") << Seccion::RH << "listadoInformeEjecutivoRH.fr3"
                            << " exec getInformeEjecutivoRH 2024,6,   55,'S'";
        QTest::newRow("capa") << Seccion::Capa << "listadoInformeEjecutivoCapa.fr3"
                              << " exec getInformeEjecutivoCAPA 2024,6,   55,'S'";
        QTest::newRow("top nomina")
            << Seccion::TopNomina << "listadoInformeEjecutivoTopNomina.fr3" << top.arg("Nomina");
        QTest::newRow("top usuarios")
            << Seccion::TopUsuarios << "listadoInformeEjecutivoTopUsuarios.fr3"
            << top.arg("Usuarios");
        QTest::newRow("top rh") << Seccion::TopRH << "listadoInformeEjecutivoTopRH.fr3"
                                << top.arg("RH");
        QTest::newRow("top capa") << Seccion::TopCapa << "listadoInformeEjecutivoTopCapa.fr3"
                                  << top.arg("CAPA");
    }

    void reporteDeSeccion()
    {
        QFETCH(Seccion, seccion);
        QFETCH(QString, plantilla);
        QFETCH(QString, statement);
        // The template name is checked on its own first, so a mismatch is reported apart from the
        // statement comparison.
        QCOMPARE(IEO::plantilla(seccion), plantilla);
        // A recording presenter keeps each preview's file name without producing a PDF.
        RecordingReportPresenter presenter;
        ScopedReportPresenter scoped(&presenter);
        QVERIFY(IEO::ReporteIE(IEO::Periodo{2024, 6}, seccion));
        QCOMPARE(m_session->takeStatements(), QStringList{statement});
        QCOMPARE(presenter.previews.size(), 1);
        // The preview must open the section's own template.
        QVERIFY(presenter.previews.first().fileName.endsWith(plantilla));
        QCOMPARE(m_messages.count(), 0);
    }

    void reporteSinDatos()
    {
        appData().oLlaveTemporal = QStringLiteral(" 9999");
        // A top-ten section without rows returns false and shows the one no-information message.
        QVERIFY(!IEO::ReporteIE(IEO::Periodo{2024, 6}, Seccion::TopRH));
        QCOMPARE(m_messages.count(), 1);
        QCOMPARE(m_messages.last().text,
                 QStringLiteral("El reporte no puede ser generado, no se encontro información."));
    }

    // The seven sections in one report; the HR money lent in the year is
    // printed to the cent. Without companies every section is its empty layout.
    void resumen_data()
    {
        QTest::addColumn<QString>("llave");
        QTest::addColumn<QStringList>("statements");
        // Builds the summary's expected statements. Under the empty key, each section query is
        // followed by its "Vacio" statement, some of which end in a blank that is part of the
        // expected text. The summary asks for the top-ten lists in the order NO, CA, US, RH, which
        // differs from the opening's order.
        const auto lista = [](const QString &llave, bool vacios) {
            const QString top = QStringLiteral(" exec getInformeEjecutivoTop10 2024,6,'%1',%2,'S'");
            QStringList s{" exec getInformeEjecutivoAccesos 2024,6," + llave + ",'S'"};
            if (vacios)
                s << " exec getInformeEjecutivoAccesosVacio ";
            s << " exec getInformeEjecutivoRH 2024,6," + llave + ",'S'";
            if (vacios)
                s << " exec getInformeEjecutivoRHVacio";
            s << " exec getInformeEjecutivoCapa 2024,6," + llave + ",'S'";
            if (vacios)
                s << " exec getInformeEjecutivoCapaVacio";
            for (const char *code : {"NO", "CA", "US", "RH"}) {
                s << top.arg(QLatin1String(code), llave);
                if (vacios)
                    s << " exec getInformeEjecutivoTop10Vacio ";
            }
            return s;
        };
        QTest::newRow("empresas 1 y 2") << kLlave << lista(kLlave, false);
        QTest::newRow("sin empresas") << " 9999" << lista(QStringLiteral(" 9999"), true);
    }

    void resumen()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        QFETCH(QString, llave);
        QFETCH(QStringList, statements);
        // prestado stays 0 for the key without companies, so that report is expected to print
        // "0.00".
        qint64 prestado = 0;
        if (llave == kLlave) {
            // Asks for the HR data with the fourth argument set, to get a query with all its rows.
            // Column 5 is then summed in centavos.
            auto rh = appData().oNomina->obtenInformeEjecutivo(2024, 6, "RH", true);
            QVERIFY(rh.query);
            for (const Row &row : rh.query->allRows())
                prestado += cents(row.at(5));
            // A positive sum shows the demo data has money lent, so the later check is not between
            // zeros.
            QVERIFY(prestado > 0);
        }
        // Drops the statement of that direct query, so only the summary's statements are compared.
        m_session->takeStatements();
        // The key is switched only after the sum, since the sum is always taken under key 55.
        appData().oLlaveTemporal = llave;
        PdfReportPresenter presenter(m_session->path(QStringLiteral("otros")));
        ScopedReportPresenter scoped(&presenter);
        QVERIFY(IEO::imprimeResumen(IEO::Periodo{2024, 6}));
        QCOMPARE(m_session->takeStatements(), statements);
        QCOMPARE(presenter.written().size(), 1);
        const QString text = pdfText(presenter.written().first());
        // Each title is searched for from where the previous one was found, which checks the order
        // of the seven sections.
        qsizetype at = 0;
        for (const char *titulo :
             {"ACCESOS DE LOS USUARIOS", "RECURSOS HUMANOS", "HABILIDAD Y ADIESTRAMIENTO",
              "MÁS ACTIVOS DE NÓMINA", "MÁS ACTIVOS DE HABILIDAD", "MÁS ACTIVOS DE USUARIOS",
              "MÁS ACTIVOS DE RECURSOS HUMANOS"}) {
            const qsizetype found = text.indexOf(QString::fromUtf8(titulo), at);
            QVERIFY2(found >= 0, titulo);
            at = found;
        }
        // The year's money lent must appear formatted to the cent.
        QVERIFY2(text.contains(dinero(prestado)), qPrintable(dinero(prestado) + "\n" + text));
        QCOMPARE(m_messages.count(), 0);
    }
};

QTEST_MAIN(TestInformeEjecutivoOtros)
#include "tst_informeejecutivootros.moc"
