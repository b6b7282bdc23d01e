#include "app/Administracion.h"

#include "core/AppData.h"
#include "core/Messages.h"
#include "gateway/mdlNomina.h"

namespace Administracion {

namespace {

const QString kTitle = QStringLiteral("Atención!!!");

} // namespace

std::optional<Encabezado> leeEncabezado()
{
    if (!appData().oNomina)
        return std::nullopt;
    const RowSet rows = appData().oNomina->Obten_QuelvaroEncabezados(1);
    if (rows.isEmpty())
        return std::nullopt;
    const Row &row = rows.first();
    return Encabezado{row.value(0).toString(), row.value(1).toString(), row.value(2).toString()};
}

bool guardaEncabezado(const Encabezado &encabezado)
{
    if (!MsgYesNo(QStringLiteral("¿Desea Guardar los Cambios?"), kTitle))
        return false;
    if (encabezado.nombre.trimmed().isEmpty()) {
        MsgStop(QStringLiteral("No asigno el nombre."), kTitle);
        return false;
    }
    if (encabezado.rfc.trimmed().isEmpty()) {
        MsgStop(QStringLiteral("No asigno el RFC."), kTitle);
        return false;
    }
    if (encabezado.rp.trimmed().isEmpty()) {
        MsgStop(QStringLiteral("No asigno el Registro Patronal."), kTitle);
        return false;
    }
    AppData &session = appData();
    if (session.oNomina)
        session.oNomina->Guarda_QuelvaroEncabezados(1, encabezado.nombre, encabezado.rfc,
                                                    encabezado.rp);
    session.oEncabezadoNombre = encabezado.nombre;
    session.oEncabezadoRFC = encabezado.rfc;
    session.oEncabezadoRP = encabezado.rp;
    MsgInfo(QStringLiteral("Datos Guardados"), kTitle);
    return true;
}

} // namespace Administracion
