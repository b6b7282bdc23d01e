// The exact statement every HR and self-service operation sends, read back
// from the connection's trace file; the statements refused before anything is
// sent; the results of no rows; the HR date format; the split of the payments.

#include "support/SqlTrace.h"
#include "core/AppData.h"
#include "core/Messages.h"
#include "core/SessionFormat.h"
#include "gateway/TAdoDataSource.h"
#include "gateway/TSQLQuery.h"
#include "gateway/demo/DemoBackend.h"
#include "gateway/mdlData.h"
#include "gateway/mdlRH.h"
#include "support/DemoFixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <vector>

using Call = std::function<void(const mdlRH &, const mdlData &)>;
// Registers the callable type with Qt's meta-type system, so that QTest data columns can hold one
// and QFETCH can read it back for each row.
Q_DECLARE_METATYPE(Call)

namespace {

// Social-security number passed to every record-card procedure. The expected statements show it
// quoted unchanged after @afiliacion.
const QString kNss = QStringLiteral("13148802005");

// A payment line whose concept (column 3) is the number given.
Row paymentLine(int item)
{
    // The fields are year 2024, month 1, the concept, a text naming the concept, and an amount of
    // 100.0. The conceptsOf helper in paymentSplit reads only index 2.
    return Row{2024, 1, item, QStringLiteral("Concepto %1").arg(item), 100.0};
}

} // namespace

// Test class for the HR and self-service gateways. One mdlRH and one mdlData serve every row, and
// both work through the connection and session values that initTestCase stores in appData(). Each
// test row gets its calls from a data column, and its result is read back from the trace file.
class TestRhStatements : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Path of the trace file inside m_dir. It is set once in initTestCase and deleted before every
    // call, so the trace holds only what that call sent.
    QString m_trace;
    mdlRH m_rh;
    mdlData m_data;

    // The one statement traced since the file was removed, or nothing.
    QString sent() const { return SqlTrace::single(m_trace); }

    // Deleting the trace first means a statement left by an earlier row can't be read as this
    // one's. A refused call writes nothing, so sent() then returns an empty string, which
    // refusedBeforeSending checks for.
    void run(const Call &call)
    {
        QFile::remove(m_trace);
        call(m_rh, m_data);
    }

private slots:
    // The demo backend works on a copy of the fixture inside the temporary directory. The source
    // is connected and checked before the trace file is set and the source is stored in appData().
    // After that, every gateway call in the tests goes through this source.
    void initTestCase()
    {
        AppData::reset();
        auto source = std::make_shared<TAdoDataSource>(
            std::make_unique<DemoBackend>(DemoFixture::copyInto(m_dir.path())));
        source->setConnected(true);
        QVERIFY(source->lConnected());
        m_trace = m_dir.filePath(QStringLiteral("trace.sql"));
        source->setTraceFile(m_trace);
        appData().oAdo = source;
        // As the session holds them: the key right-aligned in five, the company in
        // eight. No company is chosen under the key, so every procedure finds no rows.
        appData().oLlaveTemporal = QStringLiteral("  777");
        appData().oEmpresa = QStringLiteral("       1");
        // The header name has blanks on both sides. The concept-detail rows expect it trimmed, as
        // 'Comercializadora Valle del Bajío'.
        appData().oEncabezadoNombre = QStringLiteral("  Comercializadora Valle del Bajío  ");
    }

    // Some rows set oEmpresa to "0" or to an empty string. Restoring "       1" and the date style
    // before each row keeps those changes out of the next row. It also means every dateFormat row
    // starts from the short-year style.
    void init()
    {
        appData().oEmpresa = QStringLiteral("       1");
        SessionFormat::resetDateStyle();
    }

    // Leaves no date style or session values behind once the tests end.
    void cleanupTestCase()
    {
        SessionFormat::resetDateStyle();
        AppData::reset();
    }

    // Each row pairs a call with the exact text expected in the trace, blanks included. Spacing
    // differs by procedure. The monthly indicators write "@llave = " and then the key as held,
    // giving "@llave =   777". The ages procedure writes "@llave =" and the key, giving "@llave =
    // 777".
    void statements_data()
    {
        QTest::addColumn<Call>("call");
        QTest::addColumn<QString>("statement");

        // Indicators: named arguments, the key as held, calls without EXEC.
        QTest::newRow("monthly indicators for the screen")
            << Call([](auto &rh, auto &) { rh.obtenIndicadorMensual(2024, "Pantalla", 1); })
            << " QuelvaroGetTotalIndicatorsMensuales @ayo=2024, @llave =   777, "
               "@columnaGraficar=1";
        // The year passed as the string "2013" gives the same form as an integer year.
        QTest::newRow("monthly indicators for the chart, the year as the list holds it")
            << Call([](auto &rh, auto &) { rh.obtenIndicadorMensual("2013", "Reporte", 11); })
            << " QuelvaroGetTotalIndicatorsMensuales @ayo=2013, @llave =   777, "
               "@columnaGraficar=11";
        QTest::newRow("reasons for leaving")
            << Call([](auto &rh, auto &) { rh.obtenIndicadorMotivosBaja(3, 2024, "Pantalla"); })
            << " QuelvaroGetReasonLow @mes_operacion=3,@ayo_operacion=2024, @llave =   777";
        // The procedure takes only the key. The use is given in capitals here.
        QTest::newRow("ages: no month or year")
            << Call([](auto &rh, auto &) { rh.obtenIndicadorEdades("PANTALLA"); })
            << " EXEC QuelvaroGetAgeIndicators @llave =  777";
        QTest::newRow("salary levels")
            << Call([](auto &rh, auto &) { rh.obtenIndicadorNivelSalarial(12, 2023, "Reporte"); })
            << " EXEC QuelvaroGetWageIndicators @mes_operacion=12,@ayo_operacion=2023, @llave = "
               "  777";
        // "03 Marzo" is cut to its first two characters, so "03" becomes @mes.
        QTest::newRow("occupation: the month text's first two characters")
            << Call([](auto &rh, auto &) {
                   rh.obtenIndicadorOcupacion(QStringLiteral("03 Marzo"), "2024", "Pantalla");
               })
            << " EXEC QuelvaroGetOccupationalIndicators @mes=03, @ayo=2024, @llave =   777";
        QTest::newRow("occupation: a month number")
            << Call([](auto &rh, auto &) { rh.obtenIndicadorOcupacion(11, 2023, "Reporte"); })
            << " EXEC QuelvaroGetOccupationalIndicators @mes=11, @ayo=2023, @llave =   777";
        // The end date is the month's last day: 2013-12 gives '20131201' to '20131231'.
        QTest::newRow("cost centres: December runs to the 31st")
            << Call([](auto &rh, auto &) {
                   rh.obtenIndicadorPorCentroCostos(2013, 12, "Pantalla", 1);
               })
            << " ObtenIndicadoresCentros @fechaInicio = '20131201', @fechatermino = '20131231', "
               "@llave =  777,@columnaGraficar=1";
        // 2012 is a leap year, so February ends on '20120229'. The year and month are both given
        // as strings.
        QTest::newRow("cost centres: February of a leap year runs to the 29th")
            << Call([](auto &rh, auto &) {
                   rh.obtenIndicadorPorCentroCostos("2012", "2", "Reporte", 2);
               })
            << " ObtenIndicadoresCentros @fechaInicio = '20120201', @fechatermino = '20120229', "
               "@llave =  777,@columnaGraficar=2";
        // The month " 2", with a leading blank, is accepted. February 2023 ends on '20230228'.
        QTest::newRow("cost centres: February of another year runs to the 28th")
            << Call([](auto &rh, auto &) {
                   rh.obtenIndicadorPorCentroCostos(2023, " 2", "Pantalla", 1);
               })
            << " ObtenIndicadoresCentros @fechaInicio = '20230201', @fechatermino = '20230228', "
               "@llave =  777,@columnaGraficar=1";
        // The company is sent as held, so "3 ," is followed by seven blanks and then 1.
        QTest::newRow("chart kind stored for the company as held")
            << Call([](auto &rh, auto &) { rh.cabiaTipoGrafica(3); })
            << " Exec QuelvaroGetTypeGraph 3 ,       1";
        QTest::newRow("chart kind read")
            << Call([](auto &rh, auto &) { rh.ObtenTipoGrafica(); })
            << " SELECT empresa,tipografica FROM rhindicacng WHERE empresa=        1";
        // The company appears twice, each time after a blank: "empresa= " plus "       1", and "0
        // =" plus "       1".
        QTest::newRow("years of the periods")
            << Call([](auto &rh, auto &) { rh.ObtenAyosPeriodos(); })
            << " SELECT DISTINCT cast(ayo_operacion as char(4)) FROM periodos WHERE empresa=     "
               "   1 or 0 =       1 Order by cast(ayo_operacion as char(4)) DESC";
        // With company "0", the same template gives "empresa= 0 or 0 =0".
        QTest::newRow("years of the periods, several companies")
            << Call([](auto &rh, auto &) {
                   appData().oEmpresa = QStringLiteral("0");
                   rh.ObtenAyosPeriodos();
               })
            << " SELECT DISTINCT cast(ayo_operacion as char(4)) FROM periodos WHERE empresa= 0 or "
               "0 =0 Order by cast(ayo_operacion as char(4)) DESC";

        // Record card.
        QTest::newRow("card: employees")
            << Call([](auto &rh, auto &) { rh.obtenTrabajadoresKardex("Pantalla"); })
            << " EXEC QuelvaroKardexGetEmployees @llave =   777";
        QTest::newRow("card: employment data")
            << Call([](auto &rh, auto &) { rh.obtenDatosTrabajadorKardex("Reporte", kNss); })
            << " EXEC QuelvaroKardexGetEmployeeData @llave =   777, @afiliacion='13148802005'";
        // The number is sent as given, with its blanks, and the single quote inside is doubled to
        // ''.
        QTest::newRow("card: the number as it comes, a quote kept") << Call([](auto &rh, auto &) {
            rh.obtenDatosTrabajadorKardex("Pantalla", QStringLiteral(" 1314'88 "));
        }) << " EXEC QuelvaroKardexGetEmployeeData @llave =   777, @afiliacion=' 1314''88 '";
        QTest::newRow("card: IMSS notices")
            << Call([](auto &rh, auto &) {
                   rh.obtenTrabajadoresKardexAvisosImss("Pantalla", kNss, 1, 12, "2024", "2024");
               })
            << " EXEC QuelvaroKardexGetImssNotifications @llave =  777,@afiliacion ='13148802005',"
               "@mes_operacion_ini =1,@mes_operacion_fin = 12,@ayo_operacion_ini = 2024,"
               "@ayo_operacion_fin = 2024";
        QTest::newRow("card: languages")
            << Call([](auto &rh, auto &) { rh.obtenTrabajadoresKardexIdiomas("Pantalla", kNss); })
            << " EXEC QuelvaroKardexGetEmployeeLanguages @llave =  777,@afiliacion "
               "='13148802005'";
        QTest::newRow("card: schooling")
            << Call([](auto &rh, auto &) {
                   rh.obtenTrabajadoresKardexNivelEstudios("Reporte", kNss);
               })
            << " EXEC QuelvaroKardexGetEmployeeEducationalLevel @llave =  777,@afiliacion "
               "='13148802005'";
        QTest::newRow("card: courses")
            << Call([](auto &rh, auto &) { rh.obtenTrabajadoresKardexCursos("Pantalla", kNss); })
            << " EXEC QuelvaroKardexGetEmployeeCoursesTaken @llave =  777,@afiliacion "
               "='13148802005'";
        // The procedure name is followed by two blanks. Filter 'T' and detail 'Det' are quoted
        // last.
        QTest::newRow("card: payments, two blanks after the name")
            << Call([](auto &rh, auto &) {
                   rh.obtenTrabajadoresKardexPagos("Pantalla", kNss, 1, 12, 2023, 2024, "T", "Det");
               })
            << " EXEC QuelvaroKardexGetKardexEmployee  @llave =  777,@afiliacion ='13148802005',"
               "@mes_operacion_ini =1,@mes_operacion_fin = 12,@ayo_operacion_ini = 2023,"
               "@ayo_operacion_fin = 2024,@Filtro='T',@detalle='Det'";
        // Months and years given as strings produce the same statement as integers.
        QTest::newRow("card: payment totals of the vacations")
            << Call([](auto &rh, auto &) {
                   rh.obtenTrabajadoresKardexPagos("Reporte", kNss, 3, 5, "2024", "2024", "V",
                                                   "Tot");
               })
            << " EXEC QuelvaroKardexGetKardexEmployee  @llave =  777,@afiliacion ='13148802005',"
               "@mes_operacion_ini =3,@mes_operacion_fin = 5,@ayo_operacion_ini = 2024,"
               "@ayo_operacion_fin = 2024,@Filtro='V',@detalle='Tot'";

        // Self-service: texts and the key trimmed.
        QTest::newRow("site options")
            << Call([](auto &, auto &d) { d.ObtenAdminDrelmoOtrasOpciones(); })
            << " exec dbo.ObtenAdminDrelmoOtrasOpciones ";
        // " S " is trimmed to 'S' before quoting.
        QTest::newRow("site options saved")
            << Call([](auto &, auto &d) { d.ModificaAdminDrelmoOtrasOpciones(" S ", "O"); })
            << "exec dbo.ModificaAdminDrelmoOtrasOpciones 'S','O'";
        // " 2 " is trimmed to 2, and the key is trimmed to 777.
        QTest::newRow("site employees")
            << Call([](auto &, auto &d) { d.ObtenAdminDrelmoEmpleadosActivos(" 2 "); })
            << " exec dbo.ObtenAdminDrelmoEmpleadosActivos 2,777";
        // "Null" is sent as quoted text, not as SQL NULL.
        QTest::newRow("site password: Null asks for the RFC") << Call([](auto &, auto &d) {
            d.ModificaAdminDrelmoPassword("105,2231,40018", "Null");
        }) << "exec dbo.ModificaAdminDrelmoPassword '105,2231,40018','Null',777";
        // The user list " 1001 " is trimmed. The password never reaches the trace; '***' stands in
        // its place.
        QTest::newRow("site password: never written out")
            << Call([](auto &, auto &d) { d.ModificaAdminDrelmoPassword(" 1001 ", "jjm}r'x"); })
            << "exec dbo.ModificaAdminDrelmoPassword '1001','***',777";
        // This procedure takes no key. The second date's leading blank is trimmed.
        QTest::newRow("site accesses: no key") << Call([](auto &, auto &d) {
            d.ObtenAdminDrelmoEmpleadosAccesos("20240101", " 20240131");
        }) << " exec dbo.ObtenAdminDrelmoEmpleadosAccesos '20240101','20240131'";

        // Issued receipts.
        QTest::newRow("issued: payroll types")
            << Call([](auto &, auto &d) { d.ObtieneQuelvaroRecibosImpresosTiposNom(); })
            << " exec dbo.ObtieneQuelvaroRecibosImpresosTiposNom 777";
        // The text "04" keeps its leading zero and is not quoted.
        QTest::newRow("issued: years")
            << Call([](auto &, auto &d) { d.ObtieneQuelvaroRecibosImpresosEjercicios("04"); })
            << " exec dbo.ObtieneQuelvaroRecibosImpresosEjercicios 04,777";
        QTest::newRow("issued: periods")
            << Call([](auto &, auto &d) { d.ObtieneQuelvaroRecibosImpresosPeriodos(4, "2023"); })
            << " exec dbo.ObtieneQuelvaroRecibosImpresosPeriodos 4,2023,777";
        QTest::newRow("issued: payrolls")
            << Call([](auto &, auto &d) { d.ObtieneQuelvaroRecibosImpresosNominas(4, 2023, 10); })
            << " exec dbo.ObtieneQuelvaroRecibosImpresosNominas 4,2023,10,777";
        // The payroll type is passed fourth but sent second, as 'ORD', ahead of the year.
        QTest::newRow("issued: the payroll second, ahead of the year") << Call([](auto &, auto &d) {
            d.ObtieneQuelvaroRecibosImpresos(4, 2023, 10, "ORD", 1, 3, "N");
        }) << " exec dbo.ObtieneQuelvaroRecibosImpresos 4,'ORD',2023,10,1,3,'N',777";

        // Concept detail: the header name trimmed in seventh place.
        QTest::newRow("concept detail")
            << Call([](auto &, auto &d) {
                   // Each list item is quoted and the items are joined with commas. The whole is
                   // quoted again, with the inner quotes doubled, giving '''ORD'',''FIN'''. " 3 "
                   // becomes '3'.
                   d.quelvaroDetalladoConceptos(4, 2024, 0, {"ORD", "FIN"}, " 3 ", 2);
               })
            << " exec dbo.quelvaroDetalladoConceptos 4,'''ORD'',''FIN''',2024,0,'3',2,"
               "'Comercializadora Valle del Bajío',777";
        // The header name is changed inside the call and restored before it returns, so the rows
        // after this one see the original. Its quote is doubled to ''.
        QTest::newRow("concept detail, a quote in the header name") << Call([](auto &, auto &d) {
            appData().oEncabezadoNombre = QStringLiteral(" Grupo O'Neil ");
            d.quelvaroDetalladoConceptos(1, 2023, 7, {"AGI"}, "", 1);
            appData().oEncabezadoNombre = QStringLiteral("  Comercializadora Valle del Bajío  ");
        }) << " exec dbo.quelvaroDetalladoConceptos 1,'''AGI''',2023,7,'',1,'Grupo O''Neil',777";
    }

    // Beyond the exact statement, a call that is accepted must record no message at all.
    void statements()
    {
        QFETCH(Call, call);
        QFETCH(QString, statement);
        ScopedMessageRecorder recorder;
        run(call);
        QCOMPARE(sent(), statement);
        QCOMPARE(recorder.entries(), QList<MessageRecorder::Entry>());
    }

    // Where the statement takes a number or a date, nothing else passes: the
    // statement is not sent, a stop box says why, and the caller gets no rows.
    void refusedBeforeSending_data()
    {
        QTest::addColumn<Call>("call");
        QTest::addColumn<QString>("message");

        // The year text has more after the number, so it is refused and the message names the
        // parameter «ayo».
        QTest::newRow("a second statement after the year")
            << Call([](auto &rh, auto &) {
                   QVERIFY(rh.obtenIndicadorMensual("2024; drop table empleados", "Pantalla", 1)
                               .isNothing());
               })
            << "«2024; drop table empleados» no es un número válido para «ayo»; la consulta no "
               "se envió.";
        // "Marzo" yields "Ma" as its first two characters, which is no number, so «mes» is
        // refused.
        QTest::newRow("a month text whose first characters are no number") << Call([](auto &rh,
                                                                                      auto &) {
            QVERIFY(
                rh.obtenIndicadorOcupacion(QStringLiteral("Marzo"), 2024, "Reporte").isNothing());
        }) << "«Ma» no es un número válido para «mes»; la consulta no se envió.";
        // Month 13 gives an empty start date. The message therefore quotes «» and names «inicio».
        QTest::newRow("a thirteenth month") << Call([](auto &rh, auto &) {
            QVERIFY(rh.obtenIndicadorPorCentroCostos(2024, 13, "Pantalla", 1).isNothing());
        }) << "«» no es una fecha válida para «inicio»; la consulta no se envió.";
        // Refused payments still return three empty lists, not nothing.
        QTest::newRow("payments: a month that is no number") << Call([](auto &rh, auto &) {
            const mdlRH::Pagos pagos =
                rh.obtenTrabajadoresKardexPagos("Pantalla", kNss, "1)", 12, 2024, 2024, "T", "Det");
            QCOMPARE(pagos.listas, (QList<RowSet>{{}, {}, {}}));
        }) << "«1)» no es un número válido para «mesIni»; la consulta no se envió.";
        // With an empty company, the chart kind is not stored. The message names «company».
        QTest::newRow("an empty company: the chart kind is not stored")
            << Call([](auto &rh, auto &) {
                   appData().oEmpresa = QString();
                   rh.cabiaTipoGrafica(2);
               })
            << "«» no es un número válido para «company»; la consulta no se envió.";
        QTest::newRow("an empty company: no chart kind") << Call([](auto &rh, auto &) {
            appData().oEmpresa = QString();
            QCOMPARE(rh.ObtenTipoGrafica(), RowSet());
        }) << "«» no es un número válido para «company»; la consulta no se envió.";
        QTest::newRow("an empty company: no years") << Call([](auto &rh, auto &) {
            appData().oEmpresa = QString();
            QCOMPARE(rh.ObtenAyosPeriodos(), RowSet());
        }) << "«» no es un número válido para «company»; la consulta no se envió.";
        // The filter must be a number alone, so "1,777 exec x" is refused whole.
        QTest::newRow("a list filter with more after it") << Call([](auto &, auto &d) {
            QCOMPARE(d.ObtenAdminDrelmoEmpleadosActivos("1,777 exec x"), RowSet());
        }) << "«1,777 exec x» no es un número válido para «filtro»; la consulta no se envió.";
        // The period "10 Quincena" is refused as «periodo», and the call returns a false value.
        QTest::newRow("a period that is a list item") << Call([](auto &, auto &d) {
            QVERIFY(!d.ObtieneQuelvaroRecibosImpresos(4, 2023, "10 Quincena", "ORD", 1, 1, "S"));
        }) << "«10 Quincena» no es un número válido para «periodo»; la consulta no se envió.";
    }

    // The trace must be empty, with exactly one message recorded. That message must be a stop box
    // with the expected text.
    void refusedBeforeSending()
    {
        QFETCH(Call, call);
        QFETCH(QString, message);
        ScopedMessageRecorder recorder;
        run(call);
        QCOMPARE(sent(), QString());
        QCOMPARE(recorder.count(), 1);
        QCOMPARE(recorder.last().kind, MsgKind::Stop);
        QCOMPARE(recorder.last().text, message);
    }

    // No rows: nothing for the report, an empty list for the screen, three
    // empty lists for the payments.
    void noRows_data()
    {
        // The use text differs only in its case across these rows.
        QTest::addColumn<QString>("use");
        QTest::newRow("report") << "Reporte";
        QTest::newRow("screen") << "Pantalla";
        QTest::newRow("screen in capitals") << "PANTALLA";
        QTest::newRow("report in capitals is the screen") << "REPORTE";
    }

    void noRows()
    {
        QFETCH(QString, use);
        ScopedMessageRecorder recorder;
        // The immediately run lambda collects every ByUse result, so each one is checked in the
        // same way below.
        const std::vector<mdlRH::ByUse> results = [&] {
            std::vector<mdlRH::ByUse> out;
            out.push_back(m_rh.obtenIndicadorMensual(2023, use, 1));
            out.push_back(m_rh.obtenIndicadorMotivosBaja(3, 2023, use));
            out.push_back(m_rh.obtenIndicadorEdades(use));
            out.push_back(m_rh.obtenIndicadorNivelSalarial(3, 2023, use));
            out.push_back(m_rh.obtenIndicadorOcupacion(3, 2023, use));
            out.push_back(m_rh.obtenIndicadorPorCentroCostos(2023, 3, use, 1));
            out.push_back(m_rh.obtenTrabajadoresKardex(use));
            out.push_back(m_rh.obtenDatosTrabajadorKardex(use, kNss));
            out.push_back(m_rh.obtenTrabajadoresKardexAvisosImss(use, kNss, 1, 12, 2023, 2023));
            out.push_back(m_rh.obtenTrabajadoresKardexIdiomas(use, kNss));
            out.push_back(m_rh.obtenTrabajadoresKardexNivelEstudios(use, kNss));
            out.push_back(m_rh.obtenTrabajadoresKardexCursos(use, kNss));
            return out;
        }();
        // Whatever the use, each result must be nothing and must carry no query.
        for (const mdlRH::ByUse &result : results) {
            QVERIFY(result.isNothing());
            QVERIFY(!result.query);
        }
        // Payments keep their shape of three lists even with no rows.
        const mdlRH::Pagos pagos =
            m_rh.obtenTrabajadoresKardexPagos(use, kNss, 1, 12, 2023, 2023, "T", "Det");
        QCOMPARE(pagos.listas, (QList<RowSet>{{}, {}, {}}));
        QVERIFY(!pagos.query);
        QCOMPARE(recorder.entries(), QList<MessageRecorder::Entry>());
    }

    // With no rows, the receipts and the concept detail return false and the payroll types return
    // an empty RowSet. No message box is recorded.
    void noIssuedReceipts()
    {
        ScopedMessageRecorder recorder;
        QVERIFY(!m_data.ObtieneQuelvaroRecibosImpresos(4, 2023, 10, "ORD", 1, 1, "S"));
        QVERIFY(!m_data.quelvaroDetalladoConceptos(4, 2023, 0, {"ORD"}, "", 1));
        QCOMPARE(m_data.ObtieneQuelvaroRecibosImpresosTiposNom(), RowSet());
        QCOMPARE(recorder.entries(), QList<MessageRecorder::Entry>());
    }

    // Every HR query but the chart kind and the years leaves dates as
    // day/month/four-digit year for the rest of the run.
    void dateFormat_data()
    {
        QTest::addColumn<Call>("call");
        QTest::addColumn<QString>("shown");

        // longYear is day/month/four-digit year. shortYear is month/day/two-digit year, the style
        // that resetDateStyle leaves in place.
        const QString longYear = QStringLiteral("31/01/2024");
        const QString shortYear = QStringLiteral("01/31/24");
        QTest::newRow("monthly indicators")
            << Call([](auto &rh, auto &) { rh.obtenIndicadorMensual(2024, "Pantalla", 1); })
            << longYear;
        QTest::newRow("ages") << Call([](auto &rh, auto &) { rh.obtenIndicadorEdades("Reporte"); })
                              << longYear;
        QTest::newRow("cost centres") << Call([](auto &rh, auto &) {
            rh.obtenIndicadorPorCentroCostos(2024, 1, "Pantalla", 1);
        }) << longYear;
        QTest::newRow("employees of the card")
            << Call([](auto &rh, auto &) { rh.obtenTrabajadoresKardex("Pantalla"); }) << longYear;
        QTest::newRow("payments of the card") << Call([](auto &rh, auto &) {
            rh.obtenTrabajadoresKardexPagos("Reporte", kNss, 1, 1, 2024, 2024, "T", "Tot");
        }) << longYear;
        // The year "x" is refused, yet the style still switches. The local recorder captures the
        // stop box inside the call.
        QTest::newRow("even a refused statement") << Call([](auto &rh, auto &) {
            ScopedMessageRecorder quiet;
            rh.obtenIndicadorMensual("x", "Pantalla", 1);
        }) << longYear;
        // Storing and reading the chart kind, the years and the self-service gateway all leave the
        // short style as it was.
        QTest::newRow("storing the chart kind")
            << Call([](auto &rh, auto &) { rh.cabiaTipoGrafica(1); }) << shortYear;
        QTest::newRow("reading the chart kind")
            << Call([](auto &rh, auto &) { rh.ObtenTipoGrafica(); }) << shortYear;
        QTest::newRow("years of the periods")
            << Call([](auto &rh, auto &) { rh.ObtenAyosPeriodos(); }) << shortYear;
        QTest::newRow("the self-service gateway")
            << Call([](auto &, auto &d) { d.ObtenAdminDrelmoEmpleadosActivos(1); }) << shortYear;
    }

    // The first comparison confirms the short style left by init, so any change seen afterwards
    // comes from the call alone.
    void dateFormat()
    {
        QFETCH(Call, call);
        QFETCH(QString, shown);
        QCOMPARE(SessionFormat::formatDate(QDate(2024, 1, 31)), QStringLiteral("01/31/24"));
        run(call);
        QCOMPARE(SessionFormat::formatDate(QDate(2024, 1, 31)), shown);
    }

    void paymentSplit_data()
    {
        QTest::addColumn<QList<int>>("concepts");
        QTest::addColumn<QList<int>>("vacations");
        QTest::addColumn<QList<int>>("absences");

        // Concept 30 goes to vacations, and 108 to 111 go to absences. 112 and 5 go to neither
        // list.
        QTest::newRow("30, 108, 111, 112 and 5")
            << QList<int>{30, 108, 111, 112, 5} << QList<int>{30} << QList<int>{108, 111};
        // 107 and 112 fall outside the absence range, and 108 and 111 are its ends.
        QTest::newRow("the bounds of the absences")
            << QList<int>{107, 108, 109, 110, 111, 112} << QList<int>{}
            << QList<int>{108, 109, 110, 111};
        // Lines keep their input order, and duplicates are kept: 30 appears twice.
        QTest::newRow("in the order they come")
            << QList<int>{110, 30, 1, 108, 30} << QList<int>{30, 30} << QList<int>{110, 108};
        QTest::newRow("no lines") << QList<int>{} << QList<int>{} << QList<int>{};
    }

    // Builds one payment line per concept, splits the lines, and compares the concept lists of
    // each part.
    void paymentSplit()
    {
        QFETCH(QList<int>, concepts);
        QFETCH(QList<int>, vacations);
        QFETCH(QList<int>, absences);
        RowSet rows;
        for (const int item : concepts)
            rows.append(paymentLine(item));
        const auto conceptsOf = [](const RowSet &lines) {
            QList<int> out;
            for (const Row &line : lines)
                out.append(line.value(2).toInt());
            return out;
        };
        // separaPagos is called on the class, with no gateway object.
        const mdlRH::Pagos split = mdlRH::separaPagos(rows);
        QCOMPARE(split.listas.size(), 3);
        // The first list holds every line unchanged, in input order.
        QCOMPARE(split.todos(), rows);
        QCOMPARE(conceptsOf(split.vacaciones()), vacations);
        QCOMPARE(conceptsOf(split.ausencias()), absences);
        // A split made from rows in memory carries no query.
        QVERIFY(!split.query);
    }
};

// Runs the tests without a GUI application. The moc include is needed because this .cpp file
// declares a Q_OBJECT class.
QTEST_GUILESS_MAIN(TestRhStatements)
#include "tst_rh_statements.moc"
