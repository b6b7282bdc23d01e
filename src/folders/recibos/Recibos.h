#pragma once

#include "core/Result.h"
#include "core/RowSet.h"
#include "folders/recibos/ParametrosRecibos.h"
#include "output/report/GeneraFastReports.h"

#include <QString>
#include <QStringList>

// The payroll receipts folder without its page: the filter lists, the
// receipts of the chosen companies for a filter, the printed receipt, the
// printed list and one receipt written to a PDF file. The page and
// quelvaro-cli call the same functions; messages go through the message sink,
// reports through the report presenter.
namespace Recibos {

// Columns of a receipt row (obtenListadoRecibos), from 0.
enum Columna {
    ColNomina = 0,
    ColPeriodo,
    ColCodigo,
    ColNombre,
    ColInicio,
    ColCierre,
    ColDias,
    ColSueldo,
    ColPercepciones,
    ColDeducciones,
    ColIsr,
    ColImss,
    ColNeto,
    ColMail,
    ColEmpresa,
    NumColumnas
};

// The grid's headings, in the columns' order.
QStringList encabezados();

// Templates in FReports/.
QString plantillaRecibo(ParametrosRecibos::Clase clase); // ReciboQuelvaro(FDO).fr3
QString plantillaLista();                                // "listadoRecibos.fr3"

// Messages and titles, exactly as the folder shows them.
QString mensajeSinLista();  // information box: nothing loaded
QString mensajeSinRecibo(); // stop box titled tituloSinRecibo()
QString mensajeSinDatos();  // stop box titled tituloAtencion()
// A receipt's query failed (the database's error has been shown): not "no data".
QString mensajeConsultaFallida();
QString tituloSinRecibo(); // "Atención!!"
QString tituloAtencion();  // "Atención!!!"

// The three kind flags every listing call passes (AGI, FDO, OTR).
struct Banderas
{
    QString agi;
    QString fdo;
    QString otr;
    bool operator==(const Banderas &) const = default;
};
Banderas banderas(ParametrosRecibos::Clase clase);

// A list item's leading number: "04 Quincenal" gives 4, "12" gives 12; 0 when
// it has none.
int numero(const QString &item);
// The three letters of a payroll type item's code ("04 …" gives "QNA"); ""
// for a code outside 01 to 06.
QString abreviatura(const QString &tipoNomina);
// The receipt kind in words, for the printed list.
QString nombreClase(ParametrosRecibos::Clase clase);

// The filter lists, each item as the page shows it.
QStringList ayos();                                            // "2024", the latest first
QStringList tiposNomina(const QString &ayo);                   // "04 Quincenal"
QStringList periodos(const QString &ayo, const QString &tipo); // "1", "2", …

// The first item of every list, as the page opens: the latest year, its first
// payroll type, and its first period as both ends of the range.
ParametrosRecibos filtroInicial();

// A loaded list and the filter it was loaded with: printing and exporting use
// this filter, never the controls as they stand later.
struct Listado
{
    ParametrosRecibos filtro;
    RowSet filas;
    bool vacio() const { return filas.isEmpty(); }
};

// "Cargar Recibos": the receipts of the chosen companies for the filter, by
// company, period and employee code; an empty list when there are none.
Listado cargarListado(const ParametrosRecibos &p);

// The header of a company as the receipt templates print it: the variables
// "Nombre.Empresa", "RFC.Empresa" and "REG_PAT.Empresa" of ZUNT.
ReportVariables variablesEmpresa(const QVariant &empresa);

// The amount in words as a receipt states it: "MIL DOSCIENTOS TREINTA Y CUATRO
// PESOS 56/100 M.N.".
QString importeConLetra(qint64 centavos);

// The variables of the printed receipt of row fila, and those of the same
// receipt written to a PDF file (payroll type in words and its three letters,
// paper of the template).
ReportVariables variablesRecibo(const Listado &l, int fila);
ReportVariables variablesReciboPdf(const Listado &l, int fila);

// "Recibo Seleccionado": previews the receipt of row fila. True when shown;
// otherwise its message has been shown.
bool imprimeRecibo(const Listado &l, int fila);

// "Lista Recibos": previews every receipt of the list, grouped by company, with
// the header of the company of row fila. True when shown.
bool imprimeLista(const Listado &l, int fila);

// The PDF the receipt of row fila is written to: its company, year, payroll
// type, payroll, period and employee code are all in the name, so it can never
// be taken for another company's or another period's receipt (employee codes
// repeat across companies). The same name serves writing and attaching.
Result<QString> archivoRecibo(const Listado &l, int fila);

// Writes the receipt of row fila, without preview, to archivoRecibo() (an
// earlier file of that name is deleted first, so a failure never leaves an old
// receipt behind). The written path, or the error (its message shown).
Result<QString> exportaRecibo(const Listado &l, int fila);

// exportaRecibo for several rows at once, each result in the order of filas:
// the receipts are drawn together into one document and cut into their own
// files, far quicker than one by one (the fonts go in once). A row that fails
// fails alone, with its message shown.
QList<Result<QString>> exportaRecibos(const Listado &l, const QList<int> &filas);

} // namespace Recibos
