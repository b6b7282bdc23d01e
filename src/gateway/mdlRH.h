#pragma once

#include "core/RowSet.h"
#include "gateway/Gateway.h"

#include <QString>
#include <QVariant>

#include <memory>

class TSQLQuery;

// The human-resources gateway: the statistical indicators and their
// breakdowns, the chart kind, and the employee record card. Each operation
// builds one statement from its arguments and the session (the temporary key
// of the chosen companies, the company number), runs it on the session
// connection and hands the result back.
//
// Most operations take a use text cUso. "Reporte" (exactly) asks for the
// report: the open query on its first row, or null without rows. Any other
// use ("Pantalla", "PANTALLA") asks for the screen: the rows, or an empty
// list. Both come in a ByUse; a caller reads the member its use asks for.
//
// Every operation but cabiaTipoGrafica, ObtenTipoGrafica and ObtenAyosPeriodos
// first switches the session's date texts to day/month/four-digit year, for
// the rest of the run (the record card shows its dates that way).
//
// Number arguments are QVariants and may equally be texts of digits; a text
// where the statement takes a number stops the statement (with a message)
// before anything is sent, and the caller gets the result for no rows.
// A database failure has been shown when the operation returns.
class mdlRH
{
public:
    using Query = std::unique_ptr<TSQLQuery>;

    // failed() tells a database failure (or a statement refused before it was
    // sent) from no rows; see Gateway::Status.
    struct ByUse : Gateway::Status
    {
        RowSet rows; // the screen's rows
        Query query; // the report's query, on its first row
        bool isNothing() const { return rows.isEmpty() && !query; }
    };

    // The payment history for the screen is split in three: every line, the
    // vacation lines (concept 30) and the absence lines (concepts 108 to 111),
    // each in the order of the statement; for the report, the query.
    struct Pagos : Gateway::Status
    {
        QList<RowSet> listas{RowSet(), RowSet(), RowSet()};
        Query query;

        const RowSet &todos() const { return listas.at(0); }
        const RowSet &vacaciones() const { return listas.at(1); }
        const RowSet &ausencias() const { return listas.at(2); }
    };

    // --- indicators -----------------------------------------------------------------------

    // One row per month of the year: the 23 columns of the indices folder,
    // then the column to chart (24 its number, 25 its heading, 26 its value).
    ByUse obtenIndicadorMensual(const QVariant &ayoSeleccionado, const QString &cUso,
                                const QVariant &columnaGraficar) const;
    // 1 reason code, 2 reason, 3 leavings of the month.
    ByUse obtenIndicadorMotivosBaja(const QVariant &mesSeleccionado,
                                    const QVariant &ayoSeleccionado, const QString &cUso) const;
    // 1 age bracket, 2 employees, 3 men, 4 women.
    ByUse obtenIndicadorEdades(const QString &cUso) const;
    // 1 salary level, 2 employees at the end of the month.
    ByUse obtenIndicadorNivelSalarial(const QVariant &mesSeleccionado,
                                      const QVariant &ayoSeleccionado, const QString &cUso) const;
    // 1 position, 2 employees at the end of the month. The month may be the
    // month text of an indicator row ("03 Marzo"): its first two characters
    // are the month.
    ByUse obtenIndicadorOcupacion(const QVariant &mesSeleccionado, const QVariant &ayoSeleccionado,
                                  const QString &cUso) const;
    // The 23 columns by cost centre for the whole month (year first), then the
    // column to chart as obtenIndicadorMensual. A month that is no month of a
    // year is refused before anything is sent.
    ByUse obtenIndicadorPorCentroCostos(const QVariant &ayoSeleccionado,
                                        const QVariant &mesSeleccionado, const QString &cUso,
                                        const QVariant &columnaGraficar) const;
    // Stores the chart kind (1 pie, 2 lines, 3 bars, 4 points) for the session's company;
    // false when the statement could not be built or the database refused it (already shown).
    bool cabiaTipoGrafica(const QVariant &nTipo) const;
    // 1 company, 2 chart kind; no row when none was stored.
    Gateway::Rows ObtenTipoGrafica() const;

    // --- record card ----------------------------------------------------------------------

    // 1 still employed, 2 code, 3 social security number, 4 name, 5 CURP, 6 RFC.
    ByUse obtenTrabajadoresKardex(const QString &cUso) const;
    // One row per employment of the person, the 41 columns of the card.
    ByUse obtenDatosTrabajadorKardex(const QString &cUso, const QString &cAfiliacion) const;
    ByUse obtenTrabajadoresKardexAvisosImss(const QString &cUso, const QString &cAfiliacion,
                                            const QVariant &nMesSelIni, const QVariant &nMesSelFin,
                                            const QVariant &nAyoSelIni,
                                            const QVariant &nAyoSelFin) const;
    ByUse obtenTrabajadoresKardexIdiomas(const QString &cUso, const QString &cAfiliacion) const;
    ByUse obtenTrabajadoresKardexNivelEstudios(const QString &cUso,
                                               const QString &cAfiliacion) const;
    ByUse obtenTrabajadoresKardexCursos(const QString &cUso, const QString &cAfiliacion) const;
    // cFiltro "T" all, "A" absences, "V" vacations; cDet "Det" lines, "Tot" totals.
    // Payment line: 1 year, 2 period, 3 concept number, 4 concept, 5 amount,
    // 6 payroll, 7 start, 8 end, 9 payment date, 10 days, 11 reference,
    // 12 taxable, 13 exempt, 14 variable IMSS base, 15 hours.
    Pagos obtenTrabajadoresKardexPagos(const QString &cUso, const QString &cAfiliacion,
                                       const QVariant &nMesSelIni, const QVariant &nMesSelFin,
                                       const QVariant &nAyoSelIni, const QVariant &nAyoSelFin,
                                       const QString &cFiltro, const QString &cDet) const;
    // 1 operating year as 4-character text, newest first.
    Gateway::Rows ObtenAyosPeriodos() const;

    // The split of payment lines by their concept (column 3), as the screen shows them.
    static Pagos separaPagos(const RowSet &rows);
};
