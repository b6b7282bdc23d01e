/*
 * Keeps every file's counts in one static hash, each an ordered list of names and counts, until
 * olvida() clears them all.
 */
#include "core/Conteos.h"

#include <QDir>
#include <QHash>

namespace Conteos {
namespace {

QHash<QString, Lista> &todos()
{
    static QHash<QString, Lista> conteos;
    return conteos;
}

// Paths are cleaned so "a/./b" and "a/b" share one key; an empty name stays the key for the
// command's own counts.
QString clave(const QString &archivo)
{
    return archivo.isEmpty() ? QString() : QDir::cleanPath(archivo);
}

} // namespace

void anota(const QString &archivo, const QString &nombre, qint64 valor)
{
    Lista &lista = todos()[clave(archivo)];
    for (auto &entrada : lista) {
        if (entrada.first == nombre) {
            entrada.second = valor;
            return;
        }
    }
    lista.append({nombre, valor});
}

Lista de(const QString &archivo)
{
    // value() gives an empty list for a file never noted, without adding it to the hash.
    return todos().value(clave(archivo));
}

void olvida()
{
    todos().clear();
}

} // namespace Conteos
