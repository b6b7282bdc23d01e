/*
 * Runs the HR questions: monthly indicators, the chart type of a company, and an employee's record
 * card (data, IMSS notices, languages, education, courses and payments). Nearly every operation
 * first sets the session's date format with hrDates, then builds one statement from its arguments.
 * It hands the result back through byUse: the open query when cUso is exactly "Reporte", otherwise
 * the rows. In both cases the Gateway::Status of the result carries any failure. Payment rows for
 * the screen are also split by separaPagos into the full list, concept 30, and concepts 108 to
 * 111.
 */
#include "gateway/mdlRH.h"

#include "core/SessionFormat.h"
#include "gateway/TSQLQuery.h"

#include <QDate>

namespace {

// The match is exact and case-sensitive, so "reporte" or an empty text chooses the rows.
bool isReport(const QString &cUso)
{
    return cUso == QLatin1String("Reporte");
}

// The report gets the query, the screen the rows.
mdlRH::ByUse byUse(const StatementBuilder &builder, const QString &cUso)
{
    // ByUse is filled only on the side that cUso chooses; the other member stays empty.
    mdlRH::ByUse result;
    if (isReport(cUso)) {
        Gateway::Query query = Gateway::queryOrNothing(builder);
        // The status is sliced out of the query before the query is moved into the result, so the
        // source is read while it is still whole.
        static_cast<Gateway::Status &>(result) = query;
        result.query = std::move(query);
    } else {
        // The screen path reads every row at once through rowSet, so no query stays open.
        Gateway::Rows rows = Gateway::rowSet(builder);
        static_cast<Gateway::Status &>(result) = rows;
        result.rows = std::move(rows);
    }
    return result;
}

// HR queries leave the session's dates as day/month/four-digit year.
void hrDates()
{
    // Each HR operation calls this before it builds its statement, so the session format is set
    // whatever the previous folder left.
    SessionFormat::switchToDayMonthLongYear();
}

// The month of an indicator row's text ("03 Marzo") is in its first two characters.
QVariant leadingMonth(const QVariant &month)
{
    // A number passes through unchanged; only a text is cut, and left(2) keeps a shorter text
    // whole ("3" stays "3").
    if (month.typeId() != QMetaType::QString)
        return month;
    return month.toString().left(2);
}

// The first day of the month, or an invalid date when the values are no month of a year.
QDate firstOfMonth(const QVariant &year, const QVariant &month)
{
    bool yearOk = false;
    bool monthOk = false;
    // Both values go through their text and are trimmed, so 2024, "2024" and " 2024 " all give
    // 2024, while "03 Marzo" fails the conversion.
    const int y = year.toString().trimmed().toInt(&yearOk);
    const int m = month.toString().trimmed().toInt(&monthOk);
    // A value that is not a whole number gives an invalid date rather than a guessed one.
    if (!yearOk || !monthOk)
        return {};
    // QDate rejects out-of-range parts itself: month 13 or year 0 also give an invalid date.
    return QDate(y, m, 1);
}

} // namespace

// --- indicators ---------------------------------------------------------------------------

mdlRH::ByUse mdlRH::obtenIndicadorMensual(const QVariant &ayoSeleccionado, const QString &cUso,
                                          const QVariant &columnaGraficar) const
{
    // Only the year and the column to chart are passed here; the statement has no month.
    hrDates();
    return byUse(StatementBuilder(QStringLiteral(" QuelvaroGetTotalIndicatorsMensuales @ayo={ayo}, "
                                                 "@llave = {key}, @columnaGraficar={columna}"))
                     .arg("ayo", ayoSeleccionado)
                     .arg("columna", columnaGraficar),
                 cUso);
}

mdlRH::ByUse mdlRH::obtenIndicadorMotivosBaja(const QVariant &mesSeleccionado,
                                              const QVariant &ayoSeleccionado,
                                              const QString &cUso) const
{
    hrDates();
    // The month comes before the year in the arguments and in the statement.
    return byUse(StatementBuilder(QStringLiteral(" QuelvaroGetReasonLow @mes_operacion={mes},"
                                                 "@ayo_operacion={ayo}, @llave = {key}"))
                     .arg("mes", mesSeleccionado)
                     .arg("ayo", ayoSeleccionado),
                 cUso);
}

mdlRH::ByUse mdlRH::obtenIndicadorEdades(const QString &cUso) const
{
    hrDates();
    return byUse(StatementBuilder(QStringLiteral(" EXEC QuelvaroGetAgeIndicators @llave ={key}")),
                 cUso);
}

mdlRH::ByUse mdlRH::obtenIndicadorNivelSalarial(const QVariant &mesSeleccionado,
                                                const QVariant &ayoSeleccionado,
                                                const QString &cUso) const
{
    hrDates();
    return byUse(StatementBuilder(QStringLiteral(" EXEC QuelvaroGetWageIndicators @mes_operacion="
                                                 "{mes},@ayo_operacion={ayo}, @llave = {key}"))
                     .arg("mes", mesSeleccionado)
                     .arg("ayo", ayoSeleccionado),
                 cUso);
}

mdlRH::ByUse mdlRH::obtenIndicadorOcupacion(const QVariant &mesSeleccionado,
                                            const QVariant &ayoSeleccionado,
                                            const QString &cUso) const
{
    hrDates();
    return byUse(StatementBuilder(QStringLiteral(" EXEC QuelvaroGetOccupationalIndicators "
                                                 "@mes={mes}, @ayo={ayo}, @llave = {key}"))
                     .arg("mes", leadingMonth(mesSeleccionado))
                     .arg("ayo", ayoSeleccionado),
                 cUso);
}

// The year comes first here, while the other indicators take the month first.
mdlRH::ByUse mdlRH::obtenIndicadorPorCentroCostos(const QVariant &ayoSeleccionado,
                                                  const QVariant &mesSeleccionado,
                                                  const QString &cUso,
                                                  const QVariant &columnaGraficar) const
{
    hrDates();
    // The whole month: its first day, and the day before the first of the next.
    const QDate start = firstOfMonth(ayoSeleccionado, mesSeleccionado);
    // Example: for 2024 and 2, start is 2024-02-01, and 2024-03-01 minus one day gives end
    // 2024-02-29. An invalid start also makes end invalid, so both dates are invalid together.
    const QDate end = start.isValid() ? start.addMonths(1).addDays(-1) : QDate();
    return byUse(StatementBuilder(QStringLiteral(" ObtenIndicadoresCentros @fechaInicio = "
                                                 "'{inicio:yyyymmdd}', @fechatermino = "
                                                 "'{termino:yyyymmdd}', @llave ={key},"
                                                 "@columnaGraficar={columna}"))
                     .arg("inicio", start)
                     .arg("termino", end)
                     .arg("columna", columnaGraficar),
                 cUso);
}

bool mdlRH::cabiaTipoGrafica(const QVariant &nTipo) const
{
    // The result is whatever Gateway::command reports for the statement; no rows are read.
    return Gateway::command(
        StatementBuilder(QStringLiteral(" Exec QuelvaroGetTypeGraph {tipo} ,{company}"))
            .arg("tipo", nTipo));
}

Gateway::Rows mdlRH::ObtenTipoGrafica() const
{
    // Reads the stored chart type for the session's company only.
    return Gateway::rowSet(StatementBuilder(
        QStringLiteral(" SELECT empresa,tipografica FROM rhindicacng WHERE empresa= {company}")));
}

// --- record card --------------------------------------------------------------------------

mdlRH::ByUse mdlRH::obtenTrabajadoresKardex(const QString &cUso) const
{
    hrDates();
    return byUse(
        StatementBuilder(QStringLiteral(" EXEC QuelvaroKardexGetEmployees @llave = {key}")), cUso);
}

mdlRH::ByUse mdlRH::obtenDatosTrabajadorKardex(const QString &cUso,
                                               const QString &cAfiliacion) const
{
    hrDates();
    // The affiliation is written between quotes because the procedure takes it as text. The other
    // record-card operations follow the same pattern.
    return byUse(StatementBuilder(QStringLiteral(" EXEC QuelvaroKardexGetEmployeeData @llave = "
                                                 "{key}, @afiliacion='{afiliacion}'"))
                     .arg("afiliacion", cAfiliacion),
                 cUso);
}

mdlRH::ByUse mdlRH::obtenTrabajadoresKardexAvisosImss(
    const QString &cUso, const QString &cAfiliacion, const QVariant &nMesSelIni,
    const QVariant &nMesSelFin, const QVariant &nAyoSelIni, const QVariant &nAyoSelFin) const
{
    hrDates();
    return byUse(
        StatementBuilder(
            QStringLiteral(" EXEC QuelvaroKardexGetImssNotifications @llave ={key},@afiliacion ='"
                           "{afiliacion}',@mes_operacion_ini ={mesIni},@mes_operacion_fin = "
                           "{mesFin},@ayo_operacion_ini = {ayoIni},@ayo_operacion_fin = {ayoFin}"))
            .arg("afiliacion", cAfiliacion)
            .arg("mesIni", nMesSelIni)
            .arg("mesFin", nMesSelFin)
            .arg("ayoIni", nAyoSelIni)
            .arg("ayoFin", nAyoSelFin),
        cUso);
}

mdlRH::ByUse mdlRH::obtenTrabajadoresKardexIdiomas(const QString &cUso,
                                                   const QString &cAfiliacion) const
{
    hrDates();
    return byUse(StatementBuilder(QStringLiteral(" EXEC QuelvaroKardexGetEmployeeLanguages "
                                                 "@llave ={key},@afiliacion ='{afiliacion}'"))
                     .arg("afiliacion", cAfiliacion),
                 cUso);
}

mdlRH::ByUse mdlRH::obtenTrabajadoresKardexNivelEstudios(const QString &cUso,
                                                         const QString &cAfiliacion) const
{
    hrDates();
    return byUse(StatementBuilder(QStringLiteral(" EXEC QuelvaroKardexGetEmployeeEducationalLevel "
                                                 "@llave ={key},@afiliacion ='{afiliacion}'"))
                     .arg("afiliacion", cAfiliacion),
                 cUso);
}

mdlRH::ByUse mdlRH::obtenTrabajadoresKardexCursos(const QString &cUso,
                                                  const QString &cAfiliacion) const
{
    hrDates();
    return byUse(StatementBuilder(QStringLiteral(" EXEC QuelvaroKardexGetEmployeeCoursesTaken "
                                                 "@llave ={key},@afiliacion ='{afiliacion}'"))
                     .arg("afiliacion", cAfiliacion),
                 cUso);
}

mdlRH::Pagos mdlRH::obtenTrabajadoresKardexPagos(const QString &cUso, const QString &cAfiliacion,
                                                 const QVariant &nMesSelIni,
                                                 const QVariant &nMesSelFin,
                                                 const QVariant &nAyoSelIni,
                                                 const QVariant &nAyoSelFin, const QString &cFiltro,
                                                 const QString &cDet) const
{
    hrDates();
    // The builder is built once and serves both paths below, so both send the same statement.
    const StatementBuilder builder =
        StatementBuilder(
            QStringLiteral(" EXEC QuelvaroKardexGetKardexEmployee  @llave ={key},@afiliacion ='"
                           "{afiliacion}',@mes_operacion_ini ={mesIni},@mes_operacion_fin = "
                           "{mesFin},@ayo_operacion_ini = {ayoIni},@ayo_operacion_fin = {ayoFin},"
                           "@Filtro='{filtro}',@detalle='{detalle}'"))
            .arg("afiliacion", cAfiliacion)
            .arg("mesIni", nMesSelIni)
            .arg("mesFin", nMesSelFin)
            .arg("ayoIni", nAyoSelIni)
            .arg("ayoFin", nAyoSelFin)
            .arg("filtro", cFiltro)
            .arg("detalle", cDet);
    // The report path repeats byUse, with Pagos in place of ByUse, and leaves the lists empty.
    if (isReport(cUso)) {
        Pagos result;
        Gateway::Query query = Gateway::queryOrNothing(builder);
        static_cast<Gateway::Status &>(result) = query;
        result.query = std::move(query);
        return result;
    }
    const Gateway::Rows rows = Gateway::rowSet(builder);
    // The rows are split first, and the status is copied afterwards. Copying it first would be
    // lost, because separaPagos returns a fresh Pagos with its own status.
    Pagos result = separaPagos(rows);
    static_cast<Gateway::Status &>(result) = rows;
    return result;
}

Gateway::Rows mdlRH::ObtenAyosPeriodos() const
{
    // A company of 0 matches every row through "0 = company", so all companies' years are listed.
    // The years come back as four-character texts, distinct and newest first. No date format is
    // set, since the statement reads no dates.
    return Gateway::rowSet(StatementBuilder(
        QStringLiteral(" SELECT DISTINCT cast(ayo_operacion as char(4)) FROM periodos WHERE "
                       "empresa= {company} or 0 ={company} Order by cast(ayo_operacion as char(4)) "
                       "DESC")));
}

mdlRH::Pagos mdlRH::separaPagos(const RowSet &rows)
{
    Pagos result;
    // List 0 always holds every row, including the ones also copied into lists 1 and 2. An empty
    // row set leaves all three lists empty.
    result.listas[0] = rows;
    for (const Row &row : rows) {
        // Column 2 is read as a number; a text that is not a number becomes 0 and so lands in
        // neither list 1 nor list 2.
        const double concepto = row.value(2).toDouble();
        // The bounds are strict, so 107 and 112 stay out. Concepts 108, 109, 110 and 111 go to
        // list 2, and concept 30 goes to list 1.
        if (concepto > 107 && concepto < 112)
            result.listas[2].append(row);
        else if (concepto == 30)
            result.listas[1].append(row);
    }
    return result;
}
