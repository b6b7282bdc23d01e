#pragma once

#include "core/RowSet.h"
#include "gateway/Gateway.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class TSQLQuery;

// The self-service and issued-receipt gateway: the options, employees,
// passwords and access log of the employees' self-service site, the lists of
// receipts issued as CFDI with their marks, and the detail of payroll
// concepts. Each operation builds one statement from its arguments and the
// session (the temporary key, the report header's company name), runs it on
// the session connection and hands the result back: a RowSet (the rows, or an
// empty list) or a Query (the open query on its first row, or null).
//
// Number arguments are QVariants and may equally be texts of digits; a text
// where the statement takes a number stops the statement (with a message)
// before anything is sent. Texts placed between quotes keep a quote they
// hold. A database failure has been shown when the operation returns; the
// rows and queries tell it from no rows (failed(), Gateway::Status); the
// commands report nothing to their callers.
class mdlData
{
public:
    using Query = Gateway::Query;

    // --- self-service site ----------------------------------------------------------------

    // One row: 1 "S" options for every company / "N", 2 "A" or "O", the authorization mode.
    Gateway::Rows ObtenAdminDrelmoOtrasOpciones() const;
    void ModificaAdminDrelmoOtrasOpciones(const QString &cTodas_Emps,
                                          const QString &cAutoriza) const;
    // nFiltro 1 employed, 2 left, 3 all. 1 company, 2 code, 3 name, 4 '' (the
    // mark's column), 5 selection flag "S" or "N".
    Gateway::Rows ObtenAdminDrelmoEmpleadosActivos(const QVariant &nFiltro) const;
    // cCodigos: the employee codes joined by commas, "105,2231"; the procedure
    // changes the employees with those codes in every company chosen under the
    // key. cNewPwd: the new password already scrambled, or "Null" for each
    // employee's RFC. The password never appears in the trace or in an error
    // box. False when the statement failed (its error box has been shown).
    bool ModificaAdminDrelmoPassword(const QString &cCodigos, const QString &cNewPwd) const;
    // The same under another key than the session's (empty: the session's),
    // one naming a single company so that a code cannot be another company's
    // employee; cambiados, when given, gets the rows the server says the
    // statement changed (-1 when it does not say).
    bool ModificaAdminDrelmoPassword(const QString &cCodigos, const QString &cNewPwd,
                                     const QString &llave, qint64 *cambiados) const;
    // Dates as yyyymmdd texts.
    Query ObtenAdminDrelmoEmpleadosAccesos(const QString &dInicio, const QString &dTermino) const;

    // --- receipts issued ------------------------------------------------------------------

    // Column 1 of each fills a list: payroll type numbers, years, periods, payroll kinds.
    Gateway::Rows ObtieneQuelvaroRecibosImpresosTiposNom() const;
    Gateway::Rows ObtieneQuelvaroRecibosImpresosEjercicios(const QVariant &nTipoNom) const;
    Gateway::Rows ObtieneQuelvaroRecibosImpresosPeriodos(const QVariant &nTipoNom,
                                                         const QVariant &nAyo_Operacion) const;
    Gateway::Rows ObtieneQuelvaroRecibosImpresosNominas(const QVariant &nTipoNom,
                                                        const QVariant &nAyo_Operacion,
                                                        const QVariant &nPeriodo) const;
    // nGrupo 1 department, 2 position, 3 supervisor; nReporte 1 to 7 and cTodos
    // "S" / "N" as the CFDI movements window's report kinds.
    Query ObtieneQuelvaroRecibosImpresos(const QVariant &nTipoNom, const QVariant &nAyo_Operacion,
                                         const QVariant &nPeriodo, const QString &cNomina,
                                         const QVariant &nGrupo, const QVariant &nReporte,
                                         const QString &cTodos) const;

    // --- payroll reports ------------------------------------------------------------------

    // nominas: the payroll kinds ("ORD", "FIN"), as Gateway::listaNominas
    // sends them. The report header's company name goes along.
    Query quelvaroDetalladoConceptos(const QVariant &nTipoNom, const QVariant &nAyo_Operacion,
                                     const QVariant &nPeriodo, const QStringList &nominas,
                                     const QString &cMes, const QVariant &nTipoReporte) const;
};
