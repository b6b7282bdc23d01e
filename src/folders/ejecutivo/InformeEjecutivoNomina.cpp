/*
 * Reads the executive payroll figures from the nomina module and prints them as reports. The
 * period comes from the parameters and falls back on the operating month that CargaMes reads from
 * the database. CargaInformacion asks each section for its first row and gathers the columns into
 * Cifras. Reports ask the same sections for an open query instead of rows, pass it to the report
 * presenter with the session header variables, and close it afterwards. A section report uses one
 * query; the summary opens one per section and uses an empty layout for sections without data.
 */
#include "folders/ejecutivo/InformeEjecutivoNomina.h"

#include "core/AppData.h"
#include "core/Messages.h"
#include "core/SessionFormat.h"
#include "gateway/Modulos.h"
#include "gateway/TSQLQuery.h"
#include "gateway/mdlNomina.h"
#include "output/report/EncabezadoReporte.h"

#include <memory>
#include <vector>

namespace InformeEjecutivoNomina {
namespace {

using Modulos::nomina;

constexpr Seccion kSecciones[] = {Seccion::Mopers, Seccion::Integracion, Seccion::PagosYDescuentos,
                                  Seccion::Trabajadores, Seccion::Variables};

// The first row of a section for the month, or nothing.
Row primerRenglon(const Periodo &periodo, const QString &seccion)
{
    const mdlNomina::RowsOrQuery r =
        nomina().obtenInformeEjecutivo(periodo.year, periodo.mes, seccion, false);
    // Asks for rows (last argument false) and uses only the first row; an empty row stands for a
    // section with no data.
    return r.rows.isEmpty() ? Row() : r.rows.first();
}

} // namespace

QString nombreSeccion(Seccion seccion)
{
    switch (seccion) {
    case Seccion::Mopers:
        return QStringLiteral("Mopers");
    case Seccion::Integracion:
        return QStringLiteral("Integracion");
    case Seccion::PagosYDescuentos:
        return QStringLiteral("PagosyDescuentos");
    case Seccion::Trabajadores:
        return QStringLiteral("Trabajadores");
    case Seccion::Variables:
        return QStringLiteral("Variables");
    case Seccion::Todo:
        break;
    }
    return QString();
}

QString nombreSeccionResumen(Seccion seccion)
{
    // The payments name is the only one whose case differs between the section queries and the
    // summary queries.
    return seccion == Seccion::PagosYDescuentos ? QStringLiteral("PagosYDescuentos")
                                                : nombreSeccion(seccion);
}

QString plantilla(Seccion seccion)
{
    return QStringLiteral("listadoInformeEjecutivo%1.fr3")
        .arg(seccion == Seccion::Todo ? QStringLiteral("Nomina") : nombreSeccion(seccion));
}

QString tituloAtencion()
{
    return QStringLiteral("Atención!!!");
}

QString mensajeSinDatos()
{
    return QStringLiteral("El reporte no puede ser generado, no se encontro información.");
}

QString mensajeSinPeriodo()
{
    return QStringLiteral("No se encontró el mes de operación de las empresas seleccionadas; el "
                          "informe ejecutivo no puede consultarse.");
}

QString ObtenNombreMes(int mes)
{
    return SessionFormat::monthName(mes);
}

int obtenMes(int mes, int offset)
{
    // Adding 144 keeps the left side of % non-negative, because in C++ a negative operand gives a
    // negative remainder. For example, month 1 with offset −2 gives (0 − 2 + 144) % 12 + 1 = 11.
    return (mes - 1 + offset + 12 * 12) % 12 + 1;
}

int obtenYear(int year, int mes, int offset)
{
    // Goes back one year when the offset passes January: year Y, month 2, offset −2 gives Y − 1,
    // matching obtenMes's month 12.
    return mes + offset < 1 ? year - 1 : year;
}

std::optional<Periodo> CargaMes()
{
    const RowSet rows = nomina().obtenInformeEjecutivoMes();
    // The first row must hold the year in its first column and the month in its second.
    if (rows.isEmpty() || rows.first().size() < 2)
        return std::nullopt;
    bool okYear = false;
    bool okMes = false;
    const Periodo p{rows.first().at(0).toInt(&okYear), rows.first().at(1).toInt(&okMes)};
    // A non-numeric value, or a month outside 1 to 12, counts as no operating month.
    if (!okYear || !okMes || p.mes < 1 || p.mes > 12)
        return std::nullopt;
    return p;
}

std::optional<Periodo> periodo(const ParametrosInformeEjecutivoNomina &p)
{
    // A complete period skips the database altogether.
    if (p.year > 0 && p.mes >= 1 && p.mes <= 12)
        return Periodo{p.year, p.mes};
    std::optional<Periodo> actual = CargaMes();
    if (!actual) {
        MsgStop(mensajeSinPeriodo(), tituloAtencion());
        return std::nullopt;
    }
    // Only the parts the parameters lack come from the operating month: year 0 and month 3, with
    // an operating month of year Y and month 7, gives Y, 3.
    if (p.year > 0)
        actual->year = p.year;
    if (p.mes >= 1 && p.mes <= 12)
        actual->mes = p.mes;
    return actual;
}

Cifras CargaInformacion(const Periodo &periodo)
{
    Cifras c;
    // A section without rows leaves the zeros that Cifras starts with.
    const Row mopers = primerRenglon(periodo, nombreSeccion(Seccion::Mopers));
    if (!mopers.isEmpty()) {
        // Columns 3 to 7; the bimonthly notices, when the section gives them, in 8.
        for (int i = 0; i < 5; ++i)
            c.mopers[i] = mopers.value(2 + i);
        if (mopers.size() > 7)
            c.mopers[5] = mopers.value(7);
    }

    const mdlNomina::RowsOrQuery integracion = nomina().obtenInformeEjecutivo(
        periodo.year, periodo.mes, nombreSeccion(Seccion::Integracion), false);
    // Keeps the first six columns of each row for the page's six-column grid; with no rows the
    // list stays empty.
    for (const Row &row : integracion.rows)
        c.integracion.append(row.mid(0, 6));

    // atras 0, 1 and 2 are the month and the two before it. Each is queried on its own, so a
    // missing month gives zeros for that month only.
    for (int atras = 0; atras < 3; ++atras) {
        const Periodo mes{obtenYear(periodo.year, periodo.mes, -atras),
                          obtenMes(periodo.mes, -atras)};
        const Row pagos = primerRenglon(mes, nombreSeccion(Seccion::PagosYDescuentos));
        // Zero is set explicitly here because pagos starts with default (null) values, unlike the
        // other arrays of Cifras.
        for (int i = 0; i < 3; ++i)
            c.pagos[atras][i] = pagos.isEmpty() ? QVariant(0) : pagos.value(2 + i);
    }

    const Row trabajadores = primerRenglon(periodo, nombreSeccion(Seccion::Trabajadores));
    if (!trabajadores.isEmpty())
        for (int i = 0; i < 3; ++i)
            c.trabajadores[i] = trabajadores.value(2 + i);

    const Row variables = primerRenglon(periodo, nombreSeccion(Seccion::Variables));
    if (!variables.isEmpty())
        for (int i = 0; i < 8; ++i)
            c.variables[i] = variables.value(2 + i);
    return c;
}

ReportVariables variables(const Periodo &periodo)
{
    // The session header variables, followed by the year under ZUNT/Año.
    return EncabezadoReporte::variables(EncabezadoReporte::Registro::RP,
                                        EncabezadoReporte::Blancos::Recortados) +
           ReportVariables{{QStringLiteral("ZUNT"), QStringLiteral("Año"),
                            EncabezadoReporte::texto(QString::number(periodo.year))}};
}

bool ReporteIE(const Periodo &periodo, Seccion seccion)
{
    const mdlNomina::RowsOrQuery r =
        nomina().obtenInformeEjecutivo(periodo.year, periodo.mes, nombreSeccion(seccion), true);
    // Here the query is requested (last argument true). Without one, the user gets the no-data
    // message and nothing is printed.
    if (!r.query) {
        MsgStop(mensajeSinDatos(), tituloAtencion());
        return false;
    }
    // Rewinds the query before the report reads it; the query is closed whether or not the report
    // was shown.
    r.query->GoTop();
    const bool shown = GeneraFastReports(plantilla(seccion), std::nullopt,
                                         ReportSource(r.query.get()), false, variables(periodo));
    r.query->Close();
    return shown;
}

bool imprimeResumen(const Periodo &periodo)
{
    // Each section's year, or its empty layout so that the template finds all five.
    std::vector<std::unique_ptr<TSQLQuery>> abiertas;
    // fuentes hold raw pointers into the queries owned by abiertas, so those queries must stay
    // alive until GeneraFastReportsMultiple returns.
    QList<ReportSource> fuentes;
    for (const Seccion seccion : kSecciones) {
        mdlNomina::RowsOrQuery r = nomina().obtenInformeEjecutivo(
            periodo.year, periodo.mes, nombreSeccionResumen(seccion), true);
        std::unique_ptr<TSQLQuery> query = std::move(r.query);
        // A section with no query gets its empty layout instead, so the template still receives
        // five sources in kSecciones order.
        if (query)
            query->GoTop();
        else
            query = nomina().obtenInformeEjecutivoVacio(nombreSeccionResumen(seccion));
        fuentes.append(ReportSource(query.get()));
        abiertas.push_back(std::move(query));
    }
    const bool shown = GeneraFastReportsMultiple(plantilla(Seccion::Todo), std::nullopt, fuentes,
                                                 false, variables(periodo));
    // Closes every query, empty layouts included, only after the report is done; the unique_ptrs
    // free them when the function returns.
    for (const auto &query : abiertas)
        if (query)
            query->Close();
    return shown;
}

bool imprime(const ParametrosInformeEjecutivoNomina &p)
{
    const std::optional<Periodo> actual = periodo(p);
    // periodo has already shown its message, so here the failure is only returned.
    if (!actual)
        return false;
    return p.seccion == Seccion::Todo ? imprimeResumen(*actual) : ReporteIE(*actual, p.seccion);
}

} // namespace InformeEjecutivoNomina
