// The executive payroll summary's actions on the demo database (companies 1
// and 2 chosen: operating month June 2024): the months before the operating
// month, the statements the page sends on opening, the figures it shows, and
// the reports, whose printed totals are checked to the cent against the
// stored payroll.

#include "support/PdfText.h"
#include "support/TestSession.h"

#include "core/Messages.h"
#include "folders/ejecutivo/InformeEjecutivoNomina.h"
#include "gateway/TSQLQuery.h"
#include "output/report/ReportPresenter.h"

#include <QLocale>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

namespace IE = InformeEjecutivoNomina;
using Seccion = IE::Seccion;

Q_DECLARE_METATYPE(Seccion)

namespace {

// The session's temporary key as the expected statements print it, five characters wide; init
// switches back to key 55 before every test, so each expected statement can embed this text.
const QString kLlave = QStringLiteral("   55");

// An amount in centavos as the templates print it ("#,##0.00").
QString dinero(qint64 centavos)
{
    // Only the whole pesos go through the English locale, which groups them with commas; the cents
    // are padded to two digits. For example, 123456 centavos gives "1,234" and "56", printed
    // "1,234.56", and 5 centavos gives "0.05".
    const QString entero = QLocale(QLocale::English).toString(centavos / 100);
    return QStringLiteral("%1.%2").arg(entero).arg(centavos % 100, 2, 10, QLatin1Char('0'));
}

QString cuenta(qint64 n)
{
    // Counts use the same English grouping, so 12345 is expected as "12,345" in the extracted
    // report text.
    return QLocale(QLocale::English).toString(n);
}

// Builds the seven statements the page sends for a period, in the page's order. Mopers and
// Integracion come for the month itself, then payments for the month and the two months before it,
// then Trabajadores and Variables, each with the trailing 'N' argument.
QStringList seccionesDelMes(int year, int mes, const QString &llave)
{
    // The helper fills in the section name, year, month and key; the key text is used as given,
    // including its leading blanks.
    const auto s = [&](const QString &name, int y, int m) {
        return QStringLiteral(" exec getInformeEjecutivo%1 %2,%3,%4,'N'")
            .arg(name)
            .arg(y)
            .arg(m)
            .arg(llave);
    };
    // The months before wrap across January. For mes 1 they are 12 and 11 of the previous year.
    // For mes 2 they are 1 of the same year and 12 of the previous year. For mes 6 they are 5 and
    // 4 of the same year.
    const int mes1 = mes == 1 ? 12 : mes - 1;
    const int year1 = mes == 1 ? year - 1 : year;
    const int mes2 = mes <= 2 ? mes + 10 : mes - 2;
    const int year2 = mes <= 2 ? year - 1 : year;
    // The order of this list matters, because the test compares it with the logged statements as a
    // whole list.
    return {s(QStringLiteral("Mopers"), year, mes),
            s(QStringLiteral("Integracion"), year, mes),
            s(QStringLiteral("PagosyDescuentos"), year, mes),
            s(QStringLiteral("PagosyDescuentos"), year1, mes1),
            s(QStringLiteral("PagosyDescuentos"), year2, mes2),
            s(QStringLiteral("Trabajadores"), year, mes),
            s(QStringLiteral("Variables"), year, mes)};
}

} // namespace

// All tests share one session opened in initTestCase. Any test may change the temporary key, so
// init restores it and empties the message and statement logs before each test runs.
class TestInformeEjecutivoNomina : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestSession> m_session;
    // Records the messages the code under test shows, so tests can check their count, kind, title
    // and text instead of showing a dialog.
    ScopedMessageRecorder m_messages;

private slots:
    void initTestCase()
    {
        // Connects once for the whole run; later tests only change the key, not the connection.
        m_session = std::make_unique<TestSession>();
        QVERIFY(m_session->connected());
        // Chooses key 55 with companies 1 and 2; every stored-value query below filters on the
        // same two companies.
        QVERIFY(m_session->choose(55, {1, 2}));
        // Installs the five section templates and the whole-payroll template that the report tests
        // load.
        m_session->installTemplates(
            {"listadoInformeEjecutivoMopers.fr3", "listadoInformeEjecutivoIntegracion.fr3",
             "listadoInformeEjecutivoPagosyDescuentos.fr3",
             "listadoInformeEjecutivoTrabajadores.fr3", "listadoInformeEjecutivoVariables.fr3",
             "listadoInformeEjecutivoNomina.fr3"});
    }

    void init()
    {
        // Several tests switch the temporary key to " 9999", which has no companies; restoring key
        // 55 here keeps that change from reaching the next test.
        TestSession::useKey(55);
        m_messages.clear();
        // Discards the statements logged so far, so each test's takeStatements call returns only
        // what that test sent.
        m_session->takeStatements();
    }

    // Destroys the session explicitly at the end of the run, not when the test object is
    // destroyed.
    void cleanupTestCase() { m_session.reset(); }

    // The months before January and February fall in the year before.
    void mesesPrevios_data()
    {
        QTest::addColumn<int>("mes");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("mesPrevio");
        QTest::addColumn<int>("yearPrevio");
        // Every row is checked against the year 2024, so an expected year of 2023 marks a step
        // back across January.
        QTest::newRow("enero -1") << 1 << -1 << 12 << 2023;
        QTest::newRow("enero -2") << 1 << -2 << 11 << 2023;
        QTest::newRow("febrero -1") << 2 << -1 << 1 << 2024;
        QTest::newRow("febrero -2") << 2 << -2 << 12 << 2023;
        QTest::newRow("marzo -2") << 3 << -2 << 1 << 2024;
        QTest::newRow("diciembre -2") << 12 << -2 << 10 << 2024;
        // An offset of zero returns the month and year unchanged.
        QTest::newRow("junio, el mes mismo") << 6 << 0 << 6 << 2024;
    }

    void mesesPrevios()
    {
        QFETCH(int, mes);
        QFETCH(int, offset);
        QFETCH(int, mesPrevio);
        QFETCH(int, yearPrevio);
        // The month and the year come from two separate calls that take the same offset; both have
        // to agree for every row.
        QCOMPARE(IE::obtenMes(mes, offset), mesPrevio);
        QCOMPARE(IE::obtenYear(2024, mes, offset), yearPrevio);
    }

    void nombresDeMes_data()
    {
        QTest::addColumn<int>("mes");
        QTest::addColumn<QString>("nombre");
        QTest::newRow("1") << 1 << "Enero";
        QTest::newRow("9") << 9 << "Septiembre";
        QTest::newRow("12") << 12 << "Diciembre";
        // Months outside 1 to 12 give an empty name rather than a failure.
        QTest::newRow("0") << 0 << "";
        QTest::newRow("13") << 13 << "";
    }

    void nombresDeMes()
    {
        QFETCH(int, mes);
        QFETCH(QString, nombre);
        QCOMPARE(IE::ObtenNombreMes(mes), nombre);
    }

    void plantillasYSecciones_data()
    {
        QTest::addColumn<Seccion>("seccion");
        QTest::addColumn<QString>("plantilla");
        QTest::addColumn<QString>("enPantalla");
        QTest::addColumn<QString>("enResumen");
        QTest::newRow("mopers") << Seccion::Mopers << "listadoInformeEjecutivoMopers.fr3"
                                << "Mopers"
                                << "Mopers";
        QTest::newRow("integracion")
            << Seccion::Integracion << "listadoInformeEjecutivoIntegracion.fr3"
            << "Integracion"
            << "Integracion";
        QTest::newRow("pagos") << Seccion::PagosYDescuentos
                               << "listadoInformeEjecutivoPagosyDescuentos.fr3"
                               << "PagosyDescuentos"
                               << "PagosYDescuentos";
        QTest::newRow("trabajadores")
            << Seccion::Trabajadores << "listadoInformeEjecutivoTrabajadores.fr3"
            << "Trabajadores"
            << "Trabajadores";
        QTest::newRow("variables") << Seccion::Variables << "listadoInformeEjecutivoVariables.fr3"
                                   << "Variables"
                                   << "Variables";
        QTest::newRow("todo") << Seccion::Todo << "listadoInformeEjecutivoNomina.fr3"
                              << ""
                              << "";
    }

    void plantillasYSecciones()
    {
        QFETCH(Seccion, seccion);
        QFETCH(QString, plantilla);
        QFETCH(QString, enPantalla);
        QFETCH(QString, enResumen);
        // Template, on-screen name and summary name are checked for each section value, so a new
        // section needs a row here.
        QCOMPARE(IE::plantilla(seccion), plantilla);
        QCOMPARE(IE::nombreSeccion(seccion), enPantalla);
        QCOMPARE(IE::nombreSeccionResumen(seccion), enResumen);
    }

    // The operating month, or nothing for a key without companies.
    void mesDeOperacion()
    {
        // For key 55 the operating month is June 2024, read with one statement that carries the
        // padded key.
        QCOMPARE(IE::CargaMes(), std::optional<IE::Periodo>(IE::Periodo{2024, 6}));
        QCOMPARE(m_session->takeStatements(), QStringList{"exec getInformeEjecutivoMes " + kLlave});
        // With the key that has no companies, no operating month is found, and CargaMes returns
        // nullopt instead of a default period.
        appData().oLlaveTemporal = QStringLiteral(" 9999");
        QCOMPARE(IE::CargaMes(), std::nullopt);
        // Printing then says why nothing can be printed.
        QVERIFY(!IE::imprime(ParametrosInformeEjecutivoNomina()));
        // Printing with default parameters fails and shows exactly one message, whose text is
        // mensajeSinPeriodo and whose title is "Atención!!!".
        QCOMPARE(m_messages.count(), 1);
        QCOMPARE(m_messages.last().text, IE::mensajeSinPeriodo());
        QCOMPARE(m_messages.last().title, QStringLiteral("Atención!!!"));
    }

    // The page's seven section queries, in its order, for January (the two
    // months before in the year before) and for June.
    void consultasAlAbrir_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("mes");
        QTest::newRow("enero") << 2024 << 1;
        // February checks the mixed case: the month before is in the same year, the one two back
        // is in the year before.
        QTest::newRow("febrero") << 2024 << 2;
        QTest::newRow("junio") << 2024 << 6;
    }

    void consultasAlAbrir()
    {
        QFETCH(int, year);
        QFETCH(int, mes);
        // The returned figures are ignored here; only the statements sent and the absence of
        // messages are checked.
        IE::CargaInformacion(IE::Periodo{year, mes});
        QCOMPARE(m_session->takeStatements(), seccionesDelMes(year, mes, kLlave));
        QCOMPARE(m_messages.count(), 0);
    }

    // The figures are the first row of each section, column by column.
    void cifras()
    {
        // Loads June 2024, whose previous months 5 and 4 fall in the same year, so the stored sums
        // below can use the year as given.
        const IE::Cifras c = IE::CargaInformacion(IE::Periodo{2024, 6});
        // Asks the payroll gateway directly for one section and keeps its first row; value(0)
        // gives an empty row when the section returns no rows.
        const auto primer = [](const QString &seccion, int year, int mes) {
            return appData().oNomina->obtenInformeEjecutivo(year, mes, seccion).rows.value(0);
        };
        const Row mopers = primer(QStringLiteral("Mopers"), 2024, 6);
        // The section's figures start at column 2 of the row, so mopers[i] matches column 2 + i
        // for the six Mopers values.
        for (int i = 0; i < 6; ++i)
            QCOMPARE(c.mopers[i], mopers.value(2 + i));
        // A positive fourth value shows the demo data has movements, so the loop above is not just
        // comparing empty values.
        QVERIFY(c.mopers[3].toInt() > 0);
        // Integration is kept as a grid rather than a single row: two rows of six columns, whose
        // last column starts with a company name.
        QCOMPARE(c.integracion.size(), 2);
        QCOMPARE(c.integracion.first().size(), 6);
        QCOMPARE(c.integracion.first().at(5).toString().left(16),
                 QStringLiteral("Comercializadora"));
        // pagos holds three months: index 0 is the operating month, and indexes 1 and 2 are the
        // two months before it. Each is checked against the stored receipts of companies 1 and 2.
        const IE::Periodo meses[] = {{2024, 6}, {2024, 5}, {2024, 4}};
        for (int atras = 0; atras < 3; ++atras) {
            const QString where =
                QStringLiteral(" FROM recibos WHERE empresa IN (1, 2) AND ayo_operacion = %1 AND "
                               "mes_operacion = %2")
                    .arg(meses[atras].year)
                    .arg(meses[atras].mes);
            // cents turns the shown amount into centavos, so each comparison with the stored
            // *_cent sums is exact to the cent.
            QCOMPARE(cents(c.pagos[atras][0]),
                     m_session->storedValue("SELECT sum(percepciones_cent)" + where).toLongLong());
            QCOMPARE(cents(c.pagos[atras][1]),
                     m_session->storedValue("SELECT sum(deducciones_cent)" + where).toLongLong());
            QCOMPARE(cents(c.pagos[atras][2]),
                     m_session->storedValue("SELECT sum(provisiones_cent)" + where).toLongLong());
        }
        const Row trabajadores = primer(QStringLiteral("Trabajadores"), 2024, 6);
        // Workers and variables use the same column offset of 2, with three and eight values
        // respectively.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(c.trabajadores[i], trabajadores.value(2 + i));
        const Row variables = primer(QStringLiteral("Variables"), 2024, 6);
        for (int i = 0; i < 8; ++i)
            QCOMPARE(c.variables[i], variables.value(2 + i));
    }

    // With no companies every section gives nothing: zeros, and the grid's rows stay empty.
    void cifrasSinEmpresas()
    {
        // Key " 9999" chooses no companies, so every section query returns nothing.
        appData().oLlaveTemporal = QStringLiteral(" 9999");
        const IE::Cifras c = IE::CargaInformacion(IE::Periodo{2024, 6});
        QVERIFY(c.integracion.isEmpty());
        // All three payment months must be zero, not empty values, since toInt gives 0 for both
        // but the figures are meant to be numbers.
        for (const auto &mes : c.pagos)
            for (const QVariant &v : mes)
                QCOMPARE(v.toInt(), 0);
        QCOMPARE(c.mopers[0].toInt(), 0);
        QCOMPARE(c.variables[7].toInt(), 0);
    }

    void variablesDelReporte()
    {
        // The last report variable is the year, in category ZUNT, with its value quoted for the
        // template.
        const ReportVariables v = IE::variables(IE::Periodo{2024, 6});
        QVERIFY(!v.isEmpty());
        QCOMPARE(v.last().category, QStringLiteral("ZUNT"));
        QCOMPARE(v.last().name, QStringLiteral("Año"));
        QCOMPARE(v.last().value, QStringLiteral("'2024'"));
    }

    // Each link prints its section's year; the totals printed are the stored
    // payroll's to the cent.
    void reporteDeSeccion_data()
    {
        QTest::addColumn<Seccion>("seccion");
        QTest::addColumn<QString>("statement");
        // Each entry starts with a prefix. "m:" is a query whose centavos sum is printed as money,
        // "n:" is a query whose count is printed with grouping, and "t:" is literal text that must
        // appear in the PDF.
        QTest::addColumn<QStringList>("textos");
        // The stored side covers the year's receipts up to the operating month, because a section
        // link prints the year up to that month rather than a single month.
        const QString recibos = QStringLiteral(" FROM recibos WHERE empresa IN (1, 2) AND "
                                               "ayo_operacion = 2024 AND mes_operacion <= 6");
        // Filled in the test from the stored tables; the queries here.
        QTest::newRow("pagos") << Seccion::PagosYDescuentos
                               << " exec getInformeEjecutivoPagosyDescuentos 2024,6,   55,'S'"
                               << QStringList{"m:SELECT sum(percepciones_cent)" + recibos,
                                              "m:SELECT sum(deducciones_cent)" + recibos,
                                              "m:SELECT sum(provisiones_cent)" + recibos,
                                              "n:SELECT count(*)" + recibos,
                                              "t:PAGOS Y DESCUENTOS",
                                              "t:Enero",
                                              "t:Junio",
                                              "t:Año 2024"};
        // Variables is checked by the year's sum of days for one incidence concept, printed as a
        // grouped count.
        QTest::newRow("variables")
            << Seccion::Variables << " exec getInformeEjecutivoVariables 2024,6,   55,'S'"
            << QStringList{"n:SELECT sum(dias) FROM incidencias WHERE empresa IN (1, 2) AND "
                           "ayo_operacion = 2024 AND mes_operacion <= 6 AND concepto = 108",
                           "t:INCIDENCIAS Y TIEMPO EXTRA"};
        QTest::newRow("mopers") << Seccion::Mopers
                                << " exec getInformeEjecutivoMopers 2024,6,   55,'S'"
                                << QStringList{"t:MOVIMIENTOS DE PERSONAL (MOPERS)", "t:Total"};
        QTest::newRow("integracion")
            << Seccion::Integracion << " exec getInformeEjecutivoIntegracion 2024,6,   55,'S'"
            << QStringList{"t:INTEGRACIÓN DE SALARIOS", "t:Comercializadora"};
        QTest::newRow("trabajadores")
            << Seccion::Trabajadores << " exec getInformeEjecutivoTrabajadores 2024,6,   55,'S'"
            << QStringList{"t:No pagan nómina", "t:Con crédito Infonavit"};
    }

    void reporteDeSeccion()
    {
        // Skips when pdftotext is missing, because pdfText needs it to read back the PDF that was
        // written.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        QFETCH(Seccion, seccion);
        QFETCH(QString, statement);
        QFETCH(QStringList, textos);
        // PdfReportPresenter writes real PDF files under the session's path. The scoped object
        // installs it as the presenter until the test ends.
        PdfReportPresenter presenter(m_session->path(QStringLiteral("pdf")));
        ScopedReportPresenter scoped(&presenter);
        // A section link runs its section with the 'S' argument, and one statement is expected for
        // it.
        QVERIFY(IE::ReporteIE(IE::Periodo{2024, 6}, seccion));
        QCOMPARE(m_session->takeStatements(), QStringList{statement});
        // Exactly one file is written per section report, and no message is shown.
        QCOMPARE(presenter.written().size(), 1);
        QCOMPARE(m_messages.count(), 0);
        const QString text = pdfText(presenter.written().first());
        for (const QString &t : textos) {
            // mid(2) strips the prefix. "m:" and "n:" entries then have their query replaced by
            // its stored result, formatted the way the template prints it.
            QString expected = t.mid(2);
            if (t.startsWith(QLatin1String("m:")))
                expected = dinero(m_session->storedValue(expected).toLongLong());
            else if (t.startsWith(QLatin1String("n:")))
                expected = cuenta(m_session->storedValue(expected).toLongLong());
            // On failure, the report shows both the missing text and the whole extracted text.
            QVERIFY2(text.contains(expected),
                     qPrintable(expected + QStringLiteral(" in\n") + text));
        }
    }

    // A section without rows shows the message and prints nothing.
    void reporteSinDatos()
    {
        // A recording presenter is enough here, since nothing is expected to be previewed or
        // written.
        RecordingReportPresenter presenter;
        ScopedReportPresenter scoped(&presenter);
        appData().oLlaveTemporal = QStringLiteral(" 9999");
        // Integration under the key without companies has no rows. ReporteIE returns false and no
        // preview is opened.
        QVERIFY(!IE::ReporteIE(IE::Periodo{2024, 6}, Seccion::Integracion));
        QCOMPARE(presenter.previews.size(), 0);
        QCOMPARE(m_messages.count(), 1);
        // The single message is a Stop box with the no-information text.
        QCOMPARE(m_messages.last().kind, MsgKind::Stop);
        QCOMPARE(m_messages.last().title, QStringLiteral("Atención!!!"));
        QCOMPARE(m_messages.last().text,
                 QStringLiteral("El reporte no puede ser generado, no se encontro información."));
    }

    // The whole summary: five sections in one report, in order, with the
    // payments' totals of the year; a key without companies prints the empty
    // layouts instead.
    void resumen_data()
    {
        QTest::addColumn<QString>("llave");
        QTest::addColumn<QStringList>("statements");
        // Builds one summary statement for a section name and key; the 'S' argument is the same
        // one the section links use.
        const auto s = [](const QString &name, const QString &llave) {
            return QStringLiteral(" exec getInformeEjecutivo%1 2024,6,%2,'S'").arg(name, llave);
        };
        const QStringList secciones{"Mopers", "Integracion", "PagosYDescuentos", "Trabajadores",
                                    "Variables"};
        QStringList conDatos;
        QStringList vacios;
        // With the key that has no companies, each section's query is followed by its "…Vacio"
        // statement, which is checked in this order. With key 55 only the five queries are sent.
        for (const QString &name : secciones) {
            conDatos << s(name, kLlave);
            vacios << s(name, QStringLiteral(" 9999"))
                   << QStringLiteral(" exec getInformeEjecutivo%1Vacio").arg(name);
        }
        QTest::newRow("empresas 1 y 2") << kLlave << conDatos;
        QTest::newRow("sin empresas") << QStringLiteral(" 9999") << vacios;
    }

    void resumen()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        QFETCH(QString, llave);
        QFETCH(QStringList, statements);
        appData().oLlaveTemporal = llave;
        PdfReportPresenter presenter(m_session->path(QStringLiteral("resumen")));
        ScopedReportPresenter scoped(&presenter);
        // The summary prints all five sections in a single report, even when every section is
        // empty.
        QVERIFY(IE::imprimeResumen(IE::Periodo{2024, 6}));
        QCOMPARE(m_session->takeStatements(), statements);
        QCOMPARE(presenter.written().size(), 1);
        QCOMPARE(m_messages.count(), 0);
        const QString text = pdfText(presenter.written().first());
        // at keeps the position of the last title found. Searching onward from it proves the five
        // titles appear in this order, not merely somewhere in the text.
        qsizetype at = 0;
        for (const char *titulo :
             {"MOVIMIENTOS DE PERSONAL (MOPERS)", "INTEGRACIÓN DE SALARIOS", "PAGOS Y DESCUENTOS",
              "TRABAJADORES", "INCIDENCIAS Y TIEMPO EXTRA"}) {
            const qsizetype found = text.indexOf(QString::fromUtf8(titulo), at);
            QVERIFY2(found >= 0, titulo);
            at = found;
        }
        // With key 55 the expected figure is the year-to-date perceptions. With the empty key,
        // "SELECT 0" makes the expected text "0.00".
        const qint64 percepciones =
            m_session
                ->storedValue(llave == kLlave
                                  ? QStringLiteral(
                                        "SELECT sum(percepciones_cent) FROM recibos WHERE empresa "
                                        "IN (1, 2) AND ayo_operacion = 2024 AND mes_operacion <= 6")
                                  : QStringLiteral("SELECT 0"))
                .toLongLong();
        QVERIFY2(text.contains(dinero(percepciones)), qPrintable(text));
        // The empty layouts print "Sin datos".
        if (llave != kLlave)
            QVERIFY(text.contains(QStringLiteral("Sin datos")));
    }
};

QTEST_MAIN(TestInformeEjecutivoNomina)
#include "tst_informeejecutivonomina.moc"
