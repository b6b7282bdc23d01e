#pragma once

#include "core/Result.h"

#include <QString>

// The working folder and the paths in it. Names that arrive with backslashes
// or in another letter case (".\Config.ini", "..\Freports\X.fr3") are resolved
// portably: separators normalised, and an existing file found whatever the
// case of its name when the exact name does not exist.
namespace Paths {

QString workDir();
void setWorkDir(const QString &dir); // also makes it the current directory

// A path relative to the working folder (or absolute), resolved as above.
QString resolve(const QString &name);

// The working folder's config.ini.
QString configIni();

// A file name that comes from the database (an invoice's name, an RFC, a code)
// as a path inside folder. Only its base name counts: whatever stands before
// the last / or \ is dropped, surrounding blanks go, and the characters other
// systems refuse in a name (: * ? " < > |) become '_'. What is then no usable
// name (empty, "." or "..", a control character, longer than 255 bytes) is
// refused with a message; nothing ever lands outside folder.
Result<QString> archivoEnCarpeta(const QString &folder, const QString &nombre);

} // namespace Paths
