#pragma once

#include "folders/cfdi/ParametrosMovimientosCfdi.h"
#include "output/report/GeneraFastReports.h"

#include <QString>
#include <QStringList>

// The CFDI movements report without its window: which payroll receipts of one
// payroll type, year, period and payroll were printed, downloaded or sent (or
// not), grouped by department, position or supervisor. The lists cascade
// type → years → periods → payrolls from the receipts issued in the chosen
// companies. The window and quelvaro-cli call the same functions; messages go
// through the message sink, the report through the report presenter.
namespace MovimientosCfdi {

using P = ParametrosMovimientosCfdi;

// The items of the report and grouping lists, in their order.
QStringList itemsReporte();
QStringList itemsGrupo();

// The template and the "Todos" flag ("S" the receipts with the mark, "N"
// those without) of a report kind.
QString plantilla(P::Reporte reporte);
QString todos(P::Reporte reporte);

// The numeric value of a list item ("09" gives 9; "" gives 0).
int valor(const QString &item);

// The four lists, each from its procedure: column 1 padded with "0" (types and
// periods to two characters, years to four), or the single item "00", "0000",
// "00" or "" when there are no rows.
QStringList tiposNom();
QStringList ejercicios(const QString &tipo);
QStringList periodos(const QString &tipo, const QString &ejercicio);
QStringList nominas(const QString &tipo, const QString &ejercicio, const QString &periodo);

// The window as it opens: the first item of every list down the cascade.
P inicial();

// Messages.
QString tituloAtencion();  // "Atención!!!"
QString mensajeSinDatos(); // "El Reporte no puede ser generado, …" (capital R)

// "MOVIMIENTOS DE RECIBOS CFDI" and "Periodo: 9 del 2024 Nomina: ORD".
QString titulo();
QString subtitulo(const P &p);

// The ZUNT variables: subtitulo and titulo, then the report kind and the
// grouping as the report prints them ("movimiento", "agrupado") and the
// session's header.
ReportVariables variables(const P &p);

// "Imprimir": queries the receipts and previews them through the kind's
// template; the no-data message when there are none. True when shown.
bool Reportes(const P &p);

} // namespace MovimientosCfdi
