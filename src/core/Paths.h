#pragma once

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

} // namespace Paths
