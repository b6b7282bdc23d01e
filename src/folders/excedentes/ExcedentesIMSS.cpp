#include "folders/excedentes/ExcedentesIMSS.h"

#include "core/AppData.h"
#include "core/Messages.h"
#include "core/SessionFormat.h"
#include "gateway/Modulos.h"
#include "gateway/TSQLQuery.h"
#include "gateway/mdlNomina.h"
#include "output/report/EncabezadoReporte.h"

namespace ExcedentesIMSS {
namespace {

QString ymd(const QDate &date)
{
    return date.toString(QStringLiteral("yyyyMMdd"));
}

using Modulos::nomina;

} // namespace

QString plantillaReporte()
{
    return QStringLiteral("excedentesIMSS.fr3");
}

QString plantillaSinExcedentes()
{
    return QStringLiteral("noExcedentesIMSS.fr3");
}

QString mensajeAnios()
{
    return QStringLiteral("El rango de fechas no puede pertenecer a años distintos.");
}

QString revisa(const ParametrosExcedentesIMSS &p)
{
    // Only the years are compared: a range given backwards goes to the
    // database as it was entered.
    return p.de.year() != p.a.year() ? mensajeAnios() : QString();
}

QString textoFecha(const QDate &fecha)
{
    return QStringLiteral("%1 / %2 / %3")
        .arg(fecha.day(), 3)
        .arg(SessionFormat::monthName(fecha.month()))
        .arg(fecha.year(), 5);
}

ReportVariables variables(const ParametrosExcedentesIMSS &p)
{
    const QString zunt = QStringLiteral("ZUNT");
    return EncabezadoReporte::variables(EncabezadoReporte::Registro::RP,
                                        EncabezadoReporte::Blancos::ComoEstan) +
           ReportVariables{
               {zunt, QStringLiteral("FechaDe"), EncabezadoReporte::texto(textoFecha(p.de))},
               {zunt, QStringLiteral("FechaA"), EncabezadoReporte::texto(textoFecha(p.a))},
           };
}

Resultado imprime(const ParametrosExcedentesIMSS &p)
{
    const QString mensaje = revisa(p);
    if (!mensaje.isEmpty()) {
        MsgInfo(mensaje);
        return Resultado::Rechazado;
    }
    const mdlNomina::Query query = nomina().obtenExcedentesIMSS(ymd(p.de), ymd(p.a));
    // A calculation that failed is not a period without excess: the
    // connection has shown why, and nothing is printed.
    if (query.failed())
        return Resultado::Fallo;
    if (!query) {
        // An empty list of data sets: the template runs on its variables alone.
        return GeneraFastReports(plantillaSinExcedentes(), std::nullopt, ReportDataPairs(), false,
                                 variables(p))
                   ? Resultado::SinExcedentes
                   : Resultado::Cancelado;
    }
    const bool shown = GeneraFastReports(plantillaReporte(), std::nullopt,
                                         ReportSource(query.get()), false, variables(p));
    query->Close();
    return shown ? Resultado::Excedentes : Resultado::Cancelado;
}

} // namespace ExcedentesIMSS
