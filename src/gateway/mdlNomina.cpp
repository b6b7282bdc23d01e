/*
 * Implements the payroll reporting gateway by filling a StatementBuilder template and passing it
 * to one Gateway call. That call returns rows, an open query, a rows-or-query choice, a yes/no
 * answer, or a success flag. Templates are positional: each statement passes its values in slot
 * order, so the order of the slots must match the procedure's parameters. Helpers in the anonymous
 * namespaces let paired methods, one for rows and one for a query, send identical statements. The
 * {key} slot is never given an arg() here, so the builder supplies it. Where a reporte flag is
 * present, it picks the result form, and the executive summaries also send it as "S" or "N".
 */
#include "gateway/mdlNomina.h"

#include "gateway/TSQLQuery.h"

namespace {

// Turns the report switch into the one-letter flag the executive procedures take: true gives "S",
// false gives "N".
QString flag(bool reporte)
{
    return reporte ? QStringLiteral("S") : QStringLiteral("N");
}

} // namespace

// --- executive summaries ------------------------------------------------------------------

mdlNomina::RowsOrQuery mdlNomina::obtenInformeEjecutivo(const QVariant &vYear, const QVariant &mes,
                                                        const QString &nombreProcedimiento,
                                                        bool reporte) const
{
    // The section name becomes part of a procedure name, so it may only hold a name's letters.
    return Gateway::rowSetOrQuery(
        StatementBuilder(QStringLiteral(" exec getInformeEjecutivo{nombre:ident} "
                                        "{vYear},{mes},{key},'{flag}'"))
            .arg("nombre", nombreProcedimiento)
            .arg("vYear", vYear)
            .arg("mes", mes)
            .arg("flag", flag(reporte)),
        reporte);
}

// The section name passes the same :ident check as in the full summary and is spliced in ahead of
// the fixed Vacio suffix, so nombre X calls getInformeEjecutivoXVacio.
mdlNomina::Query mdlNomina::obtenInformeEjecutivoVacio(const QString &nombreProcedimiento) const
{
    return Gateway::queryOrNothing(
        StatementBuilder(QStringLiteral(" exec getInformeEjecutivo{nombre:ident}Vacio"))
            .arg("nombre", nombreProcedimiento));
}

// This one always returns rows; no reporte switch offers a query form.
Gateway::Rows mdlNomina::obtenInformeEjecutivoMes() const
{
    // Only the key is sent.
    return Gateway::rowSet(StatementBuilder(QStringLiteral("exec getInformeEjecutivoMes {key}")));
}

mdlNomina::RowsOrQuery mdlNomina::obtenInformeEjecutivoTop10(const QVariant &vYear,
                                                             const QVariant &mes,
                                                             const QString &sistema,
                                                             bool reporte) const
{
    // sistema travels quoted as text. The flag sent and the rows-or-query choice both follow
    // reporte, as in the section summary.
    return Gateway::rowSetOrQuery(
        StatementBuilder(
            QStringLiteral(
                " exec getInformeEjecutivoTop10 {vYear},{mes},'{sistema}',{key},'{flag}'"))
            .arg("vYear", vYear)
            .arg("mes", mes)
            .arg("sistema", sistema)
            .arg("flag", flag(reporte)),
        reporte);
}

mdlNomina::Query mdlNomina::obtenInformeEjecutivoTop10Vacio(const QString &sistema) const
{
    Q_UNUSED(sistema); // the empty layout is the same for every system
    // The statement has no slots at all, not even the key.
    return Gateway::queryOrNothing(
        StatementBuilder(QStringLiteral(" exec getInformeEjecutivoTop10Vacio ")));
}

mdlNomina::RowsOrQuery mdlNomina::obtenInformeEjecutivoAccesos(const QVariant &vYear,
                                                               const QVariant &mes,
                                                               bool reporte) const
{
    // Same shape as the section summary, with no procedure name: year, month, key, flag.
    return Gateway::rowSetOrQuery(
        StatementBuilder(
            QStringLiteral(" exec getInformeEjecutivoAccesos {vYear},{mes},{key},'{flag}'"))
            .arg("vYear", vYear)
            .arg("mes", mes)
            .arg("flag", flag(reporte)),
        reporte);
}

mdlNomina::Query mdlNomina::obtenInformeEjecutivoAccesosVacio() const
{
    // Like the other empty variants, it sends no arguments and no key.
    return Gateway::queryOrNothing(
        StatementBuilder(QStringLiteral(" exec getInformeEjecutivoAccesosVacio ")));
}

// --- lists, hours, IMSS, liability --------------------------------------------------------

Gateway::Rows mdlNomina::obtenYearsOperacion() const
{
    // The statement has no slots, so every call sends the same text.
    return Gateway::rowSet(StatementBuilder(QStringLiteral("exec QuelvaroGetOperationYears ")));
}

mdlNomina::Query mdlNomina::obtenHorasLaboradas(const QVariant &tipoNomina,
                                                const QVariant &periodo1, const QVariant &periodo2,
                                                const QVariant &nYear, const QVariant &nOrden1,
                                                const QVariant &nOrden2, const QString &cDetalle,
                                                const QString &cManoObra, const QString &cCentros,
                                                const QString &cSalto) const
{
    // Here the key stands first, ahead of the payroll type. The six numbers are bare slots and the
    // four c texts are quoted.
    return Gateway::queryOrNothing(
        StatementBuilder(
            QStringLiteral(
                "exec QuelvaroGetHorasLaboradas {key},{tipoNomina},{periodo1},{periodo2},{nYear},"
                "{nOrden1},{nOrden2},'{cDetalle}','{cManoObra}','{cCentros}','{cSalto}'"))
            .arg("tipoNomina", tipoNomina)
            .arg("periodo1", periodo1)
            .arg("periodo2", periodo2)
            .arg("nYear", nYear)
            .arg("nOrden1", nOrden1)
            .arg("nOrden2", nOrden2)
            .arg("cDetalle", cDetalle)
            .arg("cManoObra", cManoObra)
            .arg("cCentros", cCentros)
            .arg("cSalto", cSalto));
}

mdlNomina::Query mdlNomina::obtenExcedentesIMSS(const QString &fechaDe, const QString &fechaA) const
{
    // The dates go between quotes as the caller's texts; they get no :yyyymmdd formatting, unlike
    // the QDate arguments elsewhere in this file, so the caller must already supply the form the
    // procedure reads.
    return Gateway::queryOrNothing(
        StatementBuilder(QStringLiteral("exec CalcularExcedentesImss {key},'{fechaDe}','{fechaA}'"))
            .arg("fechaDe", fechaDe)
            .arg("fechaA", fechaA));
}

mdlNomina::Query mdlNomina::obtenPasivoLaboral(const QString &fecha, const QString &tipoEmpleado,
                                               const QString &pagarPrimaAntiguedad,
                                               const QString &pagarVeinteDias,
                                               const QString &pagarIndemizacion,
                                               const QString &dias, const QString &tipoSalario,
                                               const QVariant &orden, const QString &tiempo) const
{
    // Here the key itself sits between quotes, so the procedure receives it as text. orden is the
    // one bare slot; every other value is a quoted text as given.
    return Gateway::queryOrNothing(
        StatementBuilder(
            QStringLiteral(
                "exec GetPasivoLaboralCorporate '{key:trim}','{fecha}','{tipoEmpleado}',"
                "'{pagarPrimaAntiguedad}','{pagarVeinteDias}','{pagarIndemizacion}','{dias}',"
                "'{tipoSalario}',{orden},'{tiempo}'"))
            .arg("fecha", fecha)
            .arg("tipoEmpleado", tipoEmpleado)
            .arg("pagarPrimaAntiguedad", pagarPrimaAntiguedad)
            .arg("pagarVeinteDias", pagarVeinteDias)
            .arg("pagarIndemizacion", pagarIndemizacion)
            .arg("dias", dias)
            .arg("tipoSalario", tipoSalario)
            .arg("orden", orden)
            .arg("tiempo", tiempo));
}

// An inline batch rather than a procedure. It covers each company granted to the key in
// tmpAccesoQuelvaro. Aplica is 'S' when the date falls in a later year than the company's
// operation year, or in the same year at or after its operation month. Example: with the operation
// at year Y, month 6, a date in Y month 4 gives 'N', Y month 6 gives 'S', and Y+1 month 1 gives
// 'S'.
Gateway::Rows mdlNomina::obtenComparaParaPasivo(const QString &dFecha) const
{
    // dFecha is placed as given inside the quotes of the datetime declaration, so it must be a
    // text the server reads as a date.
    return Gateway::rowSet(
        StatementBuilder(
            QStringLiteral("Declare @Fecha datetime = '{dFecha}' "
                           "select a.empresa,a.mes_operacion, "
                           "MONTH(@Fecha) as MesFecha, "
                           "a.ayo_operacion, "
                           "Year(@Fecha) as AyoFecha, "
                           "case when year(@Fecha)=a.ayo_operacion and "
                           "MONTH(@Fecha)>=a.mes_operacion then 'S' "
                           " when year(@Fecha)>a.ayo_operacion then 'S' "
                           "else 'N' end as Aplica "
                           "from dbo.empresas as a  "
                           "inner join dbo.tmpAccesoQuelvaro as b on b.empresa=a.empresa "
                           "where b.llave= {key:trim}"))
            .arg("dFecha", dFecha));
}

// --- incidents, salary audit, IMSS movements ----------------------------------------------

Gateway::Rows mdlNomina::obtenConceptosDeIncidencias() const
{
    // No slots: every call sends the same statement and returns rows.
    return Gateway::rowSet(
        StatementBuilder(QStringLiteral("exec QuelvaroGetConceptosDeIncidencias ")));
}

mdlNomina::RowsOrQuery mdlNomina::obtenHistoricoDeIncidencias(const QVariant &years,
                                                              const QVariant &concepto,
                                                              bool reporte) const
{
    // No flag is sent here; reporte only picks rows or the query. concepto goes ahead of years in
    // the statement, the reverse of the order of the method's parameters.
    return Gateway::rowSetOrQuery(
        StatementBuilder(
            QStringLiteral(" exec QuelvaroGetHistoricoIncidencias {concepto},{years},{key}"))
            .arg("concepto", concepto)
            .arg("years", years),
        reporte);
}

namespace {

// Shared by the rows-or-query method and the spreadsheet method, so both send the same statement.
// The two QDates are written through :yyyymmdd inside quotes, and vYear travels as quoted text,
// not as a number slot.
StatementBuilder auditoria(const QString &sueldo, const QDate &fechaDe, const QDate &fechaA,
                           const QString &activo, const QString &sindicato, const QString &vYear,
                           const QString &tipoNomina)
{
    return StatementBuilder(
               QStringLiteral(" exec QuelvaroGetAuditoriaDeSueldos '{sueldo}','{fechaDe:yyyymmdd}',"
                              "'{fechaA:yyyymmdd}','{activo}','{sindicato}','{vYear}',"
                              "'{tipoNomina}',{key:trim}"))
        .arg("sueldo", sueldo)
        .arg("fechaDe", fechaDe)
        .arg("fechaA", fechaA)
        .arg("activo", activo)
        .arg("sindicato", sindicato)
        .arg("vYear", vYear)
        .arg("tipoNomina", tipoNomina);
}

} // namespace

mdlNomina::RowsOrQuery mdlNomina::obtenAuditoriaDeSueldos(
    const QString &sueldo, const QDate &fechaDe, const QDate &fechaA, const QString &activo,
    const QString &sindicato, const QString &vYear, const QString &tipoNomina, bool reporte) const
{
    // reporte true gives the open query, false gives the rows.
    return Gateway::rowSetOrQuery(
        auditoria(sueldo, fechaDe, fechaA, activo, sindicato, vYear, tipoNomina), reporte);
}

// Same statement as obtenAuditoriaDeSueldos; only the result form differs.
mdlNomina::Query mdlNomina::obtenAuditoriaDeSueldosXLS(
    const QString &sueldo, const QDate &fechaDe, const QDate &fechaA, const QString &activo,
    const QString &sindicato, const QString &vYear, const QString &tipoNomina, bool reporte) const
{
    Q_UNUSED(reporte); // the spreadsheet always takes the query
    return Gateway::queryOrNothing(
        auditoria(sueldo, fechaDe, fechaA, activo, sindicato, vYear, tipoNomina));
}

mdlNomina::RowsOrQuery
mdlNomina::obtenHistoricoMovs(const QDate &dInicio, const QDate &dTermino, const QVariant &cMov,
                              const QVariant &nVariables, const QVariant &nValor,
                              const QVariant &nTipoNom, const QVariant &nTipoEmp) const
{
    // nValor only chooses the result form and is never sent. When its text, trimmed, equals "2",
    // the query is returned. A QVariant int 2 or the text " 2" gives the query; 1, "02" or an
    // empty value give rows.
    const bool asQuery = nValor.toString().trimmed() == QLatin1String("2");
    // The dates go through :yyyymmdd inside quotes; cMov and the other selectors are bare number
    // slots.
    return Gateway::rowSetOrQuery(
        StatementBuilder(
            QStringLiteral("exec Obten_QuelvaroHistoricoMovimientos '{dInicio:yyyymmdd}',"
                           "'{dTermino:yyyymmdd}',{cMov:trim},{nVariables:trim},"
                           "{nTipoNom:trim},{nTipoEmp:trim},{key:trim}"))
            .arg("dInicio", dInicio)
            .arg("dTermino", dTermino)
            .arg("cMov", cMov)
            .arg("nVariables", nVariables)
            .arg("nTipoNom", nTipoNom)
            .arg("nTipoEmp", nTipoEmp),
        asQuery);
}

Gateway::Rows mdlNomina::Obten_QuelvaroTiposNomina() const
{
    // Only the key is sent.
    return Gateway::rowSet(
        StatementBuilder(QStringLiteral("exec dbo.Obten_QuelvaroTiposNomina {key:trim}")));
}

// --- payroll receipts ---------------------------------------------------------------------

Gateway::Rows mdlNomina::obtenAyosRecibos() const
{
    // Start of a chain: the years, then the payroll types for one year, then the periods for a
    // year and a type. Each later call takes the earlier choices.
    return Gateway::rowSet(
        StatementBuilder(QStringLiteral(" exec QuelvaroObtenListadoAñosRecibos {key:trim}")));
}

Gateway::Rows mdlNomina::obtenTiposnomRecibos(const QVariant &nAyo) const
{
    return Gateway::rowSet(
        StatementBuilder(
            QStringLiteral(" exec QuelvaroObtenTiposnomRecibos {nAyo:trim},{key:trim}"))
            .arg("nAyo", nAyo));
}

Gateway::Rows mdlNomina::obtenPeriodosRecibos(const QVariant &nAyo, const QVariant &nTipoNom) const
{
    return Gateway::rowSet(
        StatementBuilder(
            QStringLiteral(" exec QuelvaroObtenPeriodosRecibos {nAyo:trim},{nTipoNom:trim},"
                           "{key:trim}"))
            .arg("nAyo", nAyo)
            .arg("nTipoNom", nTipoNom));
}

namespace {

// Shared by the rows method and the report method, so both send the same statement. The four
// numbers are bare slots, agi, fdo and otr are quoted texts, and the key comes last.
StatementBuilder listadoRecibos(const QString &agi, const QString &fdo, const QString &otr,
                                const QVariant &nTipoNom, const QVariant &nAyo,
                                const QVariant &nPeriodoI, const QVariant &nPeriodoF)
{
    return StatementBuilder(
               QStringLiteral(" exec QuelvaroObtenListadoRecibos {nTipoNom:trim},{nAyo:trim},"
                              "{nPeriodoI:trim},{nPeriodoF:trim},'{agi}','{fdo}','{otr}',"
                              "{key:trim}"))
        .arg("nTipoNom", nTipoNom)
        .arg("nAyo", nAyo)
        .arg("nPeriodoI", nPeriodoI)
        .arg("nPeriodoF", nPeriodoF)
        .arg("agi", agi)
        .arg("fdo", fdo)
        .arg("otr", otr);
}

} // namespace

Gateway::Rows mdlNomina::obtenListadoRecibos(const QString &agi, const QString &fdo,
                                             const QString &otr, const QVariant &nTipoNom,
                                             const QVariant &nAyo, const QVariant &nPeriodoI,
                                             const QVariant &nPeriodoF) const
{
    // Rows form of the shared receipt listing.
    return Gateway::rowSet(listadoRecibos(agi, fdo, otr, nTipoNom, nAyo, nPeriodoI, nPeriodoF));
}

mdlNomina::Query
mdlNomina::obtenReportesListadoRecibos(const QString &agi, const QString &fdo, const QString &otr,
                                       const QVariant &nTipoNom, const QVariant &nAyo,
                                       const QVariant &nPeriodoI, const QVariant &nPeriodoF) const
{
    // Query form of the same listing, for a report.
    return Gateway::queryOrNothing(
        listadoRecibos(agi, fdo, otr, nTipoNom, nAyo, nPeriodoI, nPeriodoF));
}

mdlNomina::Query mdlNomina::obtenReportesRecibo(const QString &nomina, const QVariant &ayo,
                                                const QVariant &periodo, const QVariant &codigo,
                                                const QVariant &tipoNom,
                                                const QVariant &empresa) const
{
    // The only template in the receipts section with no {key} slot; the company is passed
    // explicitly instead, as a bare number.
    return Gateway::queryOrNothing(
        StatementBuilder(
            QStringLiteral(" exec QuelvaroObtenDetalleRecibosFunU '{nomina:trim}',{ayo:trim},"
                           "{periodo:trim},{codigo:trim},{tipoNom:trim},{empresa:trim}"))
            .arg("nomina", nomina)
            .arg("ayo", ayo)
            .arg("periodo", periodo)
            .arg("codigo", codigo)
            .arg("tipoNom", tipoNom)
            .arg("empresa", empresa));
}

// --- mail settings ------------------------------------------------------------------------

Gateway::Rows mdlNomina::obtenConfiguraEmail() const
{
    // No slots: the settings come back as rows.
    return Gateway::rowSet(StatementBuilder(QStringLiteral("exec getConfiguraMail ")));
}

bool mdlNomina::updateConfiguraEmail(const QString &servidor, const QString &mail,
                                     const QString &puerto, const QString &conCopiaPara,
                                     const QString &mail_user, const QString &mail_pwd,
                                     const QString &autenticacion, const QString &tipoUtenticacion,
                                     const QString &nombreMail, const QString &puestMail,
                                     const QString &cSSL, const QString &cTSL,
                                     const QString &mailRH) const
{
    // Every field, the port included, goes between quotes as text. mail_pwd goes through secret()
    // rather than arg(), the call mdlData uses to keep a password out of the trace and the error
    // boxes. The result tells whether the command succeeded.
    return Gateway::command(
        StatementBuilder(
            QStringLiteral(" exec updateConfiguraMail '{servidor}','{mail}','{puerto}',"
                           "'{conCopiaPara}','{mail_user}','{mail_pwd}','{autenticacion}',"
                           "'{tipoUtenticacion}','{nombreMail}','{puestMail}','{cSSL}',"
                           "'{cTSL}','{mailRH}'"))
            .arg("servidor", servidor)
            .arg("mail", mail)
            .arg("puerto", puerto)
            .arg("conCopiaPara", conCopiaPara)
            .arg("mail_user", mail_user)
            .secret("mail_pwd", mail_pwd)
            .arg("autenticacion", autenticacion)
            .arg("tipoUtenticacion", tipoUtenticacion)
            .arg("nombreMail", nombreMail)
            .arg("puestMail", puestMail)
            .arg("cSSL", cSSL)
            .arg("cTSL", cTSL)
            .arg("mailRH", mailRH));
}

// --- payroll reports folder ---------------------------------------------------------------

Gateway::Rows mdlNomina::obtenReportesAyos(const QVariant &nReport) const
{
    // Start of the reports-folder chain. nReport is repeated in each later call (types, periods,
    // months), so every list stays within one report number. Here the key comes first.
    return Gateway::rowSet(
        StatementBuilder(
            QStringLiteral(" exec Obten_QuelvaroAñosReportes {key:trim},{nReport:trim}"))
            .arg("nReport", nReport));
}

Gateway::Rows mdlNomina::obtenReportesTiposnom(const QVariant &nAyo, const QVariant &nReport) const
{
    // The key again leads, ahead of the year and the report number.
    return Gateway::rowSet(
        StatementBuilder(QStringLiteral(" exec Obten_QuelvaroTiposnomReportes {key:trim},"
                                        "{nAyo:trim},{nReport:trim}"))
            .arg("nAyo", nAyo)
            .arg("nReport", nReport));
}

Gateway::Rows mdlNomina::obtenReportesPeriodos(const QVariant &nTipoNom, const QVariant &nAyo,
                                               const QVariant &nReport) const
{
    // Here the key sits third, between the year and the report number; the slot order has to
    // follow the procedure's positions.
    return Gateway::rowSet(
        StatementBuilder(QStringLiteral(" exec Obten_QuelvaroPeriodosReportes {nTipoNom:trim},"
                                        "{nAyo:trim},{key:trim},{nReport:trim}"))
            .arg("nTipoNom", nTipoNom)
            .arg("nAyo", nAyo)
            .arg("nReport", nReport));
}

Gateway::Rows mdlNomina::obtenReportesMeses(const QVariant &nAyo, const QVariant &nReport) const
{
    // The key is second here, between the year and the report number.
    return Gateway::rowSet(
        StatementBuilder(
            QStringLiteral(
                " exec Obten_QuelvaroMesesReportes {nAyo:trim},{key:trim},{nReport:trim}"))
            .arg("nAyo", nAyo)
            .arg("nReport", nReport));
}

mdlNomina::Query mdlNomina::obtenReportesAusentismos(const QVariant &tipoNom,
                                                     const QVariant &periodo, const QVariant &ayo,
                                                     const QVariant &nTipoReporte) const
{
    // All four values are bare number slots, and the key comes last.
    return Gateway::queryOrNothing(
        StatementBuilder(QStringLiteral(" exec Obten_QuelvaroIncapacidadesAnuales {tipoNom:trim},"
                                        "{periodo:trim},{ayo:trim},{nTipoReporte:trim},{key:trim}"))
            .arg("tipoNom", tipoNom)
            .arg("periodo", periodo)
            .arg("ayo", ayo)
            .arg("nTipoReporte", nTipoReporte));
}

mdlNomina::Query mdlNomina::obtenReportesImpuestoEstatal(const QVariant &tipoNom,
                                                         const QVariant &periodo,
                                                         const QVariant &ayo,
                                                         const QString &cMes) const
{
    // cMes is the one quoted text and has no :trim, unlike the month slots of the reports below.
    return Gateway::queryOrNothing(
        StatementBuilder(QStringLiteral(" exec Obten_QuelvaroImpuestoSobreNomina {tipoNom:trim},"
                                        "{periodo:trim},{ayo:trim},'{cMes}',{key:trim}"))
            .arg("tipoNom", tipoNom)
            .arg("periodo", periodo)
            .arg("ayo", ayo)
            .arg("cMes", cMes));
}

mdlNomina::Query mdlNomina::obtenReportesEmpleados(const QDate &dInicio, const QDate &dTermino,
                                                   const QVariant &nOrden) const
{
    // The two QDates are written through :yyyymmdd inside quotes; nOrden is a bare number.
    return Gateway::queryOrNothing(
        StatementBuilder(QStringLiteral(" exec Obten_QuelvaroReporteEmpleados '{dInicio:yyyymmdd}',"
                                        "'{dTermino:yyyymmdd}',{nOrden:trim},{key:trim}"))
            .arg("dInicio", dInicio)
            .arg("dTermino", dTermino)
            .arg("nOrden", nOrden));
}

mdlNomina::Query mdlNomina::obtenReportesGravableExentoISR(const QVariant &nTipoNom,
                                                           const QVariant &nPeriodo,
                                                           const QVariant &nAyo,
                                                           const QString &cMes) const
{
    // Same pattern as the state tax report, with the month trimmed.
    return Gateway::queryOrNothing(
        StatementBuilder(
            QStringLiteral(" exec Obten_QuelvaroGravaExenISR {nTipoNom:trim},{nPeriodo:trim},"
                           "{nAyo:trim},'{cMes:trim}',{key:trim}"))
            .arg("nTipoNom", nTipoNom)
            .arg("nPeriodo", nPeriodo)
            .arg("nAyo", nAyo)
            .arg("cMes", cMes));
}

mdlNomina::Query mdlNomina::obtenReportesSabanaCentros(const QVariant &nTipoNom,
                                                       const QVariant &nPeriodo,
                                                       const QVariant &nAyo, const QString &cMes,
                                                       const QString &cTipo,
                                                       const QStringList &nominas) const
{
    // cTipo and the payroll list travel as quoted texts. listaNominas turns the list into the one
    // text the procedure takes, the same form the policy and 15x11 reports use.
    return Gateway::queryOrNothing(
        StatementBuilder(
            QStringLiteral(" exec Obten_QuelvaroSabanaxCentros {nTipoNom:trim},{nPeriodo:trim},"
                           "{nAyo:trim},'{cMes:trim}','{cTipo:trim}','{cNominas:trim}',"
                           "{key:trim}"))
            .arg("nTipoNom", nTipoNom)
            .arg("nPeriodo", nPeriodo)
            .arg("nAyo", nAyo)
            .arg("cMes", cMes)
            .arg("cTipo", cTipo)
            .arg("cNominas", Gateway::listaNominas(nominas)));
}

mdlNomina::Query mdlNomina::obtenReportesTiempoExtraEmpleado(const QVariant &nTipoNom,
                                                             const QVariant &nPeriodo,
                                                             const QVariant &nAyo,
                                                             const QString &cMes,
                                                             const QVariant &nTipoReporte) const
{
    // This is the per-employee form: it takes the month, which the annual form below does not.
    return Gateway::queryOrNothing(
        StatementBuilder(
            QStringLiteral(" exec Obten_QuelvaroTiempoExtraxEmpelado {nTipoNom:trim},"
                           "{nPeriodo:trim},{nAyo:trim},'{cMes:trim}',{nTipoReporte:trim},"
                           "{key:trim}"))
            .arg("nTipoNom", nTipoNom)
            .arg("nPeriodo", nPeriodo)
            .arg("nAyo", nAyo)
            .arg("cMes", cMes)
            .arg("nTipoReporte", nTipoReporte));
}

mdlNomina::Query mdlNomina::obtenReportesTiempoExtraAnual(const QVariant &nTipoNom,
                                                          const QVariant &nPeriodo,
                                                          const QVariant &nAyo,
                                                          const QVariant &nTipoReporte) const
{
    // The annual form has no month slot; the period, year and report kind are all bare numbers.
    return Gateway::queryOrNothing(
        StatementBuilder(
            QStringLiteral(" exec Obten_QuelvaroTiempoExtraAnual {nTipoNom:trim},"
                           "{nPeriodo:trim},{nAyo:trim},{nTipoReporte:trim},{key:trim}"))
            .arg("nTipoNom", nTipoNom)
            .arg("nPeriodo", nPeriodo)
            .arg("nAyo", nAyo)
            .arg("nTipoReporte", nTipoReporte));
}

mdlNomina::Query mdlNomina::obtenReportesComparativo(const QVariant &nTipoNom,
                                                     const QVariant &nTipo) const
{
    // Four fixed zeros are sent between the payroll type and nTipo; callers cannot set them.
    return Gateway::queryOrNothing(
        StatementBuilder(QStringLiteral(" exec Obten_QuelvaroComparativo {nTipoNom:trim},0,0,0,0,"
                                        "{nTipo:trim},{key:trim}"))
            .arg("nTipoNom", nTipoNom)
            .arg("nTipo", nTipo));
}

mdlNomina::Query mdlNomina::obtenReportesUltimoMS(const QVariant &nTipoNom,
                                                  const QVariant &nAyo) const
{
    // Only the payroll type, the year and the key are sent.
    return Gateway::queryOrNothing(
        StatementBuilder(
            QStringLiteral(" exec Obten_QuelvaroUltimaMS {nTipoNom:trim},{nAyo:trim},{key:trim}"))
            .arg("nTipoNom", nTipoNom)
            .arg("nAyo", nAyo));
}

mdlNomina::Query mdlNomina::obtenReportesPoliza(const QVariant &nTipoNom, const QVariant &nPeriodo,
                                                const QVariant &nAyo, const QString &cMes,
                                                const QStringList &nominas,
                                                const QVariant &nTipoReporte) const
{
    // Same slot pattern as the centres report, with nTipoReporte after the payroll list.
    return Gateway::queryOrNothing(
        StatementBuilder(
            QStringLiteral(" exec Obten_QuelvaroPoliza {nTipoNom:trim},{nPeriodo:trim},"
                           "{nAyo:trim},'{cMes:trim}','{cNominas:trim}',{nTipoReporte:trim},"
                           "{key:trim}"))
            .arg("nTipoNom", nTipoNom)
            .arg("nPeriodo", nPeriodo)
            .arg("nAyo", nAyo)
            .arg("cMes", cMes)
            .arg("cNominas", Gateway::listaNominas(nominas))
            .arg("nTipoReporte", nTipoReporte));
}

mdlNomina::Query
mdlNomina::QuelvaroObtenNomina15x11(const QVariant &nTipoNom, const QVariant &nPeriodo,
                                    const QVariant &nPeriodo2, const QVariant &nAyo,
                                    const QString &cTipo, const QStringList &nominas,
                                    const QString &cMes, const QVariant &nPeriodoActivo) const
{
    // The two period values and the active period are separate bare slots; the type, the payroll
    // list and the month are quoted texts.
    return Gateway::queryOrNothing(
        StatementBuilder(
            QStringLiteral(" exec dbo.QuelvaroObtenNomina15x11 {nTipoNom:trim},{nPeriodo:trim},"
                           "{nPeriodo2:trim},{nAyo:trim},'{cTipo:trim}','{cNominas:trim}',"
                           "'{cMes:trim}',{nPeriodoActivo:trim},{key:trim}"))
            .arg("nTipoNom", nTipoNom)
            .arg("nPeriodo", nPeriodo)
            .arg("nPeriodo2", nPeriodo2)
            .arg("nAyo", nAyo)
            .arg("cTipo", cTipo)
            .arg("cNominas", Gateway::listaNominas(nominas))
            .arg("cMes", cMes)
            .arg("nPeriodoActivo", nPeriodoActivo));
}

// --- report header, RFC and SAT listings --------------------------------------------------

Gateway::Rows mdlNomina::Obten_QuelvaroEncabezados(const QVariant &nEncabezado) const
{
    // nEncabezado is a bare number, followed by the key.
    return Gateway::rowSet(
        StatementBuilder(
            QStringLiteral(" exec dbo.Obten_QuelvaroEncabezados {nEncabezado:trim},{key:trim}"))
            .arg("nEncabezado", nEncabezado));
}

void mdlNomina::Guarda_QuelvaroEncabezados(const QVariant &nLlave, const QString &cNombre,
                                           const QString &cRFC, const QString &cRegPat) const
{
    // The write's success is dropped, so the caller learns of a failure only from the error the
    // gateway shows. This statement has no key slot.
    Gateway::command(
        StatementBuilder(QStringLiteral("exec dbo.Guarda_QuelvaroEncabezados {nLlave:trim},"
                                        "'{cNombre:trim}','{cRFC:trim}','{cRegPat:trim}'"))
            .arg("nLlave", nLlave)
            .arg("cNombre", cNombre)
            .arg("cRFC", cRFC)
            .arg("cRegPat", cRegPat));
}

mdlNomina::Query mdlNomina::QuelvaroObtenRFC() const
{
    // Only the key is sent; the result is an open query or a null one.
    return Gateway::queryOrNothing(
        StatementBuilder(QStringLiteral(" exec dbo.QuelvaroObtenRFC {key:trim}")));
}

namespace {

StatementBuilder listadoSat(const QVariant &nTypeReport, const QString &cRFCKey)
{
    // Shared so that the query and rows variants send the same statement; cRFCKey is a quoted
    // text.
    return StatementBuilder(QStringLiteral(" exec dbo.QuelvaroObtenListadoSAT {nTypeReport:trim},"
                                           "'{cRFCKey:trim}',{key:trim}"))
        .arg("nTypeReport", nTypeReport)
        .arg("cRFCKey", cRFCKey);
}

// The payroll name of a receipt travels between quotes: the server would take
// a bare word too, but a name with a blank or a quote must not reach it bare.
StatementBuilder recibo(const char *templateText, const QVariant &empresa, const QVariant &codigo,
                        const QString &nomina, const QVariant &periodo, const QVariant &nYear)
{
    // The template is read as Latin-1 because every caller passes a narrow literal. The same five
    // slots serve the file list, the existence check and the mark update.
    return StatementBuilder(QString::fromLatin1(templateText))
        .arg("empresa", empresa)
        .arg("codigo", codigo)
        .arg("nomina", nomina)
        .arg("periodo", periodo)
        .arg("nYear", nYear);
}

} // namespace

mdlNomina::Query mdlNomina::QuelvaroObtenListadoSAT(const QVariant &nTypeReport,
                                                    const QString &cRFCKey) const
{
    // Query form of the SAT listing.
    return Gateway::queryOrNothing(listadoSat(nTypeReport, cRFCKey));
}

Gateway::Rows mdlNomina::QuelvaroObtenListadoSAT2(const QVariant &nTypeReport,
                                                  const QString &cRFCKey) const
{
    // Rows form of the same listing.
    return Gateway::rowSet(listadoSat(nTypeReport, cRFCKey));
}

// --- CFDI of receipts ---------------------------------------------------------------------

Gateway::Rows mdlNomina::obtenArchivosCFDI(const QVariant &empresa, const QVariant &codigo,
                                           const QString &nomina, const QVariant &periodo,
                                           const QVariant &nYear) const
{
    // Same procedure as existeRecibo, but here the rows themselves come back rather than a yes/no
    // answer.
    return Gateway::rowSet(
        recibo("exec existeReciboCFDI {empresa},{codigo},'{nomina}',{periodo},{nYear}", empresa,
               codigo, nomina, periodo, nYear));
}

bool mdlNomina::existeRecibo(const QVariant &empresa, const QVariant &codigo, const QString &nomina,
                             const QVariant &periodo, const QVariant &nYear,
                             Gateway::Status *status) const
{
    // Gateway::exists reduces the result to true or false. status receives the Gateway::Status
    // that tells a failed statement apart from one that found no rows.
    return Gateway::exists(
        recibo(" exec existeReciboCFDI {empresa},{codigo},'{nomina}',{periodo},{nYear}", empresa,
               codigo, nomina, periodo, nYear),
        status);
}

bool mdlNomina::ModificaQuelvaroMarcasRecibos(const QVariant &empresa, const QVariant &codigo,
                                              const QString &nomina, const QVariant &periodo,
                                              const QVariant &ayo_operacion,
                                              const QString &columna) const
{
    // ayo_operacion fills the template's nYear slot. columna is added after recibo returns, as one
    // more quoted text, and the result tells whether the command succeeded.
    return Gateway::command(
        recibo("exec ModificaQuelvaroMarcasRecibos {empresa},{codigo},'{nomina}',{periodo},"
               "{nYear},'{columna}'",
               empresa, codigo, nomina, periodo, ayo_operacion)
            .arg("columna", columna));
}
