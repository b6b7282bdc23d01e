/*
 * Turns names from the working folder, the configuration and database rows into paths. resolve
 * normalises backslashes and makes the name absolute against the current directory. When no file
 * has that exact name, it walks the components and matches each one without regard to case. Names
 * built from database values first pass through parte, which refuses separators and empty values,
 * and then through archivoEnCarpeta, which keeps only a base name inside the target folder. The
 * per-output helpers chain these steps, so writer and reader get the same path.
 */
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
    // mkpath comes first because setCurrent cannot enter a folder that does not exist. The working
    // folder is the process's current directory, which workDir reads back.
    QDir().mkpath(dir);
    QDir::setCurrent(dir);
}

QString resolve(const QString &name)
{
    QString normal = name;
    normal.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString absolute = QDir::cleanPath(
        QFileInfo(normal).isAbsolute() ? normal : workDir() + QLatin1Char('/') + normal);
    // An exact match costs one lookup, and the component walk runs only when it fails.
    if (QFileInfo::exists(absolute))
        return absolute;

    // Walk the components and match each one without regard to case.
    const QStringList parts = absolute.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString current = QStringLiteral("/");
    // Each step keeps the exact name if it exists, or else the first directory entry equal to it
    // when case is ignored. For "freports/x.FR3" stored as "Freports/X.fr3", both components are
    // replaced by the names on disk.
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
    // Everything up to the last separator of either kind goes, so "..\tmp/Factura.xml" keeps
    // "Factura.xml". With no separator, lastIndexOf gives -1, and mid(0) keeps the whole name.
    base =
        base.mid(std::max(base.lastIndexOf(QLatin1Char('/')), base.lastIndexOf(QLatin1Char('\\'))) +
                 1)
            .trimmed();
    // The loop takes each character by reference, so the '_' replacement edits base in place. A
    // control character ends it at once with a refusal.
    for (QChar &c : base) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return refused(QStringLiteral("lleva caracteres de control"));
        if (QStringLiteral(":*?\"<>|").contains(c))
            c = QLatin1Char('_');
    }
    if (base.isEmpty() || base == QLatin1String(".") || base == QLatin1String(".."))
        return refused(QStringLiteral("no es el nombre de un archivo"));
    // The limit is counted in UTF-8 bytes, not characters, so a name with accented letters reaches
    // it sooner.
    if (base.toUtf8().size() > 255)
        return refused(QStringLiteral("es demasiado largo"));
    return QDir(folder).filePath(base);
}

QString pdfDeReporte(const QString &base)
{
    // The extension is upper-case ".PDF", and backslashes are normalised after it is appended.
    // "rep\Nomina" becomes "<working folder>/rep/Nomina.PDF".
    QString target = base + QStringLiteral(".PDF");
    target.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QFileInfo(target).isRelative())
        target = QDir(workDir()).filePath(target);
    return target;
}

namespace {

// A database value that is part of a name, not a name: a separator in it would
// silently drop what stands before it, so it is refused instead.
Result<QString> parte(const QString &valor, const QString &nombre)
{
    const QString limpio = valor.trimmed();
    if (limpio.contains(QLatin1Char('/')) || limpio.contains(QLatin1Char('\\')))
        return Error{QStringLiteral("El nombre de archivo «%1» que trae la base de datos no se "
                                    "puede usar: lleva separadores de carpeta.")
                         .arg(nombre),
                     valor};
    if (limpio.isEmpty())
        return Error{QStringLiteral("El nombre de archivo «%1» que trae la base de datos no se "
                                    "puede usar: le falta el dato que lo distingue.")
                         .arg(nombre),
                     valor};
    return limpio;
}

} // namespace

Result<QString> baseReciboCorreo(const QString &codigo)
{
    // nombre is only the text of a possible error message. The path itself is built from the
    // checked value that parte returns, so code " 1042 " gives ReciboZUNT_1042 in the working
    // folder.
    const QString nombre = QStringLiteral("ReciboZUNT_") + codigo.trimmed();
    const Result<QString> code = parte(codigo, nombre);
    if (!code)
        return code.error();
    return archivoEnCarpeta(workDir(), QStringLiteral("ReciboZUNT_") + *code);
}

Result<QString> reciboCorreo(const QString &codigo)
{
    const Result<QString> base = baseReciboCorreo(codigo);
    if (!base)
        return base.error();
    return pdfDeReporte(*base);
}

QString carpetaCfdi()
{
    return resolve(QStringLiteral("XMLtmp"));
}

Result<QString> archivoCfdi(const QString &nombre)
{
    return archivoEnCarpeta(carpetaCfdi(), nombre);
}

Result<QString> pdfCfdi(const QString &nombre)
{
    const Result<QString> archivo = archivoCfdi(nombre);
    if (!archivo)
        return archivo;
    const QFileInfo info(*archivo);
    QString base = info.fileName();
    // Only a dot after the first character counts as the start of an extension. "A.B.xml" gives
    // "A.B.pdf", while ".xml" keeps its whole name and becomes ".xml.pdf".
    if (const qsizetype punto = base.lastIndexOf(QLatin1Char('.')); punto > 0)
        base.truncate(punto);
    // The new name goes through archivoEnCarpeta again, since changing the extension can change
    // its length.
    return archivoEnCarpeta(carpetaCfdi(), base + QStringLiteral(".pdf"));
}

Result<QString> archivoSat(const QString &rfc, const QDate &fecha)
{
    const QString dia = fecha.toString(QStringLiteral("ddMMyyyy"));
    const QString nombre = rfc.trimmed() + dia + QStringLiteral("_01.TXT");
    const Result<QString> clave = parte(rfc, nombre);
    if (!clave)
        return clave.error();
    // The RFC is checked before the date, so a bad RFC is the error reported when both are wrong.
    // An invalid QDate formats as empty text, which is why it is refused here.
    if (!fecha.isValid())
        return Error{
            QStringLiteral("El archivo SAT de «%1» necesita una fecha válida.").arg(*clave), rfc};
    return archivoEnCarpeta(workDir(), *clave + dia + QStringLiteral("_01.TXT"));
}

} // namespace Paths
