#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class TFormFolder;

// The report folders by page name ("Pasivo" → TFldPasivo), matched without
// regard to case. A folder's library registers its page once at start-up; a
// page with no folder yet opens nothing ("En Desarrollo.").
namespace FolderRegistry {

// Makes a new, not yet created folder; the main window creates it on its tab strip.
using Factory = std::function<TFormFolder *()>;

void registra(const QString &page, Factory factory);
bool existe(const QString &page);
// An empty factory when the page has no folder.
Factory busca(const QString &page);
QStringList paginas();            // upper case, sorted
void olvida(const QString &page); // tests

} // namespace FolderRegistry
