// The worked-hours folder's actions on the demo database: the enable rules as
// a table, the template each print kind and grouping chooses, the ten
// arguments and the statement they make, the checks that stop a print before
// anything is sent, the period lists in text order, and the print itself with
// its groups and totals checked against the stored payroll lines.

#include "core/AppData.h"
#include "core/Messages.h"
#include "folders/horas/HorasLaboradas.h"
#include "output/report/ReportPresenter.h"
#include "support/TestSession.h"

#include <QFileInfo>
#include <QSet>
#include <QTest>

#include <functional>

// Registers the parameter struct with Qt's meta-type system so it can be a QTest data column and
// be read back with QFETCH.
Q_DECLARE_METATYPE(ParametrosHorasLaboradas)

namespace {

using P = ParametrosHorasLaboradas;
using R = P::ReportePor;
using I = P::Imprimir;

// The payroll type as its list item reads, code and name. Only the leading "04" reaches the
// arguments, as describe shows in the statement rows.
const QString kTipo = QStringLiteral("04 Quincenal");

// Every row starts from year 2024, this type and periods "1" to "6", and then applies its own
// change. con({}) passes an empty std::function, which the check skips, so the base values go
// through untouched.
P con(const std::function<void(P &)> &change)
{
    P p;
    p.ayo = QStringLiteral("2024");
    p.tipoNomina = kTipo;
    p.periodoDe = QStringLiteral("1");
    p.periodoA = QStringLiteral("6");
    if (change)
        change(p);
    return p;
}

// Joins the ten arguments in the order the statement receives them. Empty ones stay visible as
// empty fields, as in the trailing ",," of "04,1,6,2024,1,1,S,N,,".
QString describe(const HorasLaboradas::Argumentos &a)
{
    return QStringList{a.tipoNomina, a.periodo1, a.periodo2, a.ayo,     a.orden1,
                       a.orden2,     a.detalle,  a.manoObra, a.centros, a.salto}
        .join(QLatin1Char(','));
}

// Writes each recorded box as "kind|title|text". Any kind other than Stop, Alert or Info is
// written as YesNo.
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

} // namespace

// All slots share one TestSession and run in the order they are declared. The company chosen in
// initTestCase stays chosen for every slot, and its key appears as "   777" in the statements.
class TestHorasLaboradas : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestSession> m_session;

private slots:
    // Each template the folder can name is copied from the source tree's FReports into the
    // session's own FReports. That way every print finds its file.
    void initTestCase()
    {
        m_session = std::make_unique<TestSession>();
        QVERIFY(m_session->connected());
        QStringList names;
        for (const QString &name : HorasLaboradas::plantillas())
            names << name;
        // The subdirectory is made first because QFile::copy does not create missing directories;
        // without it every copy would fail.
        QDir(m_session->dir()).mkpath(QStringLiteral("FReports"));
        for (const QString &name : names)
            QVERIFY(QFile::copy(QStringLiteral(QUELVARO_SOURCE_DIR "/FReports/") + name,
                                m_session->path(QStringLiteral("FReports/") + name)));
        // The key chosen here is the one right-aligned in five at the head of each statement.
        QVERIFY(m_session->choose(777, {1, 2, 3}));
    }
    void cleanupTestCase() { m_session.reset(); }

    // "Desglozado Directos e Indirectos" after each "Reporte por" radio, from
    // either state; "Por Puesto" leaves it as it was.
    void desglozado_data()
    {
        QTest::addColumn<int>("reportePor");
        QTest::addColumn<bool>("antes");
        QTest::addColumn<bool>("despues");
        // Read down the table: Horario and Horario y CC always turn the box off, Centro de Costos
        // always turns it on, and Puesto returns the state it was given.
        QTest::newRow("Horario, was on") << int(R::Horario) << true << false;
        QTest::newRow("Horario, was off") << int(R::Horario) << false << false;
        QTest::newRow("Horario y CC, was on") << int(R::HorarioYCentro) << true << false;
        QTest::newRow("Horario y CC, was off") << int(R::HorarioYCentro) << false << false;
        QTest::newRow("Centro de Costos, was off") << int(R::Centro) << false << true;
        QTest::newRow("Centro de Costos, was on") << int(R::Centro) << true << true;
        QTest::newRow("Puesto keeps on") << int(R::Puesto) << true << true;
        QTest::newRow("Puesto keeps off") << int(R::Puesto) << false << false;
    }
    void desglozado()
    {
        QFETCH(int, reportePor);
        QFETCH(bool, antes);
        QFETCH(bool, despues);
        // The enums travel through the table as ints and are cast back before the call.
        QCOMPARE(HorasLaboradas::desglozadoHabilitado(R(reportePor), antes), despues);
    }

    void ordenHabilitado_data()
    {
        QTest::addColumn<int>("imprimir");
        QTest::addColumn<bool>("habilitado");
        // Only Detalle enables the order group. The statement rows below show that the order is
        // still sent for the two total kinds.
        QTest::newRow("Detalle") << int(I::Detalle) << true;
        QTest::newRow("Total General") << int(I::TotalGeneral) << false;
        QTest::newRow("Total Por Departamento") << int(I::TotalDepartamento) << false;
    }
    void ordenHabilitado()
    {
        QFETCH(int, imprimir);
        QFETCH(bool, habilitado);
        QCOMPARE(HorasLaboradas::ordenHabilitado(I(imprimir)), habilitado);
    }

    // Each print kind and grouping names its template, and the file is there.
    void plantilla_data()
    {
        QTest::addColumn<int>("imprimir");
        QTest::addColumn<int>("reportePor");
        QTest::addColumn<QString>("plantilla");
        // The row's template name also serves as its data tag, and the twelve names are distinct,
        // so no two tags clash.
        const struct
        {
            I i;
            R r;
            const char *name;
        } rows[] = {
            {I::Detalle, R::Horario, "horasLaboradasDetallexHorario.fr3"},
            {I::Detalle, R::HorarioYCentro, "horasLaboradasDetallexHorarioyCC.fr3"},
            {I::Detalle, R::Centro, "horasLaboradasDetallexCC.fr3"},
            {I::Detalle, R::Puesto, "horasLaboradasDetallexPuesto.fr3"},
            {I::TotalGeneral, R::Horario, "horasLaboradasTotalGeneral.fr3"},
            {I::TotalGeneral, R::HorarioYCentro, "horasLaboradasTotalGeneralxHorarioyCC.fr3"},
            {I::TotalGeneral, R::Centro, "horasLaboradasTotalGeneralxCC.fr3"},
            {I::TotalGeneral, R::Puesto, "horasLaboradasTotalGeneralxPuesto.fr3"},
            {I::TotalDepartamento, R::Horario, "horasLaboradasCentroCostosxHorario.fr3"},
            {I::TotalDepartamento, R::HorarioYCentro, "horasLaboradasCentroCostosxHorarioyCC.fr3"},
            {I::TotalDepartamento, R::Centro, "horasLaboradasCentroCostoslxCC.fr3"},
            {I::TotalDepartamento, R::Puesto, "horasLaboradasCentroCostoslxPuesto.fr3"},
        };
        for (const auto &row : rows)
            QTest::newRow(row.name) << int(row.i) << int(row.r) << QString::fromLatin1(row.name);
    }
    void plantilla()
    {
        QFETCH(int, imprimir);
        QFETCH(int, reportePor);
        QFETCH(QString, plantilla);
        QCOMPARE(HorasLaboradas::plantilla(I(imprimir), R(reportePor)), plantilla);
        // The call must also list the template, because initTestCase copies only what this call
        // names; a template missing from it would never reach the session directory.
        QVERIFY(HorasLaboradas::plantillas().contains(plantilla));
        QVERIFY(QFileInfo::exists(QStringLiteral(QUELVARO_SOURCE_DIR "/FReports/") + plantilla));
    }

    // The ten arguments and the statement they make: the key padded to five,
    // the period items as they stand (a start after the end is sent as chosen),
    // the order sent even when its group is disabled.
    void statement_data()
    {
        QTest::addColumn<P>("p");
        QTest::addColumn<QString>("argumentos");
        QTest::addColumn<QString>("statement");
        // In these rows the fifth argument is 1, 2 or 3 for Detalle, Total General or Total Por
        // Departamento. The sixth is 1 for code, 2 for name and 6 for supervisor and code. The 'S'
        // appears only for Detalle, and the text arguments are quoted while the numbers are not.
        QTest::newRow("the radios as they start")
            << con({}) << "04,1,6,2024,1,1,S,N,,"
            << "exec QuelvaroGetHorasLaboradas   777,04,1,6,2024,1,1,'S','N','',''";
        // Here the box is set on, yet the eighth argument is still 'N'.
        QTest::newRow("Total General by cost centre keeps the order")
            << con([](P &p) {
                   p.imprimir = I::TotalGeneral;
                   p.reportePor = R::Centro;
                   p.orden = P::Orden::Nombre;
                   p.desglozado = true;
               })
            << "04,1,6,2024,2,2,N,N,,"
            << "exec QuelvaroGetHorasLaboradas   777,04,1,6,2024,2,2,'N','N','',''";
        QTest::newRow("Detalle by position ordered by name")
            << con([](P &p) {
                   p.reportePor = R::Puesto;
                   p.orden = P::Orden::Nombre;
               })
            << "04,1,6,2024,1,2,S,N,,"
            << "exec QuelvaroGetHorasLaboradas   777,04,1,6,2024,1,2,'S','N','',''";
        QTest::newRow("Total Por Departamento, supervisor and code")
            << con([](P &p) {
                   p.imprimir = I::TotalDepartamento;
                   p.orden = P::Orden::SupervisorCodigo;
                   // Period "10" to "2" goes out exactly as chosen. The folder itself does not
                   // reorder a reversed range.
                   p.periodoDe = QStringLiteral("10");
                   p.periodoA = QStringLiteral("2");
               })
            << "04,10,2,2024,3,6,N,N,,"
            << "exec QuelvaroGetHorasLaboradas   777,04,10,2,2024,3,6,'N','N','',''";
    }
    void statement()
    {
        QFETCH(P, p);
        QFETCH(QString, argumentos);
        QFETCH(QString, statement);
        QCOMPARE(describe(HorasLaboradas::argumentos(p)), argumentos);
        ScopedMessageRecorder recorder;
        // Statements recorded by earlier slots are taken away first, so only the single one that
        // lista sends is compared.
        m_session->takeStatements();
        HorasLaboradas::lista(p);
        QCOMPARE(m_session->takeStatements(), QStringList{statement});
        QCOMPARE(messages(recorder), QStringList());
    }

    // The checks in their order; a refused print sends nothing and shows one box.
    void revisa_data()
    {
        QTest::addColumn<P>("p");
        QTest::addColumn<QString>("mensaje");
        // Each row clears its own field and also a later one. The message that comes back
        // therefore shows which check runs first.
        QTest::newRow("no year (an empty list)")
            << con([](P &p) { p.ayo.clear(); }) << "Debe indicar un año a consultar.";
        // Blanks count as no year. The year message wins over the cleared payroll type, so the
        // year is checked before the type.
        QTest::newRow("a year of blanks") << con([](P &p) {
            p.ayo = QStringLiteral("    ");
            p.tipoNomina.clear();
        }) << "Debe indicar un año a consultar.";
        QTest::newRow("no payroll type (an empty list)") << con([](P &p) {
            p.tipoNomina.clear();
            p.periodoDe.clear();
        }) << "Debe indicar un tipo de nómina.";
        QTest::newRow("no start period")
            << con([](P &p) { p.periodoDe.clear(); }) << "Debe indicar un periodo de inicio.";
        QTest::newRow("everything given") << con({}) << "";
    }
    void revisa()
    {
        QFETCH(P, p);
        QFETCH(QString, mensaje);
        QCOMPARE(HorasLaboradas::revisa(p), mensaje);
        // Only a refused set of parameters goes on to test the print.
        if (mensaje.isEmpty())
            return;
        ScopedMessageRecorder recorder;
        RecordingReportPresenter presenter;
        ScopedReportPresenter scoped(&presenter);
        m_session->takeStatements();
        // A refused print returns false, sends no statement and shows exactly one Info box, titled
        // Quelvaro, carrying revisa's text.
        QVERIFY(!HorasLaboradas::imprimeReporte(p));
        QCOMPARE(m_session->takeStatements(), QStringList());
        QCOMPARE(messages(recorder), QStringList{QStringLiteral("Info|Quelvaro|") + mensaje});
        QCOMPARE(presenter.previews.size(), 0);
    }

    // The period lists in text order, the page opening on the first of each.
    void periodosComoTexto()
    {
        // The year list must not be empty, because the initial filter below takes its first entry.
        const QStringList ayos = HorasLaboradas::ayos();
        QVERIFY(!ayos.isEmpty());
        QVERIFY(HorasLaboradas::tiposNomina(QStringLiteral("2024")).contains(kTipo));
        const QStringList periodos = HorasLaboradas::periodos(QStringLiteral("2024"), kTipo);
        // Eleven fortnights so far: "10" and "11" come before "2".
        QCOMPARE(periodos.mid(0, 5), (QStringList{"1", "10", "11", "2", "3"}));
        QCOMPARE(periodos.size(), 11);
        QStringList sorted = periodos;
        sorted.sort();
        QCOMPARE(periodos, sorted);

        // The initial filter takes the first year, that year's first type, and that type's first
        // period for both ends. value(0) gives an empty string when a list is empty.
        const P inicial = HorasLaboradas::filtroInicial();
        QCOMPARE(inicial.ayo, ayos.first());
        QCOMPARE(inicial.tipoNomina, HorasLaboradas::tiposNomina(inicial.ayo).value(0));
        QCOMPARE(inicial.periodoDe,
                 HorasLaboradas::periodos(inicial.ayo, inicial.tipoNomina).value(0));
        QCOMPARE(inicial.periodoA, inicial.periodoDe);
        QCOMPARE(inicial.reportePor, R::Horario);
        QCOMPARE(inicial.imprimir, I::Detalle);
        QCOMPARE(inicial.orden, P::Orden::Codigo);
        QVERIFY(!inicial.desglozado);
    }

    // The rows as each template reads them: one run per group, the chosen
    // order inside it, each line of the totals once (cost centre, department
    // and position in its group, whatever timetable or labour the server split
    // it by), the figures of the detail and of the totals adding up to what
    // the payroll lines hold.
    void grupos_data()
    {
        QTest::addColumn<P>("p");
        // The three print kinds times the four groupings make twelve rows, each tagged by its
        // template name. Detail by name is added as a thirteenth.
        for (const I i : {I::Detalle, I::TotalGeneral, I::TotalDepartamento}) {
            for (const R r : {R::Horario, R::HorarioYCentro, R::Centro, R::Puesto}) {
                const P p = con([&](P &x) {
                    x.imprimir = i;
                    x.reportePor = r;
                });
                QTest::newRow(qPrintable(HorasLaboradas::plantilla(p))) << p;
            }
        }
        QTest::newRow("detail by name") << con([](P &p) { p.orden = P::Orden::Nombre; });
    }
    void grupos()
    {
        QFETCH(P, p);
        const HorasLaboradas::Lista l = HorasLaboradas::lista(p);
        QVERIFY(!l.fallo);
        // More than ten rows are required so that the group and order checks have something to
        // work on.
        QVERIFY(l.filas.size() > 10);
        QList<int> claves;
        // The folder names the columns that make up a group for this combination. An index of -1
        // would mean the result set lacks one of them.
        for (const QString &c : HorasLaboradas::columnasGrupo(p.imprimir, p.reportePor))
            claves << l.columnas.indexOf(c);
        QVERIFY(!claves.contains(-1));
        const int codigo = l.columnas.indexOf(QStringLiteral("codigo"));
        const int nombre = l.columnas.indexOf(QStringLiteral("nombre"));
        const auto clave = [&](const Row &row) {
            QStringList k;
            for (const int c : claves)
                k << row.value(c).toString();
            return k.join(QLatin1Char('|'));
        };
        // A totals line is its group key plus cost centre, department and position. These values
        // are trimmed, so texts differing only in blanks count as one line.
        QList<int> linea = claves;
        for (const char *c : {"centro", "departamento", "puesto"})
            linea << l.columnas.indexOf(QLatin1String(c));
        QVERIFY(!linea.contains(-1));
        QSet<QString> lineas;
        const int horas = l.columnas.indexOf(QStringLiteral("horas_totales"));
        qint64 horasTotales = 0;
        QSet<QString> vistos;
        qint64 pago = 0;
        int empleados = 0;
        const int total = l.columnas.indexOf(QStringLiteral("importe_total"));
        const int cuantos = l.columnas.indexOf(QStringLiteral("empleados"));
        // When a row starts a new key, that key must not have appeared before, which means each
        // group is one unbroken run. Rows that continue a run are checked for order instead:
        // strictly rising codes, or names that never fall.
        for (int i = 0; i < l.filas.size(); ++i) {
            const QString k = clave(l.filas.at(i));
            if (i == 0 || k != clave(l.filas.at(i - 1))) {
                QVERIFY2(!vistos.contains(k), qPrintable(k + QStringLiteral(" twice")));
                vistos.insert(k);
            } else if (p.imprimir == I::Detalle && p.orden == P::Orden::Codigo) {
                QVERIFY(l.filas.at(i - 1).value(codigo).toInt() <
                        l.filas.at(i).value(codigo).toInt());
            } else if (p.imprimir == I::Detalle && p.orden == P::Orden::Nombre) {
                QVERIFY(l.filas.at(i - 1).value(nombre).toString() <=
                        l.filas.at(i).value(nombre).toString());
            }
            // In the total kinds, each line may appear only once, even if the server split it by
            // timetable or labour.
            if (p.imprimir != I::Detalle) {
                QStringList k;
                for (const int c : linea)
                    k << l.filas.at(i).value(c).toString().trimmed();
                const QString shown = k.join(QLatin1Char('|'));
                QVERIFY2(!lineas.contains(shown), qPrintable(shown + QStringLiteral(" twice")));
                lineas.insert(shown);
            }
            // Amounts and hours are summed as whole hundredths through cents. This lets them be
            // compared exactly with the integer sums taken from the stored tables.
            pago += cents(l.filas.at(i).value(total));
            horasTotales += cents(l.filas.at(i).value(horas));
            // The employee counts of all rows must add up to the number of distinct company-code
            // pairs. So no employee may be counted in two rows.
            empleados += l.filas.at(i).value(cuantos).toInt();
        }
        // The payroll lines the hours come from: days (1) and overtime (5, 6)
        // of the ordinary payrolls of type 4, periods 1 to 6 of 2024.
        const RowSet stored = m_session->stored(QStringLiteral(
            "SELECT sum(l.importe_cent), count(DISTINCT r.empresa || '-' || r.codigo) "
            "FROM recibos r JOIN nomina_lineas l ON l.empresa = r.empresa "
            "AND l.tipo_nomina = r.tipo_nomina AND l.ayo_operacion = r.ayo_operacion "
            "AND l.periodo = r.periodo AND l.nomina = r.nomina AND l.codigo = r.codigo "
            "WHERE r.tipo_nomina = 4 AND r.ayo_operacion = 2024 AND r.periodo BETWEEN 1 AND 6 "
            "AND r.nomina = 'ORD' AND l.concepto IN (1, 5, 6)"));
        // The total amount must equal the stored importe_cent sum of concepts 1, 5 and 6.
        QCOMPARE(pago, stored.value(0).value(0).toLongLong());
        QCOMPARE(empleados, stored.value(0).value(1).toInt());
        // Hours: the days paid at the hours of the employee's timetable, and
        // the overtime hours; in hundredths.
        const qint64 storedHours =
            m_session
                ->storedValue(QStringLiteral(
                    "SELECT CAST(round(sum(CASE WHEN l.concepto = 1 THEN l.unidades * h.horas_dia "
                    "ELSE l.unidades END) * 100) AS INTEGER) "
                    "FROM recibos r JOIN nomina_lineas l ON l.empresa = r.empresa "
                    "AND l.tipo_nomina = r.tipo_nomina AND l.ayo_operacion = r.ayo_operacion "
                    "AND l.periodo = r.periodo AND l.nomina = r.nomina AND l.codigo = r.codigo "
                    "JOIN empleados e ON e.empresa = r.empresa AND e.codigo = r.codigo "
                    "JOIN horarios h ON h.empresa = e.empresa AND h.horario = e.horario "
                    "WHERE r.tipo_nomina = 4 AND r.ayo_operacion = 2024 "
                    "AND r.periodo BETWEEN 1 AND 6 AND r.nomina = 'ORD' "
                    "AND l.concepto IN (1, 5, 6)"))
                .toLongLong();
        // Days are multiplied by the timetable's daily hours and overtime units are taken as they
        // are. Rounded to hundredths, the result must match what the rows summed.
        QCOMPARE(horasTotales, storedHours);
    }

    // The print: the template of the combination previewed once with the
    // rows; no rows is the stop box; a query that failed is not "no data".
    void imprime_data()
    {
        QTest::addColumn<P>("p");
        QTest::addColumn<QString>("plantilla");
        QTest::addColumn<QStringList>("mensajes");
        QTest::newRow("Detalle por horario")
            << con({}) << "horasLaboradasDetallexHorario.fr3" << QStringList();
        QTest::newRow("Total General por centro") << con([](P &p) {
            p.imprimir = I::TotalGeneral;
            p.reportePor = R::Centro;
        }) << "horasLaboradasTotalGeneralxCC.fr3" << QStringList();
        // Unlike the statement rows, this reversed range comes back with no rows. The print then
        // stops with the Stop box and shows no preview.
        QTest::newRow("a start after the end: no rows")
            << con([](P &p) {
                   p.periodoDe = QStringLiteral("6");
                   p.periodoA = QStringLiteral("1");
               })
            << ""
            << QStringList{QStringLiteral("Stop|Atención!!!|El reporte no puede ser generado, no "
                                          "se encontro información.")};
    }
    void imprime()
    {
        QFETCH(P, p);
        QFETCH(QString, plantilla);
        QFETCH(QStringList, mensajes);
        ScopedMessageRecorder recorder;
        RecordingReportPresenter presenter;
        ScopedReportPresenter scoped(&presenter);
        // The print returns true only in the rows that expect a preview.
        QCOMPARE(HorasLaboradas::imprimeReporte(p), !plantilla.isEmpty());
        QCOMPARE(messages(recorder), mensajes);
        QCOMPARE(presenter.previews.size(), plantilla.isEmpty() ? 0 : 1);
        if (plantilla.isEmpty())
            return;
        const RecordingReportPresenter::Shown &shown = presenter.previews.first();
        QCOMPARE(QFileInfo(shown.fileName).fileName(), plantilla);
        QVERIFY(shown.pages > 0);
        // The first page's texts are joined into one string so a phrase can be found in any of
        // them. "Periodos del 1 al 6" comes from the two period items.
        const QString page = shown.firstPageTexts.join(QLatin1Char('\n'));
        QVERIFY(page.contains(QStringLiteral("HORAS LABORADAS")));
        QVERIFY(page.contains(QStringLiteral("Periodos del 1 al 6")));
    }

    // The session's header on every page, as held but printed without its
    // blanks; a quote in it stays text; an empty RFC leaves no label behind.
    void encabezado()
    {
        // The header is set with surrounding blanks, an apostrophe, and an RFC made only of
        // blanks. The variables keep the blanks and double the quote, as in "D''Angelo". The
        // printed page shows the trimmed name and no "RFC:" label.
        appData().oEncabezadoNombre = QStringLiteral("  Horas D'Angelo, S.A.   ");
        appData().oEncabezadoRFC = QStringLiteral("   ");
        appData().oEncabezadoRP = QStringLiteral("Y5412345109 ");
        const P p = con([](P &x) { x.orden = P::Orden::Nombre; });
        const ReportVariables v = HorasLaboradas::variables(p);
        QStringList names;
        for (const ReportVariable &var : v)
            names << var.category + QLatin1Char('.') + var.name + QLatin1Char('=') + var.value;
        QCOMPARE(names, (QStringList{"ZUNT.Nombre.Empresa='  Horas D''Angelo, S.A.   '",
                                     "ZUNT.RFC.Empresa='   '", "ZUNT.RP.Empresa='Y5412345109 '",
                                     "REPORTE.Ayo='2024'", "REPORTE.TipoNomina='04 Quincenal'",
                                     "REPORTE.PeriodoDe='1'", "REPORTE.PeriodoA='6'",
                                     "REPORTE.Orden='Nombre'"}));
        ScopedMessageRecorder recorder;
        RecordingReportPresenter presenter;
        ScopedReportPresenter scoped(&presenter);
        const bool shown = HorasLaboradas::imprimeReporte(p);
        // The header is reset before anything is checked. A failing check returns from the slot,
        // and resetting afterwards would leave the header in appData for the slots that follow.
        appData().oEncabezadoNombre.reset();
        appData().oEncabezadoRFC.reset();
        appData().oEncabezadoRP.reset();
        QVERIFY(shown);
        const QStringList texts = presenter.previews.first().firstPageTexts;
        QVERIFY2(texts.contains(QStringLiteral("Horas D'Angelo, S.A.")),
                 qPrintable(texts.join('|')));
        QVERIFY(texts.contains(QStringLiteral("Registro patronal: Y5412345109")));
        QVERIFY(texts.join(QLatin1Char('|')).contains(QStringLiteral("Ordenado por Nombre")));
        QVERIFY(!texts.join(QLatin1Char('|')).contains(QStringLiteral("RFC:")));
        QVERIFY(texts.join(QLatin1Char('|')).contains(QStringLiteral("Página 1 de ")));
    }

    void fallida()
    {
        ScopedMessageRecorder recorder;
        RecordingReportPresenter presenter;
        ScopedReportPresenter scoped(&presenter);
        // The statement rows show the period going out unquoted, so this value cannot run. The
        // print must fail with one message, and that message must not be the no-data text.
        const P p = con([](P &x) { x.periodoDe = QStringLiteral("1 01/01/2024"); });
        QVERIFY(!HorasLaboradas::imprimeReporte(p));
        QCOMPARE(presenter.previews.size(), 0);
        const QStringList shown = messages(recorder);
        QCOMPARE(shown.size(), 1);
        QVERIFY(!shown.first().contains(QStringLiteral("no se encontro información")));
    }
};

QTEST_MAIN(TestHorasLaboradas)
#include "tst_horaslaboradas.moc"
