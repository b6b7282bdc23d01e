#include "output/mail/FormatoMail.h"
#include "core/SaveFile.h"

#include "core/Paths.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace FormatoMail {

QString path()
{
    return Paths::resolve(QStringLiteral("./FormatoMail.txt"));
}

bool exists()
{
    return QFile::exists(path());
}

QString read()
{
    return readText(path());
}

QString readText(const QString &path, bool *ok)
{
    QFile file(path);
    const bool opened = file.open(QIODevice::ReadOnly);
    if (ok)
        *ok = opened;
    if (!opened)
        return {};
    QByteArray bytes = file.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    // Templates saved by the old program are in the Windows code page; a file
    // that is not valid UTF-8 is one of those.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) {
        QStringDecoder cp1252("windows-1252");
        text = cp1252.isValid() ? cp1252.decode(bytes) : QString::fromLatin1(bytes);
    }
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

bool write(const QString &text)
{
    // Written aside and renamed into place: a failure never leaves half a template.
    QSaveFile file(path());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = text.toUtf8();
    return file.write(bytes) == bytes.size() && commitWhole(file);
}

const QList<Placeholder> &placeholders()
{
    static const QList<Placeholder> list = {
        {QStringLiteral("Nombre Empresa"), QStringLiteral("NombreEmpresa")},
        {QStringLiteral("Periodo Inicial"), QStringLiteral("PeriodoInicial")},
        {QStringLiteral("Periodo Final"), QStringLiteral("PeriodoFinal")},
        {QStringLiteral("Tipo de nomina"), QStringLiteral("TipoNomina")},
        {QStringLiteral("Autor del Mail"), QStringLiteral("AutorMail")},
        {QStringLiteral("Puesto Autor"), QStringLiteral("PuestoAutor")},
    };
    return list;
}

} // namespace FormatoMail
