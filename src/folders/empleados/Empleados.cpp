/*
 * Implements the employee functions the page and the command line share. lista asks the data
 * module for the rows of one filter. alternaMarca or marca then set the "S"/"N" mark column.
 * codigos turns the marked rows into the comma-joined text, and revisaSeleccion and asignaRFC take
 * that text. empleado() builds the "company:code" text, and each function that matches or names an
 * employee uses it, so all of them compare the same form.
 */
#include "folders/empleados/Empleados.h"

#include "core/AppData.h"
#include "core/Messages.h"
#include "gateway/mdlData.h"

namespace Empleados {

QStringList filtros()
{
    return {QStringLiteral("Activos"), QStringLiteral("Bajas"), QStringLiteral("Todos")};
}

QString tituloAtencion()
{
    return QStringLiteral("Atención!!!");
}

QString mensajeSinSeleccion()
{
    return QStringLiteral("No ha seleccionado a ningun empleado.");
}

Gateway::Rows lista(const ParametrosEmpleados &p)
{
    // With no data module there is nothing to ask, so the list comes back empty.
    if (!appData().oData)
        return {};
    // Filtro counts from 1 (Activos = 1), so the cast passes the position the procedure expects.
    return appData().oData->ObtenAdminDrelmoEmpleadosActivos(static_cast<int>(p.filtro));
}

bool marcado(const Row &fila)
{
    // Blanks around the value are ignored, so a padded "S " still counts as marked.
    return fila.value(ColMarca).toString().trimmed() == QLatin1String("S");
}

bool alternaMarca(Row &fila)
{
    // A row too short to hold the mark column has nothing to flip.
    if (fila.size() <= ColMarca)
        return false;
    const QString marca = fila.at(ColMarca).toString().trimmed();
    if (marca == QLatin1String("N"))
        fila[ColMarca] = QStringLiteral("S");
    else if (marca == QLatin1String("S"))
        fila[ColMarca] = QStringLiteral("N");
    else
        return false;
    return true;
}

QString empleado(const Row &fila)
{
    // Both numbers go through toLongLong and back, so a code stored as "001" in company "1" comes
    // out as "1:1".
    return QString::number(fila.value(ColEmpresa).toLongLong()) + QLatin1Char(':') +
           QString::number(fila.value(ColCodigo).toLongLong());
}

QString codigos(const RowSet &filas)
{
    QStringList marcados;
    for (const Row &fila : filas) {
        if (marcado(fila))
            marcados.append(empleado(fila));
    }
    return marcados.join(QLatin1Char(','));
}

namespace {

// "1:1001" (blanks allowed) as the text empleado() gives; empty when it is not
// two whole numbers.
QString normaliza(const QString &texto)
{
    const QStringList partes = texto.split(QLatin1Char(':'));
    if (partes.size() != 2)
        return {};
    bool okEmpresa = false;
    bool okCodigo = false;
    // Each side is trimmed before conversion, so " 3 : 40018 " becomes "3:40018".
    const qlonglong empresa = partes.at(0).trimmed().toLongLong(&okEmpresa);
    const qlonglong codigo = partes.at(1).trimmed().toLongLong(&okCodigo);
    // A failed conversion, which includes a number too large for qlonglong, or a negative number,
    // rejects the whole entry.
    if (!okEmpresa || !okCodigo || empresa < 0 || codigo < 0)
        return {};
    // Rebuilt with QString::number so "01:1001" matches the "1:1001" that empleado() gives for the
    // same row.
    return QString::number(empresa) + QLatin1Char(':') + QString::number(codigo);
}

} // namespace

QString marca(RowSet &filas, const QStringList &empleados)
{
    QStringList buscados;
    // Every name is checked before any row is touched, so a bad entry returns early and leaves the
    // marks as they were.
    for (const QString &texto : empleados) {
        const QString uno = normaliza(texto);
        if (uno.isEmpty())
            return QStringLiteral("«%1» no es un empleado EMPRESA:CODIGO.").arg(texto.trimmed());
        buscados.append(uno);
    }
    QStringList presentes;
    for (const Row &fila : filas)
        presentes.append(empleado(fila));
    for (const QString &uno : buscados) {
        if (!presentes.contains(uno))
            return QStringLiteral("El empleado %1 no está en la lista de las empresas elegidas.")
                .arg(uno);
    }
    // A name given twice marks its row once. Rows too short for the mark column are left out.
    for (Row &fila : filas) {
        if (fila.size() > ColMarca)
            fila[ColMarca] =
                buscados.contains(empleado(fila)) ? QStringLiteral("S") : QStringLiteral("N");
    }
    return {};
}

bool revisaSeleccion(const QString &codigos)
{
    if (!codigos.isEmpty())
        return true;
    MsgStop(mensajeSinSeleccion(), tituloAtencion());
    return false;
}

Administracion::Confirmados asignaRFC(const QString &codigos)
{
    // No marked employee means no call to the server. The result only carries the failure flag.
    if (codigos.isEmpty()) {
        Administracion::Confirmados nada;
        nada.fallo = true;
        return nada;
    }
    // "Null" asks the server for each employee's RFC as his password.
    return Administracion::asignaEnEmpresas(codigos, QStringLiteral("Null"));
}

} // namespace Empleados
