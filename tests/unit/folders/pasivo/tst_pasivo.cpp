// The labour liability folder's actions on the demo database: the nine
// arguments derived from the parameters, the date check against the operating
// month of the chosen companies (company 1 operates June 2024, company 2 July,
// company 3 May), and the three outputs with their order, template, file and
// messages. "Today" is 10 July 2024 throughout.

#include "unit/folders/pasivo/PasivoSession.h"

#include "core/Messages.h"
#include "core/Platform.h"
#include "folders/pasivo/Pasivo.h"
#include "gateway/TSQLQuery.h"
#include "output/report/ReportPresenter.h"

#include <QFileInfo>
#include <QTest>

#include <functional>

// Registers the parameters struct and optional text with Qt's meta-type system so they can serve
// as data columns and be fetched back.
Q_DECLARE_METATYPE(ParametrosPasivo)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

using P = ParametrosPasivo;

// The fixed "today". initTestCase installs a clock that returns this day at 9:30, so the date
// arguments and the 'F'/'A' flags stay the same on every run.
const QDate kHoy(2024, 7, 10);

// The three output buttons. The data columns carry them as int and the tests cast them back before
// calling run.
enum Salida { Reporte, PorCentros, Excel };

// Unlike the movements test, this sets no date: a default struct means "today", which becomes
// 20240710 in the arguments.
P con(const std::function<void(P &)> &change)
{
    P p;
    change(p);
    return p;
}

// Selects the "other date" option together with its date, then applies the optional change. An
// empty std::function is skipped rather than called.
P otraFecha(const QDate &date, const std::function<void(P &)> &change = {})
{
    P p;
    p.fecha = P::Fecha::Otra;
    p.otraFecha = date;
    if (change)
        change(p);
    return p;
}

// Lists the nine arguments in the order they are sent, with the order number converted to text.
// For example, the defaults give "20240710,0,S,S,S,30.4,1,1,F".
QString describe(const Pasivo::ArgumentosPasivo &a)
{
    return QStringList{a.fecha,           a.tipoEmpleado,           a.pagarPrimaAntiguedad,
                       a.pagarVeinteDias, a.pagarIndemizacion,      a.dias,
                       a.tipoSalario,     QString::number(a.orden), a.tiempo}
        .join(QLatin1Char(','));
}

// One company's line in the date message. The company is right-aligned in 9 characters, the year
// is always 2024, and the line ends in \r. For example, linea(1, 6) gives "Empresa:" followed by
// nine blanks and "1 Mes operación: 6 Ejercicio: 2024\r".
QString linea(int empresa, int mes)
{
    return QStringLiteral("Empresa: %1 Mes operación: %2 Ejercicio: 2024\r")
        .arg(empresa, 9)
        .arg(mes);
}

// The fixed sentence, two \r, and then the company lines joined with nothing in between; each line
// brings its own \r.
QString mensajePrevio(const QString &lista)
{
    return QStringLiteral("La fecha seleccionada debe ser mayor o igual al ejercicio y mes de "
                          "operación vigentes.\r\r") +
           lista;
}

const QString kSinDatos =
    QStringLiteral("El reporte no puede ser generado, no se encontro información.");

// Keeps the kind in each entry, unlike the other test file, because these tests tell Stop messages
// from the others. Any kind other than Stop, Alert or Info is written as YesNo.
QStringList messages(const MessageRecorder &recorder)
{
    QStringList list;
    for (const MessageRecorder::Entry &e : recorder.entries()) {
        const char *kind = e.kind == MsgKind::Stop    ? "Stop"
                           : e.kind == MsgKind::Alert ? "Alert"
                           : e.kind == MsgKind::Info  ? "Info"
                                                      : "YesNo";
        list.append(QString::fromLatin1(kind) + QLatin1Char('|') + e.title + QLatin1Char('|') +
                    e.text);
    }
    return list;
}

QString stop(const QString &text)
{
    return QStringLiteral("Stop|Atención!!!|") + text;
}

// Presses the chosen button. The final return is reached only for a value outside the enum.
bool run(Salida salida, const P &p)
{
    switch (salida) {
    case Reporte:
        return Pasivo::imprimeReporte(p);
    case PorCentros:
        return Pasivo::imprimePorCentros(p);
    case Excel:
        return Pasivo::imprimeExcel(p);
    }
    return false;
}

// args starts with the quoted session key, followed by the nine quoted arguments and then the
// order number, which is not quoted.
QString liability(const QString &args)
{
    return QStringLiteral("exec GetPasivoLaboralCorporate ") + args;
}

} // namespace

class TestPasivo : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestSession> m_session;
    // revisaFechas pre-increments this before each data row, so every row chooses its companies
    // under a new key (5001, 5002, and so on). The other tests use fixed keys from 4471 to 4476.
    int m_key = 5000;

private slots:
    void initTestCase()
    {
        // The clock has to be set before any argument is derived from "today". cleanupTestCase
        // restores the default clock with an empty function.
        Platform::setClock([] { return QDateTime(kHoy, QTime(9, 30)); });
        // The helper installs the two liability templates and enables the spreadsheet exporter
        // before the connection is checked.
        m_session = pasivoSession();
        QVERIFY(m_session->connected());
    }
    void cleanupTestCase()
    {
        m_session.reset();
        Platform::setClock({});
    }

    // Each control maps to its argument; "today" ignores the picker.
    void argumentos_data()
    {
        QTest::addColumn<P>("p");
        QTest::addColumn<int>("orden");
        QTest::addColumn<QString>("expected");
        // As they start, the controls give: today, all employees (0), the premium, the 20 days and
        // the indemnity (S,S,S), a 30.4-day month, salary type 1, order 1, and F.
        QTest::newRow("the controls as they start") << P() << 1 << "20240710,0,S,S,S,30.4,1,1,F";
        QTest::newRow("today ignores the picker")
            << con([](P &p) { p.otraFecha = QDate(2019, 3, 4); }) << 1
            << "20240710,0,S,S,S,30.4,1,1,F";
        // A date before today gives 'A'. Today itself or any later date gives 'F', as the next two
        // rows show.
        QTest::newRow("another date before today")
            << otraFecha(QDate(2024, 7, 9)) << 1 << "20240709,0,S,S,S,30.4,1,1,A";
        QTest::newRow("another date that is today")
            << otraFecha(kHoy) << 1 << "20240710,0,S,S,S,30.4,1,1,F";
        QTest::newRow("another date after today")
            << otraFecha(QDate(2025, 1, 31)) << 1 << "20250131,0,S,S,S,30.4,1,1,F";
        QTest::newRow("unionised") << con([](P &p) { p.empleados = P::Empleados::Sindicalizados; })
                                   << 1 << "20240710,2,S,S,S,30.4,1,1,F";
        QTest::newRow("trusted staff") << con([](P &p) { p.empleados = P::Empleados::Confianza; })
                                       << 1 << "20240710,1,S,S,S,30.4,1,1,F";
        // The salary options map to 1, 2 and 4, so Laboral sends 4, not 3.
        QTest::newRow("last integrated salary")
            << con([](P &p) { p.salario = P::Salario::Integrado; }) << 1
            << "20240710,0,S,S,S,30.4,2,1,F";
        QTest::newRow("last labour salary is 4, there is no 3")
            << con([](P &p) { p.salario = P::Salario::Laboral; }) << 1
            << "20240710,0,S,S,S,30.4,4,1,F";
        QTest::newRow("no premium, no 20 days, no indemnity, months of 30 days") << con([](P &p) {
            p.primaAntiguedad = false;
            p.veinteDias = false;
            p.indemnizacion = false;
            p.mes304 = false;
        }) << 1 << "20240710,0,N,N,N,30,1,1,F";
        // The order comes from the button, not from the parameters; it travels as the eighth
        // argument.
        QTest::newRow("by cost centre") << P() << 2 << "20240710,0,S,S,S,30.4,1,2,F";
    }
    void argumentos()
    {
        QFETCH(P, p);
        QFETCH(int, orden);
        QFETCH(QString, expected);
        QCOMPARE(describe(Pasivo::argumentos(p, orden)), expected);
    }

    // Every chosen company is listed when one of them fails.
    void revisaFechas_data()
    {
        QTest::addColumn<QList<int>>("companies");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("message");
        // Companies 1, 2 and 3 operate in June, July and May 2024. 15 June fails only against
        // company 2's July, yet all three lines are listed in company order.
        QTest::newRow("three chosen, one failing: all three listed")
            << QList<int>{1, 2, 3} << QDate(2024, 6, 15)
            << mensajePrevio(linea(1, 6) + linea(2, 7) + linea(3, 5));
        // 1 July is not before any of the three operating months, so the check returns an empty
        // message.
        QTest::newRow("the first day of the latest operating month")
            << QList<int>{1, 2, 3} << QDate(2024, 7, 1) << QString();
        QTest::newRow("a date in the operating month")
            << QList<int>{1} << QDate(2024, 6, 1) << QString();
        QTest::newRow("the month before the operating month")
            << QList<int>{1} << QDate(2024, 5, 31) << mensajePrevio(linea(1, 6));
        // Any month of a later year passes, because the year is compared before the month.
        QTest::newRow("a later year, whatever its month")
            << QList<int>{2} << QDate(2025, 1, 10) << QString();
        QTest::newRow("the year before")
            << QList<int>{3} << QDate(2023, 12, 31) << mensajePrevio(linea(3, 5));
        // A key with no companies yields no rows to check and therefore no message.
        QTest::newRow("no company under the key: no rows")
            << QList<int>{} << QDate(2020, 1, 1) << QString();
    }
    void revisaFechas()
    {
        QFETCH(QList<int>, companies);
        QFETCH(QDate, date);
        QFETCH(QString, message);
        ScopedMessageRecorder recorder;
        QVERIFY(m_session->choose(++m_key, companies));
        // The check returns its message instead of showing it, so the recorder must stay empty
        // even when the check fails.
        QCOMPARE(Pasivo::RevisaFechasPasivo(date), message);
        QCOMPARE(messages(recorder), QStringList());
    }

    // Each button: its order, its template or file, the arguments of the controls.
    void salidas_data()
    {
        QTest::addColumn<int>("salida");
        QTest::addColumn<P>("p");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("output");
        // In the statements the key '4471' comes first, every argument is quoted, and the order (1
        // or 2) is not.
        QTest::newRow("Imprimir Reporte: today, order 1")
            << int(Reporte) << P()
            << liability("'4471','20240710','0','S','S','S','30.4','1',1,'F'")
            << "pasivoLaboral.fr3";
        QTest::newRow("Imprimir Por Centro de Costos: a past date, order 2")
            << int(PorCentros) << otraFecha(QDate(2024, 7, 2))
            << liability("'4471','20240702','0','S','S','S','30.4','1',2,'A'")
            << "pasivoLaboralxCC.fr3";
        // The spreadsheet uses order 1 like the plain report. Trusted staff sends '1', and
        // unticking the 30.4 month sends '30'.
        QTest::newRow("Imprimir en Excel: a later date, order 1")
            << int(Excel)
            << otraFecha(QDate(2024, 8, 1),
                         [](P &p) {
                             p.empleados = P::Empleados::Confianza;
                             p.mes304 = false;
                         })
            << liability("'4471','20240801','1','S','S','S','30','1',1,'F'") << "pasivoLaboral.xls";
        QTest::newRow("Ultimo Laboral sends salary type 4")
            << int(Reporte) << con([](P &p) { p.salario = P::Salario::Laboral; })
            << liability("'4471','20240710','0','S','S','S','30.4','4',1,'F'")
            << "pasivoLaboral.fr3";
        QTest::newRow("the unionised without the optional parts, by cost centre")
            << int(PorCentros) << con([](P &p) {
                   p.empleados = P::Empleados::Sindicalizados;
                   p.primaAntiguedad = false;
                   p.veinteDias = false;
                   p.indemnizacion = false;
               })
            << liability("'4471','20240710','2','N','N','N','30.4','1',2,'F'")
            << "pasivoLaboralxCC.fr3";
    }
    void salidas()
    {
        QFETCH(int, salida);
        QFETCH(P, p);
        QFETCH(QString, statement);
        QFETCH(QString, output);
        ScopedMessageRecorder recorder;
        RecordingReportPresenter presenter;
        ScopedReportPresenter scoped(&presenter);
        // The recording shell captures the file the spreadsheet output opens instead of launching
        // it. It is unset right after the run.
        Platform::RecordingShell shell;
        Platform::setShell(&shell);
        // The old spreadsheet is removed first, so the existence check below proves that this run
        // wrote the file.
        QFile::remove(m_session->path(Pasivo::archivoExcel()));
        // Companies 1 and 3 operate in June and May, so every date used by these rows (2 July, 10
        // July, 1 August) passes the check.
        QVERIFY(m_session->choose(4471, {1, 3}));

        QVERIFY(run(Salida(salida), p));
        Platform::setShell(nullptr);

        QCOMPARE(messages(recorder), QStringList());
        const QStringList sent = m_session->takeStatements();
        QCOMPARE(sent.size(), 2);
        // The date is checked first, then the liability is asked for once.
        QCOMPARE(
            sent.at(0).left(37),
            QStringLiteral("Declare @Fecha datetime = '%1' ").arg(Pasivo::argumentos(p, 1).fecha));
        QCOMPARE(sent.at(1), statement);
        // The spreadsheet output writes a file and opens it once, without producing a preview. The
        // two reports each produce one preview with pages and open nothing.
        if (salida == Excel) {
            QCOMPARE(presenter.previews.size(), 0);
            QVERIFY(QFileInfo::exists(m_session->path(output)));
            QCOMPARE(shell.opened.size(), 1);
            QCOMPARE(QFileInfo(shell.opened.first().toLocalFile()).fileName(), output);
        } else {
            QCOMPARE(presenter.previews.size(), 1);
            QCOMPARE(QFileInfo(presenter.previews.first().fileName).fileName(), output);
            QVERIFY(presenter.previews.first().pages > 0);
            QCOMPARE(shell.opened.size(), 0);
        }
    }

    // A date before an operating month stops every output before the liability is asked for.
    void fechaPrevia_data()
    {
        QTest::addColumn<int>("salida");
        QTest::newRow("Imprimir Reporte") << int(Reporte);
        QTest::newRow("Imprimir Por Centro de Costos") << int(PorCentros);
        QTest::newRow("Imprimir en Excel") << int(Excel);
    }
    void fechaPrevia()
    {
        QFETCH(int, salida);
        ScopedMessageRecorder recorder;
        RecordingReportPresenter presenter;
        ScopedReportPresenter scoped(&presenter);
        QFile::remove(m_session->path(Pasivo::archivoExcel()));
        // 15 June fails against company 2's July, which is the failing case from revisaFechas.
        QVERIFY(m_session->choose(4472, {1, 2, 3}));

        QVERIFY(!run(Salida(salida), otraFecha(QDate(2024, 6, 15))));

        QCOMPARE(messages(recorder),
                 QStringList{stop(mensajePrevio(linea(1, 6) + linea(2, 7) + linea(3, 5)))});
        // Only the date check reaches the database; the liability is never requested.
        QCOMPARE(m_session->takeStatements().size(), 1);
        QCOMPARE(presenter.previews.size(), 0);
        // The check stops the spreadsheet output before any file is written.
        QVERIFY(!QFileInfo::exists(m_session->path(Pasivo::archivoExcel())));
    }

    // No liability rows: the same message for the reports and the spreadsheet, and no file.
    void sinDatos_data()
    {
        QTest::addColumn<int>("salida");
        QTest::newRow("Imprimir Reporte") << int(Reporte);
        QTest::newRow("Imprimir Por Centro de Costos") << int(PorCentros);
        QTest::newRow("Imprimir en Excel") << int(Excel);
    }
    void sinDatos()
    {
        QFETCH(int, salida);
        ScopedMessageRecorder recorder;
        RecordingReportPresenter presenter;
        ScopedReportPresenter scoped(&presenter);
        QFile::remove(m_session->path(Pasivo::archivoExcel()));
        // A company without employees (and without an operating month to fail).
        QVERIFY(m_session->choose(4473, {99}));

        // Company 99 has no operating month, so the date check passes. The liability request then
        // returns no rows, which is why two statements are expected.
        QVERIFY(!run(Salida(salida), otraFecha(QDate(2024, 6, 15))));

        // The reports and the spreadsheet all show the same Stop message when there is no data.
        QCOMPARE(messages(recorder), QStringList{stop(kSinDatos)});
        QCOMPARE(m_session->takeStatements().size(), 2);
        QCOMPARE(presenter.previews.size(), 0);
        QVERIFY(!QFileInfo::exists(m_session->path(Pasivo::archivoExcel())));
    }

    void generaXlsSinFilas_data()
    {
        QTest::addColumn<bool>("query");
        QTest::newRow("no query object") << false;
        QTest::newRow("a query without rows") << true;
    }
    void generaXlsSinFilas()
    {
        QFETCH(bool, query);
        ScopedMessageRecorder recorder;
        // The condition 1 = 0 gives a query over the session's connection that returns a column
        // but no rows.
        TSQLQuery empty(appData().oAdo, QStringLiteral("select 1 as uno where 1 = 0"));
        empty.Create();
        const QString file = m_session->path(QStringLiteral("vacio.xls"));
        // A missing query object and an empty query both make GeneraXLS return false, show the
        // no-data Stop message, and leave no file behind.
        QVERIFY(!Pasivo::GeneraXLS(query ? &empty : nullptr, file));
        QCOMPARE(messages(recorder), QStringList{stop(kSinDatos)});
        QVERIFY(!QFileInfo::exists(file));
    }

    // The session's report header travels as text values of the templates.
    void encabezado_data()
    {
        QTest::addColumn<std::optional<QString>>("nombre");
        QTest::addColumn<std::optional<QString>>("rfc");
        QTest::addColumn<std::optional<QString>>("rp");
        QTest::addColumn<QStringList>("variables");
        QTest::newRow("one company's header")
            << std::optional<QString>("Servicios Hoteleros, S.A. de C.V.")
            << std::optional<QString>("SHC120221AB4") << std::optional<QString>("C1212345108")
            << QStringList{"ZUNT|Nombre.Empresa|'Servicios Hoteleros, S.A. de C.V.'",
                           "ZUNT|RFC.Empresa|'SHC120221AB4'", "ZUNT|RP.Empresa|'C1212345108'"};
        // The name is trimmed and its quote doubled. An empty RFC still produces an empty quoted
        // value, while a missing registration produces no variable at all.
        QTest::newRow("a quote in the name is doubled, blanks trimmed")
            << std::optional<QString>("Hermanos D'Angelo   ") << std::optional<QString>("")
            << std::optional<QString>()
            << QStringList{"ZUNT|Nombre.Empresa|'Hermanos D''Angelo'", "ZUNT|RFC.Empresa|''"};
        // With no header fields set in the session, there are no header variables at all.
        QTest::newRow("no header in the session")
            << std::optional<QString>() << std::optional<QString>() << std::optional<QString>()
            << QStringList{};
    }
    void encabezado()
    {
        QFETCH(std::optional<QString>, nombre);
        QFETCH(std::optional<QString>, rfc);
        QFETCH(std::optional<QString>, rp);
        QFETCH(QStringList, variables);
        // The header set here stays in place after this test. Later tests that depend on the
        // header set all three fields themselves.
        appData().oEncabezadoNombre = nombre;
        appData().oEncabezadoRFC = rfc;
        appData().oEncabezadoRP = rp;
        QStringList got;
        for (const ReportVariable &v : Pasivo::variablesEncabezado())
            got.append(v.category + QLatin1Char('|') + v.name + QLatin1Char('|') + v.value);
        QCOMPARE(got, variables);
    }

    // Every option that changes the figures travels to the templates in words.
    void variablesOpciones_data()
    {
        QTest::addColumn<P>("p");
        QTest::addColumn<QStringList>("variables");
        // The options are written as words: Sí or No, and the month length as '30.4' or '30'.
        // Every value is quoted under REPORTE.
        QTest::newRow("the controls as they start")
            << P()
            << QStringList{"REPORTE|Empleados|'Todos'", "REPORTE|Mes|'30.4'",
                           "REPORTE|PrimaAntiguedad|'Sí'", "REPORTE|VeinteDias|'Sí'",
                           "REPORTE|Indemnizacion|'Sí'"};
        QTest::newRow("the unionised, months of 30 days, nothing optional")
            << con([](P &p) {
                   p.empleados = P::Empleados::Sindicalizados;
                   p.mes304 = false;
                   p.primaAntiguedad = false;
                   p.veinteDias = false;
                   p.indemnizacion = false;
               })
            << QStringList{"REPORTE|Empleados|'Sindicalizados'", "REPORTE|Mes|'30'",
                           "REPORTE|PrimaAntiguedad|'No'", "REPORTE|VeinteDias|'No'",
                           "REPORTE|Indemnizacion|'No'"};
        QTest::newRow("trusted staff without the 20 days")
            << con([](P &p) {
                   p.empleados = P::Empleados::Confianza;
                   p.veinteDias = false;
               })
            << QStringList{"REPORTE|Empleados|'Confianza'", "REPORTE|Mes|'30.4'",
                           "REPORTE|PrimaAntiguedad|'Sí'", "REPORTE|VeinteDias|'No'",
                           "REPORTE|Indemnizacion|'Sí'"};
    }
    void variablesOpciones()
    {
        QFETCH(P, p);
        QFETCH(QStringList, variables);
        QStringList got;
        for (const ReportVariable &v : Pasivo::variablesOpciones(p))
            got.append(v.category + QLatin1Char('|') + v.name + QLatin1Char('|') + v.value);
        QCOMPARE(got, variables);
    }

    // The page header of both templates says every option the figures depend
    // on, so that a partial liability cannot be taken for the whole.
    void opcionesEnEncabezado_data()
    {
        QTest::addColumn<int>("salida");
        QTest::addColumn<P>("p");
        QTest::addColumn<QStringList>("lines");
        // Both parameter sets use 2 July, which passes the check against company 3's May.
        const P todo = otraFecha(QDate(2024, 7, 2));
        const P parcial = otraFecha(QDate(2024, 7, 2), [](P &p) {
            p.empleados = P::Empleados::Confianza;
            p.salario = P::Salario::Integrado;
            p.mes304 = false;
            p.primaAntiguedad = false;
            p.indemnizacion = false;
        });
        // Each string must be a whole text of the first page. In these rows, 497.86 is twice
        // 248.93.
        const QStringList completo{
            "Fecha de cálculo: 02/07/2024     Empleados: Todos     Salario: Sueldo     Mes de "
            "30.4 días",
            "Prima de antigüedad: Sí     20 días por año: Sí     Indemnización: Sí     Salario "
            "mínimo: 248.93     Tope de la prima de antigüedad: 497.86"};
        const QStringList confianza{
            "Fecha de cálculo: 02/07/2024     Empleados: Confianza     Salario: Integrado     Mes "
            "de 30 días",
            "Prima de antigüedad: No     20 días por año: Sí     Indemnización: No     Salario "
            "mínimo: 248.93     Tope de la prima de antigüedad: 497.86"};
        QTest::newRow("by employee code, everything") << int(Reporte) << todo << completo;
        QTest::newRow("by employee code, trusted staff, part of it")
            << int(Reporte) << parcial << confianza;
        QTest::newRow("by cost centre, everything") << int(PorCentros) << todo << completo;
        QTest::newRow("by cost centre, trusted staff, part of it")
            << int(PorCentros) << parcial << confianza;
    }
    void opcionesEnEncabezado()
    {
        QFETCH(int, salida);
        QFETCH(P, p);
        QFETCH(QStringList, lines);
        ScopedMessageRecorder recorder;
        RecordingReportPresenter presenter;
        ScopedReportPresenter scoped(&presenter);
        // Only company 3 is chosen, so the date check and the figures depend on that company
        // alone.
        QVERIFY(m_session->choose(4475, {3}));
        QVERIFY(run(Salida(salida), p));
        QCOMPARE(messages(recorder), QStringList());
        QCOMPARE(presenter.previews.size(), 1);
        const QStringList page = presenter.previews.first().firstPageTexts;
        // QStringList::contains needs an element equal to the whole line, so a line that is only
        // part of a page text does not pass.
        for (const QString &line : lines)
            QVERIFY2(page.contains(line),
                     qPrintable(line + QStringLiteral(" in:\n") + page.join(QLatin1Char('\n'))));
    }

    // The header's registration line: RFC and employer registration as the
    // session holds them, no label or blanks for what it lacks.
    void registro_data()
    {
        QTest::addColumn<std::optional<QString>>("rfc");
        QTest::addColumn<std::optional<QString>>("rp");
        QTest::addColumn<QString>("line");
        // When both fields are present, they are separated by five blanks.
        QTest::newRow("both") << std::optional<QString>("SHC120221AB4")
                              << std::optional<QString>("C1212345108")
                              << "RFC: SHC120221AB4     Registro patronal: C1212345108";
        QTest::newRow("the RFC alone") << std::optional<QString>("SHC120221AB4")
                                       << std::optional<QString>() << "RFC: SHC120221AB4";
        // An empty RFC is treated like a missing one: neither its label nor the separator is
        // printed.
        QTest::newRow("the registration alone")
            << std::optional<QString>("") << std::optional<QString>("C1212345108")
            << "Registro patronal: C1212345108";
    }
    void registro()
    {
        QFETCH(std::optional<QString>, rfc);
        QFETCH(std::optional<QString>, rp);
        QFETCH(QString, line);
        ScopedMessageRecorder recorder;
        RecordingReportPresenter presenter;
        ScopedReportPresenter scoped(&presenter);
        // A name is set so that the header line prints, while this test changes only the RFC and
        // the registration.
        appData().oEncabezadoNombre = QStringLiteral("Servicios Hoteleros");
        appData().oEncabezadoRFC = rfc;
        appData().oEncabezadoRP = rp;
        QVERIFY(m_session->choose(4476, {3}));
        QVERIFY(run(Reporte, otraFecha(QDate(2024, 7, 2))));
        QCOMPARE(presenter.previews.size(), 1);
        const QStringList page = presenter.previews.first().firstPageTexts;
        QVERIFY2(page.contains(line), qPrintable(page.join(QLatin1Char('\n'))));
    }

    // What the first page of each template shows of the header and the session.
    void primeraPagina_data()
    {
        QTest::addColumn<int>("salida");
        QTest::addColumn<QStringList>("texts");
        // "Página 1 de " is followed by a page total that these rows do not fix, so only its start
        // is checked.
        QTest::newRow("by employee code") << int(Reporte)
                                          << QStringList{"Hermanos D'Angelo, S.A.",
                                                         "PASIVO LABORAL",
                                                         "RFC: HDA010101AB1",
                                                         "Ordenado por código de empleado",
                                                         "Empresa 3",
                                                         "Fecha de cálculo: 02/07/2024",
                                                         "Página 1 de "};
        QTest::newRow("by cost centre")
            << int(PorCentros)
            << QStringList{"Hermanos D'Angelo, S.A.", "Agrupado por centro de costos",
                           "Centro de costos 100", "Total centro de costos 100 (1 empleado):"};
    }
    void primeraPagina()
    {
        QFETCH(int, salida);
        QFETCH(QStringList, texts);
        ScopedMessageRecorder recorder;
        RecordingReportPresenter presenter;
        ScopedReportPresenter scoped(&presenter);
        appData().oEncabezadoNombre = QStringLiteral("Hermanos D'Angelo, S.A.");
        appData().oEncabezadoRFC = QStringLiteral("HDA010101AB1");
        // With the registration absent, the last check below can require that its label does not
        // appear anywhere.
        appData().oEncabezadoRP = std::nullopt;
        QVERIFY(m_session->choose(4474, {3}));
        QVERIFY(run(Salida(salida), otraFecha(QDate(2024, 7, 2))));
        QCOMPARE(messages(recorder), QStringList());
        QCOMPARE(presenter.previews.size(), 1);
        // The page texts are joined into one string, so each expected text only has to appear as
        // part of it, unlike the whole-text match in opcionesEnEncabezado.
        const QString page = presenter.previews.first().firstPageTexts.join(QLatin1Char('\n'));
        for (const QString &text : texts)
            QVERIFY2(page.contains(text), qPrintable(text + QStringLiteral(" in:\n") + page));
        // The employer registration the session does not hold prints nothing.
        QVERIFY(!page.contains(QStringLiteral("Registro patronal")));
    }
};

// Because the test class is declared in this .cpp file, its moc output has to be included at the
// end of this file.
QTEST_MAIN(TestPasivo)
#include "tst_pasivo.moc"
