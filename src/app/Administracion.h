#pragma once

#include <QString>

#include <optional>

// What the small administration dialogs do, without their windows.
namespace Administracion {

// The stored report header: name, RFC, employer registration.
struct Encabezado
{
    QString nombre;
    QString rfc;
    QString rp;
};

// The stored header as this session's selection reads it, or nothing.
std::optional<Encabezado> leeEncabezado();

// "Guardar": asks first; refuses a header with a value missing (stop box);
// stores it and makes it the session's header at once. True when stored (the
// form then closes).
bool guardaEncabezado(const Encabezado &encabezado);

} // namespace Administracion
