/*
 * Each accessor returns the session's gateway object from appData when a login has set it.
 * Otherwise it returns a default-constructed static object made on first use, so callers always
 * receive a valid reference.
 */
#include "gateway/Modulos.h"

#include "core/AppData.h"
#include "gateway/mdlData.h"
#include "gateway/mdlNomina.h"
#include "gateway/mdlRH.h"

namespace Modulos {

const mdlNomina &nomina()
{
    static const mdlNomina standIn{};
    return appData().oNomina ? *appData().oNomina : standIn;
}

const mdlRH &rh()
{
    static const mdlRH standIn{};
    return appData().oRH ? *appData().oRH : standIn;
}

const mdlData &data()
{
    static const mdlData standIn{};
    return appData().oData ? *appData().oData : standIn;
}

} // namespace Modulos
