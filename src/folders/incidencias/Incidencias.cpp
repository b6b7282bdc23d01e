/*
 * Gathers the incident history folder's logic so the page and the command line share it. revisa
 * and validos decide whether a request goes out at all. argumentos turns the parameters into the
 * two arguments, with "0" meaning all. consulta sends them to the payroll module, asking for rows
 * for the screen or a query for the report. Both CargaIncidencias and imprimeReporte validate
 * first and query afresh on each call; nothing is kept between calls.
 */
#include "folders/incidencias/Incidencias.h"

#include "core/AppData.h"
#include "core/Messages.h"
#include "gateway/Modulos.h"
#include "gateway/TSQLQuery.h"
#include "gateway/mdlNomina.h"
#include "output/report/EncabezadoReporte.h"

namespace Incidencias {
namespace {

using Modulos::nomina;

// Shows revisa's refusal in a stop box so callers can simply return; true means the request may be
// sent.
bool validos(const ParametrosIncidencias &p)
{
    const QString mensaje = revisa(p);
    if (mensaje.isEmpty())
        return true;
    MsgStop(mensaje, tituloAtencion());
    return false;
}

// reporte picks the form of the answer: false for the rows that CargaIncidencias reads, true for
// the query that imprimeReporte walks.
mdlNomina::RowsOrQuery consulta(const ParametrosIncidencias &p, bool reporte)
{
    const ArgumentosIncidencias a = argumentos(p);
    return nomina().obtenHistoricoDeIncidencias(a.years, a.concepto, reporte);
}

// Builds a list from the first column of each row, padded through item(), in the order the rows
// arrive.
QStringList items(const RowSet &rows)
{
    QStringList list;
    for (const Row &row : rows)
        list.append(item(row.value(0)));
    return list;
}

QString todosOValor(const QString &argumento)
{
    return argumento == QLatin1String("0") ? QStringLiteral("Todos") : argumento;
}

} // namespace

QString plantillaReporte()
{
    return QStringLiteral("listadoIncidencias.fr3");
}

QString tituloAtencion()
{
    return QStringLiteral("Atención!!!");
}

QString mensajeSinDatos()
{
    return QStringLiteral("El reporte no puede ser generado, no se encontro información.");
}

QString mensajeConsultaTerminada()
{
    return QStringLiteral("Consulta Terminada.");
}

QString mensajeSinAyo()
{
    return QStringLiteral("Debe indicar un año a consultar.");
}

QString mensajeSinConcepto()
{
    return QStringLiteral("Debe indicar un concepto a consultar.");
}

QStringList encabezados()
{
    return {QStringLiteral("Empresa"),
            QStringLiteral("Nombre Empresa"),
            QStringLiteral("Código"),
            QStringLiteral("Nombre"),
            QStringLiteral("Mes"),
            QStringLiteral("Periodo"),
            QStringLiteral("Año Operación"),
            QStringLiteral("Fecha Inicio"),
            QStringLiteral("Numero Concepto"),
            QStringLiteral("Concepto"),
            QStringLiteral("Justificar")};
}

// A positive field width in arg() right-aligns with spaces, so "2024" becomes " 2024". A value
// longer than five characters is kept whole, not cut.
QString item(const QVariant &numero)
{
    return QStringLiteral("%1").arg(numero.toString().trimmed(), 5);
}

QStringList itemsConceptos()
{
    return items(nomina().obtenConceptosDeIncidencias());
}

QStringList itemsAyos()
{
    return items(nomina().obtenYearsOperacion());
}

ArgumentosIncidencias argumentos(const ParametrosIncidencias &p)
{
    // A ticked box wins over the list, so an empty list item is ignored when its box is ticked.
    return {p.todosAyos ? QStringLiteral("0") : p.ayo,
            p.todosConceptos ? QStringLiteral("0") : p.concepto};
}

QString revisa(const ParametrosIncidencias &p)
{
    // The year is checked before the concept, so with both empty only the year message is shown. A
    // list item of blanks counts as empty.
    if (!p.todosAyos && p.ayo.trimmed().isEmpty())
        return mensajeSinAyo();
    if (!p.todosConceptos && p.concepto.trimmed().isEmpty())
        return mensajeSinConcepto();
    return QString();
}

Consulta CargaIncidencias(const ParametrosIncidencias &p)
{
    // A refused request returns the default Consulta, with no rows and realizada false, so the
    // page still empties its grid.
    Consulta c;
    if (!validos(p))
        return c;
    mdlNomina::RowsOrQuery r = consulta(p, false);
    c.filas = std::move(r.rows);
    // The rows are moved out before failure is checked; realizada alone tells the caller whether
    // the query ran.
    c.realizada = !r.failed();
    return c;
}

ReportVariables variables(const ParametrosIncidencias &p)
{
    const ArgumentosIncidencias a = argumentos(p);
    const QString categoria = QStringLiteral("ZUNT");
    return EncabezadoReporte::variables(EncabezadoReporte::Registro::RP,
                                        EncabezadoReporte::Blancos::Recortados) +
           ReportVariables{
               {categoria, QStringLiteral("Years"), EncabezadoReporte::texto(todosOValor(a.years))},
               {categoria, QStringLiteral("Concepto"),
                EncabezadoReporte::texto(todosOValor(a.concepto))},
           };
}

bool imprimeReporte(const ParametrosIncidencias &p)
{
    if (!validos(p))
        return false;
    mdlNomina::RowsOrQuery r = consulta(p, true);
    // With no query, a failure returns false without a message here; only a successful query with
    // nothing to show gives the no-data box.
    if (!r.query) {
        if (!r.failed())
            MsgStop(mensajeSinDatos(), tituloAtencion());
        return false;
    }
    // The cursor is rewound before the report reads it. The query is closed whether or not the
    // report was shown.
    r.query->GoTop();
    const bool shown = GeneraFastReports(plantillaReporte(), std::nullopt,
                                         ReportSource(r.query.get()), false, variables(p));
    r.query->Close();
    return shown;
}

} // namespace Incidencias
