#pragma once

#include "core/RowSet.h"
#include "gateway/Gateway.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class TSQLQuery;

// The payroll gateway: every payroll question the folders ask. Each operation
// builds one statement from its arguments and the session (the temporary key
// of the chosen companies), runs it on the session connection and hands the
// result back in one of the shapes of Gateway:
//
//   RowSet        the rows, or an empty list
//   Query         the open query on its first row, or null
//   RowsOrQuery   nothing without rows; with rows the query (already read
//                 once: move to its first row before reading) when the report
//                 flag is set, otherwise the rows
//
// A database failure has been shown when the operation returns; the caller
// sees the result for no rows, and failed() on it (Gateway::Status) tells the
// failure, with its reason, from no rows. Number arguments are QVariants and may equally
// be texts of digits; a text where the statement takes a number stops the
// statement (with a message) before anything is sent, so no argument can
// change what the statement does. Texts placed between quotes keep a quote
// they hold.
class mdlNomina
{
public:
    using Query = Gateway::Query;
    using RowsOrQuery = Gateway::RowSetOrQuery;

    // --- executive summaries -------------------------------------------------------------

    // nombreProcedimiento completes the procedure's name: "Mopers", "Integracion",
    // "PagosYDescuentos", "Trabajadores", "Variables", "Capa", "RH" (letters,
    // digits and '_' only; anything else is refused).
    RowsOrQuery obtenInformeEjecutivo(const QVariant &vYear, const QVariant &mes,
                                      const QString &nombreProcedimiento,
                                      bool reporte = false) const;
    // One row of zeros in the section's columns, so that a report still prints.
    Query obtenInformeEjecutivoVacio(const QString &nombreProcedimiento) const;
    // 1 year, 2 month of the current executive period.
    Gateway::Rows obtenInformeEjecutivoMes() const;
    // sistema: "CA", "NO", "RH", "US" or the names "CAPA", "Nomina", "RH", "Usuarios".
    RowsOrQuery obtenInformeEjecutivoTop10(const QVariant &vYear, const QVariant &mes,
                                           const QString &sistema, bool reporte = false) const;
    Query obtenInformeEjecutivoTop10Vacio(const QString &sistema = QString()) const;
    RowsOrQuery obtenInformeEjecutivoAccesos(const QVariant &vYear, const QVariant &mes,
                                             bool reporte = false) const;
    Query obtenInformeEjecutivoAccesosVacio() const;

    // --- lists, hours, IMSS, liability ---------------------------------------------------

    // 1 operating year.
    Gateway::Rows obtenYearsOperacion() const;
    Query obtenHorasLaboradas(const QVariant &tipoNomina, const QVariant &periodo1,
                              const QVariant &periodo2, const QVariant &nYear,
                              const QVariant &nOrden1, const QVariant &nOrden2,
                              const QString &cDetalle, const QString &cManoObra,
                              const QString &cCentros, const QString &cSalto) const;
    // Dates as yyyymmdd texts.
    Query obtenExcedentesIMSS(const QString &fechaDe, const QString &fechaA) const;
    Query obtenPasivoLaboral(const QString &fecha, const QString &tipoEmpleado,
                             const QString &pagarPrimaAntiguedad, const QString &pagarVeinteDias,
                             const QString &pagarIndemizacion, const QString &dias,
                             const QString &tipoSalario, const QVariant &orden,
                             const QString &tiempo) const;
    // One row per chosen company: empresa, mes_operacion, MesFecha, ayo_operacion,
    // AyoFecha, Aplica ("S" or "N").
    Gateway::Rows obtenComparaParaPasivo(const QString &dFecha) const;

    // --- incidents, salary audit, IMSS movements ----------------------------------------

    // 1 concept number.
    Gateway::Rows obtenConceptosDeIncidencias() const;
    // "0" in either means all; the concept goes first in the statement.
    RowsOrQuery obtenHistoricoDeIncidencias(const QVariant &years, const QVariant &concepto,
                                            bool reporte = false) const;
    RowsOrQuery obtenAuditoriaDeSueldos(const QString &sueldo, const QDate &fechaDe,
                                        const QDate &fechaA, const QString &activo,
                                        const QString &sindicato, const QString &vYear,
                                        const QString &tipoNomina, bool reporte = false) const;
    Query obtenAuditoriaDeSueldosXLS(const QString &sueldo, const QDate &fechaDe,
                                     const QDate &fechaA, const QString &activo,
                                     const QString &sindicato, const QString &vYear,
                                     const QString &tipoNomina, bool reporte = false) const;
    // nValor 2 asks for the query, any other value for the rows.
    RowsOrQuery obtenHistoricoMovs(const QDate &dInicio, const QDate &dTermino,
                                   const QVariant &cMov, const QVariant &nVariables,
                                   const QVariant &nValor, const QVariant &nTipoNom,
                                   const QVariant &nTipoEmp) const;
    // 1 payroll type, "01 Semanal".
    Gateway::Rows Obten_QuelvaroTiposNomina() const;

    // --- payroll receipts ----------------------------------------------------------------

    Gateway::Rows obtenAyosRecibos() const;                         // 1 year
    Gateway::Rows obtenTiposnomRecibos(const QVariant &nAyo) const; // 1 "01 Semanal"
    Gateway::Rows obtenPeriodosRecibos(const QVariant &nAyo,
                                       const QVariant &nTipoNom) const; // 1 period number
    // The fifteen receipt columns: 1 payroll, 2 period, 3 code, 4 name, 5 start
    // and 6 end (texts), 7 days, 8 salary, 9 earnings, 10 deductions, 11 ISR,
    // 12 IMSS, 13 net, 14 e-mail (may be empty or null), 15 company.
    Gateway::Rows obtenListadoRecibos(const QString &agi, const QString &fdo, const QString &otr,
                                      const QVariant &nTipoNom, const QVariant &nAyo,
                                      const QVariant &nPeriodoI, const QVariant &nPeriodoF) const;
    Query obtenReportesListadoRecibos(const QString &agi, const QString &fdo, const QString &otr,
                                      const QVariant &nTipoNom, const QVariant &nAyo,
                                      const QVariant &nPeriodoI, const QVariant &nPeriodoF) const;
    // The lines of one receipt of one employee of one company.
    Query obtenReportesRecibo(const QString &nomina, const QVariant &ayo, const QVariant &periodo,
                              const QVariant &codigo, const QVariant &tipoNom,
                              const QVariant &empresa) const;

    // --- mail settings -------------------------------------------------------------------

    // One row of thirteen texts, or none.
    Gateway::Rows obtenConfiguraEmail() const;
    // The password never appears in the trace or in an error box.
    bool updateConfiguraEmail(const QString &servidor, const QString &mail, const QString &puerto,
                              const QString &conCopiaPara, const QString &mail_user,
                              const QString &mail_pwd, const QString &autenticacion,
                              const QString &tipoUtenticacion, const QString &nombreMail,
                              const QString &puestMail, const QString &cSSL, const QString &cTSL,
                              const QString &mailRH) const;

    // --- payroll reports folder ----------------------------------------------------------
    //
    // nominas: the payroll kinds ("ORD", "AGI"); the statement carries them as
    // Gateway::listaNominas says.

    Gateway::Rows obtenReportesAyos(const QVariant &nReport) const; // 1 year
    Gateway::Rows obtenReportesTiposnom(const QVariant &nAyo,
                                        const QVariant &nReport) const; // 1 "01 Semanal"
    Gateway::Rows obtenReportesPeriodos(const QVariant &nTipoNom, const QVariant &nAyo,
                                        const QVariant &nReport) const; // 1 "07 ..."
    Gateway::Rows obtenReportesMeses(const QVariant &nAyo,
                                     const QVariant &nReport) const; // 1 month
    Query obtenReportesAusentismos(const QVariant &tipoNom, const QVariant &periodo,
                                   const QVariant &ayo, const QVariant &nTipoReporte) const;
    Query obtenReportesImpuestoEstatal(const QVariant &tipoNom, const QVariant &periodo,
                                       const QVariant &ayo, const QString &cMes) const;
    Query obtenReportesEmpleados(const QDate &dInicio, const QDate &dTermino,
                                 const QVariant &nOrden) const;
    Query obtenReportesGravableExentoISR(const QVariant &nTipoNom, const QVariant &nPeriodo,
                                         const QVariant &nAyo, const QString &cMes) const;
    Query obtenReportesSabanaCentros(const QVariant &nTipoNom, const QVariant &nPeriodo,
                                     const QVariant &nAyo, const QString &cMes,
                                     const QString &cTipo, const QStringList &nominas) const;
    Query obtenReportesTiempoExtraEmpleado(const QVariant &nTipoNom, const QVariant &nPeriodo,
                                           const QVariant &nAyo, const QString &cMes,
                                           const QVariant &nTipoReporte) const;
    Query obtenReportesTiempoExtraAnual(const QVariant &nTipoNom, const QVariant &nPeriodo,
                                        const QVariant &nAyo, const QVariant &nTipoReporte) const;
    Query obtenReportesComparativo(const QVariant &nTipoNom, const QVariant &nTipo) const;
    Query obtenReportesUltimoMS(const QVariant &nTipoNom, const QVariant &nAyo) const;
    Query obtenReportesPoliza(const QVariant &nTipoNom, const QVariant &nPeriodo,
                              const QVariant &nAyo, const QString &cMes, const QStringList &nominas,
                              const QVariant &nTipoReporte) const;
    Query QuelvaroObtenNomina15x11(const QVariant &nTipoNom, const QVariant &nPeriodo,
                                   const QVariant &nPeriodo2, const QVariant &nAyo,
                                   const QString &cTipo, const QStringList &nominas,
                                   const QString &cMes, const QVariant &nPeriodoActivo) const;

    // --- report header, RFC and SAT listings ---------------------------------------------

    // 1 company name, 2 RFC, 3 employer registration.
    Gateway::Rows Obten_QuelvaroEncabezados(const QVariant &nEncabezado) const;
    void Guarda_QuelvaroEncabezados(const QVariant &nLlave, const QString &cNombre,
                                    const QString &cRFC, const QString &cRegPat) const;
    Query QuelvaroObtenRFC() const;
    Query QuelvaroObtenListadoSAT(const QVariant &nTypeReport, const QString &cRFCKey) const;
    Gateway::Rows QuelvaroObtenListadoSAT2(const QVariant &nTypeReport,
                                           const QString &cRFCKey) const;

    // --- CFDI of receipts ----------------------------------------------------------------

    // 8 XML text, 9 XML file name, 10 PDF bytes, 11 PDF file name.
    Gateway::Rows obtenArchivosCFDI(const QVariant &empresa, const QVariant &codigo,
                                    const QString &nomina, const QVariant &periodo,
                                    const QVariant &nYear) const;
    // A failure is false; status, when given, tells it from no receipt.
    bool existeRecibo(const QVariant &empresa, const QVariant &codigo, const QString &nomina,
                      const QVariant &periodo, const QVariant &nYear,
                      Gateway::Status *status = nullptr) const;
    // columna: the mark to set, "xmlDescargado" or "descargado".
    bool ModificaQuelvaroMarcasRecibos(const QVariant &empresa, const QVariant &codigo,
                                       const QString &nomina, const QVariant &periodo,
                                       const QVariant &ayo_operacion, const QString &columna) const;
};
