/*
 * Implements the CFDI movements report: the fixed list texts, the four cascading lists read from
 * mdlData procedures, and the query-and-preview step. Every list goes through lista(), which pads
 * the codes and puts in a placeholder when a procedure returns no rows, so first() on any of them
 * always has an item. inicial() walks down the cascade, keying each list by the choices above it.
 * Reportes() runs the receipts query with the same values and passes it, together with the kind's
 * template and the ZUNT variables, to GeneraFastReports.
 */
#include "folders/cfdi/MovimientosCfdi.h"

#include "core/AppData.h"
#include "core/Messages.h"
#include "gateway/Modulos.h"
#include "gateway/TSQLQuery.h"
#include "gateway/mdlData.h"
#include "output/report/EncabezadoReporte.h"

namespace MovimientosCfdi {
namespace {

using Modulos::data;

// Trims column 0 of each row and, when ancho > 0, pads it on the left with zeros: " 4" with width
// 2 gives "04". Longer text is kept whole, so "12345" stays as it is at width 4. With no rows the
// result is the single item vacio.
QStringList lista(const RowSet &rows, int ancho, const QString &vacio)
{
    QStringList items;
    for (const Row &row : rows) {
        const QString text = row.value(0).toString().trimmed();
        items.append(ancho > 0 ? text.rightJustified(ancho, QLatin1Char('0')) : text);
    }
    if (items.isEmpty())
        items.append(vacio);
    return items;
}

int indice(P::Reporte reporte)
{
    return static_cast<int>(reporte);
}

} // namespace

QStringList itemsReporte()
{
    return {QStringLiteral("Todos los Movimientos"),
            QStringLiteral("Impresos"),
            QStringLiteral("No Impresos"),
            QStringLiteral("Descargdos"),
            QStringLiteral("No Descargados"),
            QStringLiteral("Enviados"),
            QStringLiteral("No Enviados")};
}

QStringList itemsGrupo()
{
    return {QStringLiteral("Departamentos"), QStringLiteral("Puestos"),
            QStringLiteral("Supervisores")};
}

// Each report kind and its negation share a template. Enviados and NoEnviados break out to the
// final return, and so does any value outside the enum.
QString plantilla(P::Reporte reporte)
{
    switch (reporte) {
    case P::Reporte::Todos:
        return QStringLiteral("recibosCFDITodos.fr3");
    case P::Reporte::Impresos:
    case P::Reporte::NoImpresos:
        return QStringLiteral("recibosCFDIImpresos.fr3");
    case P::Reporte::Descargados:
    case P::Reporte::NoDescargados:
        return QStringLiteral("recibosCFDIDescargados.fr3");
    case P::Reporte::Enviados:
    case P::Reporte::NoEnviados:
        break;
    }
    return QStringLiteral("recibosCFDIEnviados.fr3");
}

QString todos(P::Reporte reporte)
{
    switch (reporte) {
    case P::Reporte::NoImpresos:
    case P::Reporte::NoDescargados:
    case P::Reporte::NoEnviados:
        return QStringLiteral("N");
    default:
        return QStringLiteral("S");
    }
}

// Text that is not a number gives 0, just as an empty string does.
int valor(const QString &item)
{
    return item.trimmed().toInt();
}

QStringList tiposNom()
{
    return lista(data().ObtieneQuelvaroRecibosImpresosTiposNom(), 2, QStringLiteral("00"));
}

QStringList ejercicios(const QString &tipo)
{
    return lista(data().ObtieneQuelvaroRecibosImpresosEjercicios(valor(tipo)), 4,
                 QStringLiteral("0000"));
}

QStringList periodos(const QString &tipo, const QString &ejercicio)
{
    return lista(data().ObtieneQuelvaroRecibosImpresosPeriodos(valor(tipo), valor(ejercicio)), 2,
                 QStringLiteral("00"));
}

QStringList nominas(const QString &tipo, const QString &ejercicio, const QString &periodo)
{
    return lista(
        data().ObtieneQuelvaroRecibosImpresosNominas(valor(tipo), valor(ejercicio), valor(periodo)),
        0, QString());
}

// Each list is keyed by the item chosen before it, e.g. type "04" picks the years of type 4, then
// the periods of that year. first() is always valid here because lista never returns an empty
// list.
P inicial()
{
    P p;
    p.tipoNomina = tiposNom().first();
    p.ejercicio = ejercicios(p.tipoNomina).first();
    p.periodo = periodos(p.tipoNomina, p.ejercicio).first();
    p.nomina = nominas(p.tipoNomina, p.ejercicio, p.periodo).first();
    return p;
}

QString tituloAtencion()
{
    return QStringLiteral("Atención!!!");
}

QString mensajeSinDatos()
{
    return QStringLiteral("El Reporte no puede ser generado, no se encontro información.");
}

QString titulo()
{
    return QStringLiteral("MOVIMIENTOS DE RECIBOS CFDI");
}

// The numbers are printed without padding: periodo "09", ejercicio "2024" and nomina "ORD" give
// "Periodo: 9 del 2024 Nomina: ORD".
QString subtitulo(const P &p)
{
    return QStringLiteral("Periodo: ") + QString::number(valor(p.periodo)) +
           QStringLiteral(" del ") + QString::number(valor(p.ejercicio)) +
           QStringLiteral(" Nomina: ") + p.nomina;
}

// The printed texts are zero-based lists while both enums start at 1, hence the "- 1": NoImpresos
// (3) maps to index 2, "No impresos". An index out of range gives an empty text, because value()
// is used. The session header variables come after these four.
ReportVariables variables(const P &p)
{
    static const QStringList movimientos{QStringLiteral("Todos los movimientos"),
                                         QStringLiteral("Impresos"),
                                         QStringLiteral("No impresos"),
                                         QStringLiteral("Descargados"),
                                         QStringLiteral("No descargados"),
                                         QStringLiteral("Enviados"),
                                         QStringLiteral("No enviados")};
    static const QStringList agrupados{QStringLiteral("Departamento"), QStringLiteral("Puesto"),
                                       QStringLiteral("Supervisor")};
    const QString zunt = QStringLiteral("ZUNT");
    return ReportVariables{
               {zunt, QStringLiteral("subtitulo"), EncabezadoReporte::texto(subtitulo(p))},
               {zunt, QStringLiteral("titulo"), EncabezadoReporte::texto(titulo())},
               {zunt, QStringLiteral("movimiento"),
                EncabezadoReporte::texto(movimientos.value(indice(p.reporte) - 1))},
               {zunt, QStringLiteral("agrupado"),
                EncabezadoReporte::texto(agrupados.value(static_cast<int>(p.grupo) - 1))},
           } +
           EncabezadoReporte::variables(EncabezadoReporte::Registro::RegPat,
                                        EncabezadoReporte::Blancos::Recortados);
}

bool Reportes(const P &p)
{
    const mdlData::Query query = data().ObtieneQuelvaroRecibosImpresos(
        valor(p.tipoNomina), valor(p.ejercicio), valor(p.periodo), p.nomina,
        static_cast<int>(p.grupo), indice(p.reporte), todos(p.reporte));
    // A missing query and an empty result both stop here, and the no-data message appears only
    // when the query did not fail.
    if (!query || query->RecCount() == 0) {
        // A failed query has been reported already; it is no "nothing to print".
        if (!query.failed())
            MsgStop(mensajeSinDatos(), tituloAtencion());
        // An empty query is still open, so it is closed before returning.
        if (query)
            query->Close();
        return false;
    }
    const bool shown = GeneraFastReports(plantilla(p.reporte), std::nullopt,
                                         ReportSource(query.get()), false, variables(p));
    // Closed after the preview whatever its result, so the query does not outlive the report.
    query->Close();
    return shown;
}

} // namespace MovimientosCfdi
