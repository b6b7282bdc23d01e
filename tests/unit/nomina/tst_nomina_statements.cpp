// The exact statement every payroll operation sends, read back from the
// connection's trace file; and the statements refused before anything is sent.

#include "support/SqlTrace.h"
#include "core/AppData.h"
#include "core/Messages.h"
#include "gateway/TAdoDataSource.h"
#include "gateway/TSQLQuery.h"
#include "gateway/demo/DemoBackend.h"
#include "gateway/demo/DemoCallParser.h"
#include "gateway/mdlNomina.h"
#include "support/DemoFixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using Call = std::function<void(const mdlNomina &)>;
// The std::function type must be a registered metatype for QTest::addColumn<Call> and QFETCH to
// carry it as a data column.
Q_DECLARE_METATYPE(Call)

class TestNominaStatements : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // The path given to setTraceFile; the connection writes each statement it sends there, and
    // run() deletes the file before every call.
    QString m_trace;
    // One instance serves every row; each Call receives it by const reference.
    mdlNomina m_nomina;

    // The one statement traced since the file was removed, or nothing.
    QString sent() const { return SqlTrace::single(m_trace); }

    // Deleting the trace first means sent() sees only what this call produced. Without it, a
    // refused call would still show the previous row's statement.
    void run(const Call &call)
    {
        QFile::remove(m_trace);
        call(m_nomina);
    }

private slots:
    // The demo backend runs on a copy of the fixture made in the temporary directory. The trace
    // file is set before the source is placed in appData(), so tracing is in place before any test
    // sends through it.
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
        // As the session holds them: the key right-aligned in five, the company in eight.
        appData().oLlaveTemporal = QStringLiteral("  777");
        appData().oEmpresa = QStringLiteral("       1");
    }

    void cleanupTestCase() { AppData::reset(); }

    void statements_data()
    {
        QTest::addColumn<Call>("call");
        QTest::addColumn<QString>("statement");
        const QDate jan31(2024, 1, 31);

        // Executive summaries: the key as held, the report flag as S or N.
        QTest::newRow("informe ejecutivo, display")
            << Call([](auto &n) { n.obtenInformeEjecutivo(2024, 6, "Mopers", false); })
            << " exec getInformeEjecutivoMopers 2024,6,  777,'N'";
        // The bool picks the last argument: false gave 'N' in the row above, true gives 'S'. The
        // section name is joined to the procedure name, getInformeEjecutivo plus PagosyDescuentos.
        QTest::newRow("informe ejecutivo, report")
            << Call([](auto &n) { n.obtenInformeEjecutivo(2024, 6, "PagosyDescuentos", true); })
            << " exec getInformeEjecutivoPagosyDescuentos 2024,6,  777,'S'";
        // Year and month given as texts produce the same layout as numbers, and the flag left out
        // is sent as 'N'.
        QTest::newRow("informe ejecutivo, numbers as texts")
            << Call([](auto &n) { n.obtenInformeEjecutivo("2023", "12", "RH"); })
            << " exec getInformeEjecutivoRH 2023,12,  777,'N'";
        // For the empty variant the section goes between the procedure's stem and Vacio, and no
        // argument follows.
        QTest::newRow("informe ejecutivo vacio")
            << Call([](auto &n) { n.obtenInformeEjecutivoVacio("Integracion"); })
            << " exec getInformeEjecutivoIntegracionVacio";
        // This statement has no leading space; the key follows one separator space, so three
        // spaces precede 777.
        QTest::newRow("informe ejecutivo mes")
            << Call([](auto &n) { n.obtenInformeEjecutivoMes(); })
            << "exec getInformeEjecutivoMes   777";
        // The system name is quoted and placed before the key: 2024,5,'NO',  777,'N'.
        QTest::newRow("top 10") << Call([](auto &n) {
            n.obtenInformeEjecutivoTop10(2024, 5, "NO", false);
        }) << " exec getInformeEjecutivoTop10 2024,5,'NO',  777,'N'";
        QTest::newRow("top 10, report by name")
            << Call([](auto &n) { n.obtenInformeEjecutivoTop10(2024, 5, "Usuarios", true); })
            << " exec getInformeEjecutivoTop10 2024,5,'Usuarios',  777,'S'";
        // The argument "CAPA" does not appear; the statement ends in a space with nothing after
        // it.
        QTest::newRow("top 10 vacio, the system is not sent")
            << Call([](auto &n) { n.obtenInformeEjecutivoTop10Vacio("CAPA"); })
            << " exec getInformeEjecutivoTop10Vacio ";
        QTest::newRow("accesos") << Call([](auto &n) {
            n.obtenInformeEjecutivoAccesos(2024, 1, true);
        }) << " exec getInformeEjecutivoAccesos 2024,1,  777,'S'";
        QTest::newRow("accesos vacio")
            << Call([](auto &n) { n.obtenInformeEjecutivoAccesosVacio(); })
            << " exec getInformeEjecutivoAccesosVacio ";

        QTest::newRow("operating years")
            << Call([](auto &n) { n.obtenYearsOperacion(); }) << "exec QuelvaroGetOperationYears ";
        // After the key, the six leading texts "01", "1", "10", "2024", "1" and "2" go in bare.
        // Only the last four are quoted: 'S','N' and the two empty ones as ''.
        QTest::newRow("worked hours") << Call([](auto &n) {
            n.obtenHorasLaboradas("01", "1", "10", "2024", "1", "2", "S", "N", "", "");
        }) << "exec QuelvaroGetHorasLaboradas   777,01,1,10,2024,1,2,'S','N','',''";
        QTest::newRow("IMSS excess")
            << Call([](auto &n) { n.obtenExcedentesIMSS("20240101", "20240331"); })
            << "exec CalcularExcedentesImss   777,'20240101','20240331'";
        // This procedure takes the key between quotes and trimmed, '777', followed by every
        // argument quoted except the eighth, 2.
        QTest::newRow("labour liability: the key between quotes, trimmed") << Call([](auto &n) {
            n.obtenPasivoLaboral("20240615", "0", "S", "S", "N", "30.4", "4", 2, "A");
        }) << "exec GetPasivoLaboralCorporate '777','20240615','0','S','S','N','30.4','4',2,'A'";
        // The date is declared once as @Fecha and compared with each company's operating year and
        // month. A company applies, 'S', when the date's year is later, or the same year with its
        // month at or after the operating month.
        QTest::newRow("operating months against a date")
            << Call([](auto &n) { n.obtenComparaParaPasivo("20240615"); })
            << "Declare @Fecha datetime = '20240615' select a.empresa,a.mes_operacion, "
               "MONTH(@Fecha) as MesFecha, a.ayo_operacion, Year(@Fecha) as AyoFecha, case when "
               "year(@Fecha)=a.ayo_operacion and MONTH(@Fecha)>=a.mes_operacion then 'S'  when "
               "year(@Fecha)>a.ayo_operacion then 'S' else 'N' end as Aplica from dbo.empresas as "
               "a  inner join dbo.tmpAccesoQuelvaro as b on b.empresa=a.empresa where b.llave= 777";

        QTest::newRow("incident concepts") << Call([](auto &n) { n.obtenConceptosDeIncidencias(); })
                                           << "exec QuelvaroGetConceptosDeIncidencias ";
        // The concept, "0", comes before the year, 2014, although the call takes the year first.
        // The bool does not change the statement in either row.
        QTest::newRow("incident history: the concept before the year")
            << Call([](auto &n) { n.obtenHistoricoDeIncidencias("2014", "0", false); })
            << " exec QuelvaroGetHistoricoIncidencias 0,2014,  777";
        // These texts go in exactly as given, leading spaces kept: " 2012" and "  108" appear
        // unchanged.
        QTest::newRow("incident history: the year as the list holds it")
            << Call([](auto &n) { n.obtenHistoricoDeIncidencias(" 2012", "  108", true); })
            << " exec QuelvaroGetHistoricoIncidencias   108, 2012,  777";
        // Dates go out as quoted yyyyMMdd, so 5 March 2012 becomes '20120305' with its zeros, and
        // the key closes the list trimmed, 777.
        QTest::newRow("salary audit: day and month with their zeros")
            << Call([](auto &n) {
                   n.obtenAuditoriaDeSueldos("I", QDate(2012, 3, 5), QDate(2012, 12, 31), "N", "C",
                                             "2012", "01");
               })
            << " exec QuelvaroGetAuditoriaDeSueldos 'I','20120305','20121231','N','C','2012',"
               "'01',777";
        // The spreadsheet variant, with its extra true, produces the same procedure and layout as
        // the plain call.
        QTest::newRow("salary audit for the spreadsheet")
            << Call([jan31](auto &n) {
                   n.obtenAuditoriaDeSueldosXLS("S", jan31, jan31, "T", "T", "2024", "00", true);
               })
            << " exec QuelvaroGetAuditoriaDeSueldos 'S','20240131','20240131','T','T','2024',"
               "'00',777";
        // The text " 1 " goes out bare and trimmed as 1. Of the five arguments after the dates (4,
        // " 1 ", 2, 1, 3), the 2 is not in the statement, which reads 4,1,1,3,777.
        QTest::newRow("IMSS movements") << Call([](auto &n) {
            n.obtenHistoricoMovs(QDate(2015, 3, 5), QDate(2015, 3, 31), 4, " 1 ", 2, 1, 3);
        }) << "exec Obten_QuelvaroHistoricoMovimientos '20150305','20150331',4,1,1,3,777";
        QTest::newRow("payroll types") << Call([](auto &n) { n.Obten_QuelvaroTiposNomina(); })
                                       << "exec dbo.Obten_QuelvaroTiposNomina 777";

        // The procedure name carries ñ as sent, and the key goes out trimmed after a single space.
        QTest::newRow("receipt years") << Call([](auto &n) { n.obtenAyosRecibos(); })
                                       << " exec QuelvaroObtenListadoAñosRecibos 777";
        QTest::newRow("receipt payroll types")
            << Call([](auto &n) { n.obtenTiposnomRecibos("2024"); })
            << " exec QuelvaroObtenTiposnomRecibos 2024,777";
        QTest::newRow("receipt periods") << Call([](auto &n) { n.obtenPeriodosRecibos(2024, 4); })
                                         << " exec QuelvaroObtenPeriodosRecibos 2024,4,777";
        // Numbers come first, then the three texts quoted, then the key:
        // 6,2023,1,1,'AGI','','',777.
        QTest::newRow("receipt list, year-end bonus")
            << Call([](auto &n) { n.obtenListadoRecibos("AGI", "", "", 6, "2023", 1, 1); })
            << " exec QuelvaroObtenListadoRecibos 6,2023,1,1,'AGI','','',777";
        QTest::newRow("receipt list for the report")
            << Call([](auto &n) { n.obtenReportesListadoRecibos("", "", "", 1, 2024, 3, 5); })
            << " exec QuelvaroObtenListadoRecibos 1,2024,3,5,'','','',777";
        // This statement takes no key: " ORD " is trimmed to 'ORD', and the company text "     2"
        // goes out as the bare number 2.
        QTest::newRow("one receipt: one company, no key")
            << Call([](auto &n) { n.obtenReportesRecibo(" ORD ", "2024", 3, 1005, 1, "     2"); })
            << " exec QuelvaroObtenDetalleRecibosFunU 'ORD',2024,3,1005,1,2";

        QTest::newRow("mail settings")
            << Call([](auto &n) { n.obtenConfiguraEmail(); }) << "exec getConfiguraMail ";
        // The trace shows the password as '***', while every other text keeps its spaces, "
        // smtp.x.mx" and "Ana " included. The empty port goes as ''.
        QTest::newRow("mail settings saved: nothing trimmed, the password hidden")
            << Call([](auto &n) {
                   n.updateConfiguraEmail(" smtp.x.mx", "a@x.mx", "", "No", "a@x.mx", "s3cr'et",
                                          "Si", "LOGIN", "Ana ", "Nóminas", "No", "Si", "rh@x.mx");
               })
            << " exec updateConfiguraMail ' smtp.x.mx','a@x.mx','','No','a@x.mx','***','Si',"
               "'LOGIN','Ana ','Nóminas','No','Si','rh@x.mx'";

        // The payroll reports folder.
        QTest::newRow("report years") << Call([](auto &n) { n.obtenReportesAyos(0); })
                                      << " exec Obten_QuelvaroAñosReportes 777,0";
        QTest::newRow("report payroll types")
            << Call([](auto &n) { n.obtenReportesTiposnom("2024", 3); })
            << " exec Obten_QuelvaroTiposnomReportes 777,2024,3";
        // The key sits third, between the year and the 11, not last as in the rows around it.
        QTest::newRow("report periods: the key third")
            << Call([](auto &n) { n.obtenReportesPeriodos(4, 2024, 11); })
            << " exec Obten_QuelvaroPeriodosReportes 4,2024,777,11";
        QTest::newRow("report months") << Call([](auto &n) { n.obtenReportesMeses(2024, 0); })
                                       << " exec Obten_QuelvaroMesesReportes 2024,777,0";
        QTest::newRow("absences") << Call([](auto &n) {
            n.obtenReportesAusentismos(1, 0, 2024, 2);
        }) << " exec Obten_QuelvaroIncapacidadesAnuales 1,0,2024,2,777";
        // The month text goes quoted but untrimmed, '  5 '. The taxable-and-exempt row trims the
        // same "  5 " to '5'.
        QTest::newRow("state payroll tax: the month as it comes")
            << Call([](auto &n) { n.obtenReportesImpuestoEstatal(1, 0, 2024, "  5 "); })
            << " exec Obten_QuelvaroImpuestoSobreNomina 1,0,2024,'  5 ',777";
        // jan31 is shared with other rows; the end date goes out as '20240131'.
        QTest::newRow("employees: the last day of January")
            << Call([jan31](auto &n) { n.obtenReportesEmpleados(QDate(2024, 1, 1), jan31, 2); })
            << " exec Obten_QuelvaroReporteEmpleados '20240101','20240131',2,777";
        QTest::newRow("taxable and exempt: the month trimmed")
            << Call([](auto &n) { n.obtenReportesGravableExentoISR(4, 0, 2024, "  5 "); })
            << " exec Obten_QuelvaroGravaExenISR 4,0,2024,'5',777";
        QTest::newRow("earnings by cost centre") << Call([](auto &n) {
            // The kinds list is quoted as one text whose inner quotes are doubled: {"ORD","FIN"}
            // becomes '''ORD'',''FIN'''.
            n.obtenReportesSabanaCentros(1, 0, 2024, "5", "MES", {"ORD", "FIN"});
        }) << " exec Obten_QuelvaroSabanaxCentros 1,0,2024,'5','MES','''ORD'',''FIN''',777";
        QTest::newRow("overtime by employee")
            << Call([](auto &n) { n.obtenReportesTiempoExtraEmpleado(1, 7, 2024, "", 1); })
            << " exec Obten_QuelvaroTiempoExtraxEmpelado 1,7,2024,'',1,777";
        QTest::newRow("overtime by year")
            << Call([](auto &n) { n.obtenReportesTiempoExtraAnual(0, 0, 2023, 2); })
            << " exec Obten_QuelvaroTiempoExtraAnual 0,0,2023,2,777";
        // Two arguments become six numbers: four zeros go between the 1 and the 2, then the key
        // follows.
        QTest::newRow("comparison: four zeros between type and kind")
            << Call([](auto &n) { n.obtenReportesComparativo(1, 2); })
            << " exec Obten_QuelvaroComparativo 1,0,0,0,0,2,777";
        QTest::newRow("last salary change")
            << Call([](auto &n) { n.obtenReportesUltimoMS(3, 2024); })
            << " exec Obten_QuelvaroUltimaMS 3,2024,777";
        QTest::newRow("accounting voucher")
            << Call([](auto &n) { n.obtenReportesPoliza(4, 7, 2024, "", {"AGI"}, 1); })
            << " exec Obten_QuelvaroPoliza 4,7,2024,'','''AGI''',1,777";
        // The dbo. prefix is part of the procedure name as sent, and a single kind still goes as a
        // quoted list, '''ORD'''.
        QTest::newRow("15x11 register")
            << Call([](auto &n) { n.QuelvaroObtenNomina15x11(1, 5, 8, 2024, "P", {"ORD"}, "", 3); })
            << " exec dbo.QuelvaroObtenNomina15x11 1,5,8,2024,'P','''ORD''','',3,777";

        QTest::newRow("report header") << Call([](auto &n) { n.Obten_QuelvaroEncabezados(1); })
                                       << " exec dbo.Obten_QuelvaroEncabezados 1,777";
        // Texts are trimmed and the quote in O'Neil is doubled to O''Neil, so the literal stays
        // one value.
        QTest::newRow("report header saved: texts trimmed, a quote kept") << Call([](auto &n) {
            n.Guarda_QuelvaroEncabezados(1, "  Grupo O'Neil  ", " GON050314K2 ", "G2112345105 ");
        }) << "exec dbo.Guarda_QuelvaroEncabezados 1,'Grupo O''Neil','GON050314K2','G2112345105'";
        QTest::newRow("company RFCs")
            << Call([](auto &n) { n.QuelvaroObtenRFC(); }) << " exec dbo.QuelvaroObtenRFC 777";
        QTest::newRow("SAT listing")
            << Call([](auto &n) { n.QuelvaroObtenListadoSAT(1, " CVB050314K2A "); })
            << " exec dbo.QuelvaroObtenListadoSAT 1,'CVB050314K2A',777";
        // The second method sends the same procedure as the first, here with an empty RFC, ''.
        QTest::newRow("SAT listing rows, every company")
            << Call([](auto &n) { n.QuelvaroObtenListadoSAT2(2, ""); })
            << " exec dbo.QuelvaroObtenListadoSAT 2,'',777";

        // The payroll name between quotes; the other arguments as the caller gives them.
        QTest::newRow("CFDI files")
            << Call([](auto &n) { n.obtenArchivosCFDI(1, 1005, "ORD", 3, "2024"); })
            << "exec existeReciboCFDI 1,1005,'ORD',3,2024";
        // existeRecibo takes the company as text and sends it untouched, "     1" with its spaces.
        // This statement also keeps a leading space that obtenArchivosCFDI's does not.
        QTest::newRow("CFDI exists")
            << Call([](auto &n) { n.existeRecibo("     1", 1005, "AGI", 1, 2023); })
            << " exec existeReciboCFDI      1,1005,'AGI',1,2023";
        // The mark name goes quoted as given, 'xmlDescargado'.
        QTest::newRow("receipt mark") << Call([](auto &n) {
            n.ModificaQuelvaroMarcasRecibos(2, 1010, "ORD", 12, 2023, "xmlDescargado");
        }) << "exec ModificaQuelvaroMarcasRecibos 2,1010,'ORD',12,2023,'xmlDescargado'";
    }

    // Messages are only captured here, not counted, so a row fails only when the traced statement
    // differs.
    void statements()
    {
        QFETCH(Call, call);
        QFETCH(QString, statement);
        ScopedMessageRecorder recorder; // a procedure still missing shows its error here
        run(call);
        QCOMPARE(sent(), statement);
    }

    // The payroll kinds travel as a list of codes; the statement quotes them
    // once. The text at the server is what the connection sent (the trace),
    // and the value the procedure receives is read back from it with the demo
    // database's call parser.
    void payrollKinds_data()
    {
        // listed is the SQL literal in the statement; received is what listaNominas returns and
        // what the parser reads back from that literal. For {"ORD","AGI"}, listaNominas gives
        // 'ORD','AGI', and the statement quotes it once more, doubling each quote, as
        // '''ORD'',''AGI'''.
        QTest::addColumn<QStringList>("kinds");
        QTest::addColumn<QString>("listed"); // as the statement shows it
        QTest::addColumn<QString>("received");
        QTest::newRow("ordinary") << QStringList{"ORD"} << "'''ORD'''"
                                  << "'ORD'";
        QTest::newRow("ordinary and year-end bonus") << QStringList{"ORD", "AGI"}
                                                     << "'''ORD'',''AGI'''"
                                                     << "'ORD','AGI'";
        QTest::newRow("every kind")
            << QStringList{"ORD", "FIN", "VAC", "VAL", "PTU", "AGI", "OTR"}
            << "'''ORD'',''FIN'',''VAC'',''VAL'',''PTU'',''AGI'',''OTR'''"
            << "'ORD','FIN','VAC','VAL','PTU','AGI','OTR'";
        // The quote in O'R stays single in the list, 'O'R', so quoting the list doubles it only
        // once.
        QTest::newRow("a quote inside a kind, doubled once") << QStringList{"O'R", "AGI"}
                                                             << "'''O''R'',''AGI'''"
                                                             << "'O'R','AGI'";
        // No kinds give an empty list, sent as the empty literal ''.
        QTest::newRow("no kind") << QStringList() << "''"
                                 << "";
    }

    // listaNominas is checked directly before the three calls that embed its result.
    void payrollKinds()
    {
        QFETCH(QStringList, kinds);
        QFETCH(QString, listed);
        QFETCH(QString, received);
        QCOMPARE(Gateway::listaNominas(kinds), received);

        ScopedMessageRecorder recorder;
        // The same kinds go through the three methods that take a list, each expected to place it
        // at its own position.
        const QList<std::pair<Call, QString>> calls = {
            {[&kinds](auto &n) { n.obtenReportesPoliza(4, 7, 2024, "", kinds, 1); },
             " exec Obten_QuelvaroPoliza 4,7,2024,''," + listed + ",1,777"},
            {[&kinds](auto &n) { n.obtenReportesSabanaCentros(1, 0, 2024, "5", "MES", kinds); },
             " exec Obten_QuelvaroSabanaxCentros 1,0,2024,'5','MES'," + listed + ",777"},
            {[&kinds](auto &n) { n.QuelvaroObtenNomina15x11(1, 5, 8, 2024, "P", kinds, "", 3); },
             " exec dbo.QuelvaroObtenNomina15x11 1,5,8,2024,'P'," + listed + ",'',3,777"},
        };
        for (const auto &[call, statement] : calls) {
            run(call);
            QCOMPARE(sent(), statement);
            // parsed.ok() requires the traced statement to read back as one call whose arguments
            // can be listed.
            const DemoCallParse parsed = DemoCallParser::parse(sent());
            QVERIFY(parsed.ok());
            // The list is the one text argument that holds a quote.
            QStringList texts;
            // Only the list can contain a quote after parsing; the other texts here ('', '5',
            // 'MES', 'P') hold none. The collected texts are therefore the list alone, or nothing
            // when the list is empty.
            for (const DemoArgument &argument : parsed.call->arguments) {
                if (argument.kind == DemoArgument::Kind::Text &&
                    argument.text.contains(QLatin1Char('\'')))
                    texts.append(argument.text);
            }
            QCOMPARE(texts, received.isEmpty() ? QStringList() : QStringList{received});
        }
    }

    // Where the statement takes a number, or a name, nothing else passes: the
    // statement is not sent, a stop box says why, and the caller gets no rows.
    void refusedBeforeSending_data()
    {
        // Each lambda also asserts what the caller gets back, isNothing() or a false result. A
        // failed QVERIFY there returns from the lambda and fails the row.
        QTest::addColumn<Call>("call");
        QTest::addColumn<QString>("message");

        // A year with a second statement attached is refused as not a number, and the message
        // names the parameter, «years».
        QTest::newRow("a second statement after a year")
            << Call([](auto &n) {
                   QVERIFY(n.obtenHistoricoDeIncidencias("2014; drop table empleados", "0", false)
                               .isNothing());
               })
            << "«2014; drop table empleados» no es un número válido para «years»; la consulta no "
               "se envió.";
        // A list item's full text, number plus date, is refused where only the period number
        // belongs.
        QTest::newRow("a period item instead of its number") << Call([](auto &n) {
            QVERIFY(!n.obtenHorasLaboradas("01", "1 01/01/2024", "2", "2024", "1", "1", "S", "N",
                                           "", ""));
        }) << "«1 01/01/2024» no es un número válido para «periodo1»; la consulta no se envió.";
        // The section name becomes part of the procedure name, so it must be a plain name;
        // trailing arguments and a comment marker are refused.
        QTest::newRow("a section name that is not a name")
            << Call([](auto &n) {
                   QVERIFY(
                       n.obtenInformeEjecutivo(2024, 6, "Mopers 1,1,1,'S';--", true).isNothing());
               })
            << "«Mopers 1,1,1,'S';--» no es un nombre válido para «nombre»; la consulta no se "
               "envió.";
        // Here the code comes as text; "1005 or 1=1" is refused as a number.
        QTest::newRow("a receipt code that is not a number")
            << Call([](auto &n) { QVERIFY(!n.existeRecibo(1, "1005 or 1=1", "ORD", 3, 2024)); })
            << "«1005 or 1=1» no es un número válido para «codigo»; la consulta no se envió.";
        // A stray parenthesis is enough to refuse the company.
        QTest::newRow("a mark on a company that is not a number") << Call([](auto &n) {
            QVERIFY(!n.ModificaQuelvaroMarcasRecibos("1)", 1005, "ORD", 3, 2024, "descargado"));
        }) << "«1)» no es un número válido para «empresa»; la consulta no se envió.";
        // An invalid QDate is refused as a date, and its text shows empty between the guillemets.
        QTest::newRow("no date") << Call([](auto &n) {
            QVERIFY(!n.obtenReportesEmpleados(QDate(), QDate(2024, 1, 31), 1));
        }) << "«» no es una fecha válida para «dInicio»; la consulta no se envió.";
    }

    // A refusal must show four things together: nothing in the trace, exactly one message, of kind
    // Stop, with the row's exact text.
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
};

// Runs the class under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestNominaStatements)
#include "tst_nomina_statements.moc"
