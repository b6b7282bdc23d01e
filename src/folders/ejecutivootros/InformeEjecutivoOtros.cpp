#include "folders/ejecutivootros/InformeEjecutivoOtros.h"

#include "core/AppData.h"
#include "core/Messages.h"
#include "gateway/Modulos.h"
#include "gateway/TSQLQuery.h"
#include "gateway/mdlNomina.h"

#include <memory>
#include <vector>

namespace InformeEjecutivoOtros {
namespace {

namespace IEN = InformeEjecutivoNomina;

using Modulos::nomina;

// Keeps the first four cells of each row, so a row of six values becomes its values 0 to 3; a row
// with fewer cells comes out shorter.
RowSet cuatroColumnas(const RowSet &rows)
{
    RowSet out;
    for (const Row &row : rows)
        out.append(row.mid(0, 4));
    return out;
}

// The four top-10 sections use the top-10 query instead of the general one, both here and for
// their empty fallbacks.
bool esTop(Seccion seccion)
{
    return seccion == Seccion::TopNomina || seccion == Seccion::TopUsuarios ||
           seccion == Seccion::TopRH || seccion == Seccion::TopCapa;
}

// The section's year in report mode: a query, or none.
std::unique_ptr<TSQLQuery> consultaAnual(const Periodo &p, Seccion seccion, const QString &nombre)
{
    // Every query here is asked for in report mode (the last argument true). Usuarios ignores
    // nombre because the accesses query takes none.
    mdlNomina::RowsOrQuery r;
    if (seccion == Seccion::Usuarios)
        r = nomina().obtenInformeEjecutivoAccesos(p.year, p.mes, true);
    else if (esTop(seccion))
        r = nomina().obtenInformeEjecutivoTop10(p.year, p.mes, nombre, true);
    else
        r = nomina().obtenInformeEjecutivo(p.year, p.mes, nombre, true);
    // Rewinds the query so the report generator reads from its first row; a null query reaches
    // callers as "no data".
    if (r.query)
        r.query->GoTop();
    return std::move(r.query);
}

} // namespace

QString plantilla(Seccion seccion)
{
    const char *nombre = "Otros";
    switch (seccion) {
    case Seccion::Usuarios:
        nombre = "Accesos";
        break;
    case Seccion::RH:
        nombre = "RH";
        break;
    case Seccion::Capa:
        nombre = "Capa";
        break;
    case Seccion::TopNomina:
        nombre = "TopNomina";
        break;
    case Seccion::TopUsuarios:
        nombre = "TopUsuarios";
        break;
    case Seccion::TopRH:
        nombre = "TopRH";
        break;
    case Seccion::TopCapa:
        nombre = "TopCapa";
        break;
    case Seccion::Todo:
        break;
    }
    return QStringLiteral("listadoInformeEjecutivo%1.fr3").arg(QLatin1String(nombre));
}

QString sistemaPantalla(Seccion seccion)
{
    switch (seccion) {
    case Seccion::TopNomina:
        return QStringLiteral("NO");
    case Seccion::TopUsuarios:
        return QStringLiteral("US");
    case Seccion::TopRH:
        return QStringLiteral("RH");
    case Seccion::TopCapa:
        return QStringLiteral("CA");
    // Non-top sections get an empty string, which no caller passes to a top-10 query.
    default:
        return QString();
    }
}

QString sistemaReporte(Seccion seccion)
{
    switch (seccion) {
    case Seccion::TopNomina:
        return QStringLiteral("Nomina");
    case Seccion::TopUsuarios:
        return QStringLiteral("Usuarios");
    case Seccion::TopRH:
        return QStringLiteral("RH");
    case Seccion::TopCapa:
        return QStringLiteral("CAPA");
    default:
        return QString();
    }
}

// Only the first row of the RH and training queries is read. rh takes its zero-based values 1 to 9
// and capa its values 2 to 9. With no rows, both arrays keep their zero defaults.
Cifras CargaInformacion(const Periodo &p)
{
    Cifras c;
    c.usuarios = cuatroColumnas(nomina().obtenInformeEjecutivoAccesos(p.year, p.mes, false).rows);
    const RowSet rh = nomina().obtenInformeEjecutivo(p.year, p.mes, QStringLiteral("RH")).rows;
    if (!rh.isEmpty())
        for (int i = 0; i < 9; ++i)
            c.rh[i] = rh.first().value(1 + i);
    const RowSet capa = nomina().obtenInformeEjecutivo(p.year, p.mes, QStringLiteral("Capa")).rows;
    if (!capa.isEmpty())
        for (int i = 0; i < 8; ++i)
            c.capa[i] = capa.first().value(2 + i);
    // Top lists are asked for with the short codes of sistemaPantalla, such as "US" for
    // TopUsuarios.
    const auto top = [&](Seccion s) {
        return cuatroColumnas(
            nomina().obtenInformeEjecutivoTop10(p.year, p.mes, sistemaPantalla(s)).rows);
    };
    c.topUsuarios = top(Seccion::TopUsuarios);
    c.topRH = top(Seccion::TopRH);
    c.topCapa = top(Seccion::TopCapa);
    c.topNomina = top(Seccion::TopNomina);
    return c;
}

bool ReporteIE(const Periodo &p, Seccion seccion)
{
    // Top sections pass the long system name ("Usuarios" for TopUsuarios) and RH passes "RH".
    // Every other section, including Usuarios, passes "CAPA".
    const QString nombre = esTop(seccion)           ? sistemaReporte(seccion)
                           : seccion == Seccion::RH ? QStringLiteral("RH")
                                                    : QStringLiteral("CAPA");
    const std::unique_ptr<TSQLQuery> query = consultaAnual(p, seccion, nombre);
    // No query means the year has no rows, so the no-data message is shown and nothing prints.
    if (!query) {
        MsgStop(IEN::mensajeSinDatos(), IEN::tituloAtencion());
        return false;
    }
    const bool shown = GeneraFastReports(plantilla(seccion), std::nullopt,
                                         ReportSource(query.get()), false, IEN::variables(p));
    // The query is closed once the report returns, whatever it returned; the unique_ptr then
    // deletes it.
    query->Close();
    return shown;
}

bool imprimeResumen(const Periodo &p)
{
    struct Parte
    {
        Seccion seccion;
        QString nombre;
    };
    // Asked for in this order; bound as Datos1 … Datos7 in the order below.
    const Parte consultas[] = {
        {Seccion::Usuarios, QString()},           {Seccion::RH, QStringLiteral("RH")},
        {Seccion::Capa, QStringLiteral("Capa")},  {Seccion::TopNomina, QStringLiteral("NO")},
        {Seccion::TopCapa, QStringLiteral("CA")}, {Seccion::TopUsuarios, QStringLiteral("US")},
        {Seccion::TopRH, QStringLiteral("RH")}};
    // Owns the queries until the report is done. fuentes is built from their raw pointers, so the
    // queries must outlive GeneraFastReportsMultiple.
    std::vector<std::unique_ptr<TSQLQuery>> abiertas;
    QList<ReportSource> fuentes;
    for (const Parte &parte : consultas) {
        std::unique_ptr<TSQLQuery> query = consultaAnual(p, parte.seccion, parte.nombre);
        // A section without a report query gets the module's empty query for the same section, so
        // its data set is still bound and its layout prints blank.
        if (!query) {
            if (parte.seccion == Seccion::Usuarios)
                query = nomina().obtenInformeEjecutivoAccesosVacio();
            else if (esTop(parte.seccion))
                query = nomina().obtenInformeEjecutivoTop10Vacio(parte.nombre);
            else
                query = nomina().obtenInformeEjecutivoVacio(parte.nombre);
        }
        fuentes.append(ReportSource(query.get()));
        abiertas.push_back(std::move(query));
    }
    const bool shown = GeneraFastReportsMultiple(plantilla(Seccion::Todo), std::nullopt, fuentes,
                                                 false, IEN::variables(p));
    // A fallback empty query may itself be null, which is why each query is checked before Close.
    for (const auto &query : abiertas)
        if (query)
            query->Close();
    return shown;
}

bool imprime(const ParametrosInformeEjecutivoOtros &p)
{
    ParametrosInformeEjecutivoNomina periodo;
    periodo.year = p.year;
    periodo.mes = p.mes;
    // Only year and month are passed to IEN::periodo. If it gives no period, false is returned and
    // nothing prints.
    const std::optional<Periodo> actual = IEN::periodo(periodo);
    if (!actual)
        return false;
    return p.seccion == Seccion::Todo ? InformeEjecutivoOtros::imprimeResumen(*actual)
                                      : InformeEjecutivoOtros::ReporteIE(*actual, p.seccion);
}

} // namespace InformeEjecutivoOtros
