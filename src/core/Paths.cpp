#include "core/Paths.h"

#include <QDir>
#include <QFileInfo>

namespace Paths {

QString workDir()
{
    return QDir::currentPath();
}

void setWorkDir(const QString &dir)
{
    QDir().mkpath(dir);
    QDir::setCurrent(dir);
}

QString resolve(const QString &name)
{
    QString normal = name;
    normal.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString absolute = QDir::cleanPath(QFileInfo(normal).isAbsolute()
                                                 ? normal
                                                 : workDir() + QLatin1Char('/') + normal);
    if (QFileInfo::exists(absolute))
        return absolute;

    // Walk the components and match each one without regard to case.
    const QStringList parts = absolute.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString current = QStringLiteral("/");
    for (int i = 0; i < parts.size(); ++i) {
        const QString exact = QDir(current).filePath(parts[i]);
        if (QFileInfo::exists(exact)) {
            current = exact;
            continue;
        }
        const QStringList entries =
            QDir(current).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        QString found;
        for (const QString &entry : entries) {
            if (entry.compare(parts[i], Qt::CaseInsensitive) == 0) {
                found = entry;
                break;
            }
        }
        if (found.isEmpty())
            return absolute; // does not exist in any case: the name as given
        current = QDir(current).filePath(found);
    }
    return current;
}

QString configIni()
{
    return resolve(QStringLiteral("config.ini"));
}

Result<QString> archivoEnCarpeta(const QString &folder, const QString &nombre)
{
    const auto refused = [&nombre](const QString &why) {
        return Error{QStringLiteral("El nombre de archivo «%1» que trae la base de datos no se "
                                    "puede usar: %2.")
                         .arg(nombre, why),
                     nombre};
    };
    QString base = nombre;
    base = base.mid(std::max(base.lastIndexOf(QLatin1Char('/')),
                             base.lastIndexOf(QLatin1Char('\\'))) +
                    1)
               .trimmed();
    for (QChar &c : base) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return refused(QStringLiteral("lleva caracteres de control"));
        if (QStringLiteral(":*?\"<>|").contains(c))
            c = QLatin1Char('_');
    }
    if (base.isEmpty() || base == QLatin1String(".") || base == QLatin1String(".."))
        return refused(QStringLiteral("no es el nombre de un archivo"));
    if (base.toUtf8().size() > 255)
        return refused(QStringLiteral("es demasiado largo"));
    return QDir(folder).filePath(base);
}

} // namespace Paths
