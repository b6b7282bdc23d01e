#pragma once

#include <QList>
#include <QString>

class mdlUsuario;

// The thirteen report functions of the main window, each governed by one
// permission of this program (system "QV", block letter, option code).
struct Funcion
{
    QString bloque;               // "A" … "M"
    QString opcion;               // "A1" … "M1"
    QString boton;                // the report button's name
    QString texto;                // the caption the button carries
    QString pagina;               // the folder page it opens
    QString handler;              // the button's click handler
    int left, top, width, height; // the button's design bounds
    int stopTop;                  // top of its stop marker ("BtnBloquea" + block)
    QString menu;                 // its item in "Funciones"; empty: none
    QString estado;               // the item's status text
    int orden;                    // position of the item in "Funciones", from 0
};

namespace Permisos {

// In the order A to M.
const QList<Funcion> &funciones();
// The function of a block letter, or null.
const Funcion *funcion(const QString &bloque);

// For each function, in the order A to M, whether the session user holds its
// permission; a question the database cannot answer counts as refused.
QList<bool> ValidaPermisos(const mdlUsuario &usuario);

} // namespace Permisos
