#pragma once

#include "app/Administracion.h"
#include "core/RowSet.h"
#include "folders/empleados/ParametrosEmpleados.h"
#include "gateway/Gateway.h"

#include <QString>
#include <QStringList>

// The employees folder without its page: the list of the chosen companies'
// employees for the self-service site, the marks the user puts on it, and
// the marked employees as the password assignment names them. The page and
// quelvaro-cli call the same functions; messages go through the message sink.
namespace Empleados {

// Columns of an employee row (ObtenAdminDrelmoEmpleadosActivos), from 0.
enum Columna {
    ColEmpresa = 0,
    ColCodigo,
    ColNombre,
    ColSel,   // shown under "Sel.": the page draws the mark there
    ColMarca, // "S" marked, "N" not; any other value cannot be marked
};

// oCombobox1's items: "Activos", "Bajas", "Todos".
QStringList filtros();

// Messages, exactly as the folder shows them.
QString tituloAtencion();      // "Atención!!!"
QString mensajeSinSeleccion(); // "No ha seleccionado a ningun empleado."

// The employees the filter shows, by company and code; an empty list when
// there are none (failed() tells a failed query).
Gateway::Rows lista(const ParametrosEmpleados &p);

bool marcado(const Row &fila);
// A double click: "N" becomes "S" and "S" becomes "N"; any other value is
// left alone and gives false.
bool alternaMarca(Row &fila);

// One employee as the password assignment names him: company and code, both
// plain integers whatever their length, "1:1001". Codes repeat across
// companies, so a code alone could be another company's employee.
QString empleado(const Row &fila);
// The marked employees in list order, joined by commas without blanks:
// "1:105,1:2231,3:40018"; empty when none is marked.
QString codigos(const RowSet &filas);

// Marks exactly the employees named ("1:1001", blanks allowed around the
// numbers) and unmarks the rest. Empty when all were found; otherwise the
// message naming the first one the list does not hold (the marks are then
// unchanged).
QString marca(RowSet &filas, const QStringList &empleados);

// "Asignar Password" before its window opens: true when some employee is
// marked; otherwise the stop box mensajeSinSeleccion() under tituloAtencion().
bool revisaSeleccion(const QString &codigos);

// Each employee of codigos gets his RFC as password (the self-service portal
// expects it), one statement per company; no question is asked. What the
// server confirmed (Administracion::asignaEnEmpresas).
Administracion::Confirmados asignaRFC(const QString &codigos);

} // namespace Empleados
