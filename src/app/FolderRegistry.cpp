/*
 * Keeps the folder factories in one map created on first use and keyed by the upper-cased page
 * name, so every lookup matches without regard to case. Registering a page twice keeps the later
 * factory.
 */
#include "app/FolderRegistry.h"

#include <QMap>

namespace FolderRegistry {
namespace {

QMap<QString, Factory> &registry()
{
    static QMap<QString, Factory> factories;
    return factories;
}

} // namespace

void registra(const QString &page, Factory factory)
{
    registry().insert(page.toUpper(), std::move(factory));
}

bool existe(const QString &page)
{
    return registry().contains(page.toUpper());
}

Factory busca(const QString &page)
{
    return registry().value(page.toUpper());
}

QStringList paginas()
{
    return registry().keys();
}

void olvida(const QString &page)
{
    registry().remove(page.toUpper());
}

} // namespace FolderRegistry
