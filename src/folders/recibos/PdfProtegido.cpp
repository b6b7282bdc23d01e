#include "folders/recibos/PdfProtegido.h"

#include "core/IniFile.h"
#include "core/Paths.h"

#include <QFile>
#include <QUuid>

// qpdf's smart pointers as std::shared_ptr, without the transition warning.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>

namespace Recibos {

Proteccion proteccionRecibos()
{
    const IniFile ini(Paths::configIni());
    Proteccion p;
    p.activa = ini.GetEntry(QStringLiteral("CONFIG"), QStringLiteral("RECIBOPROTEGIDO"), "")
                   .trimmed()
                   .compare(QLatin1String(".T."), Qt::CaseInsensitive) == 0;
    const QString columna =
        ini.GetEntry(QStringLiteral("CONFIG"), QStringLiteral("RECIBOCLAVE"), "").trimmed();
    if (!columna.isEmpty())
        p.columna = columna.toLower();
    return p;
}

QString avisoProteccion(const Proteccion &p)
{
    QString dato;
    if (p.columna == QLatin1String("rfc"))
        dato = QStringLiteral("su RFC, con letras mayúsculas");
    else if (p.columna == QLatin1String("curp"))
        dato = QStringLiteral("su CURP, con letras mayúsculas");
    else if (p.columna == QLatin1String("afiliacion"))
        dato = QStringLiteral("su número de seguridad social");
    else if (p.columna == QLatin1String("codigo"))
        dato = QStringLiteral("su número de empleado");
    else
        dato = QStringLiteral("el dato «%1» de su registro").arg(p.columna);
    return QStringLiteral("\n\nEl recibo adjunto está protegido con contraseña: para abrirlo "
                          "escriba %1, sin espacios.\n")
        .arg(dato);
}

Result<void> protegePdf(const QString &path, const QString &clave)
{
    if (clave.trimmed().isEmpty())
        return Error{QStringLiteral("El recibo no se puede proteger: falta el dato de su "
                                    "contraseña."),
                     path};
    const QString temporal = path + QStringLiteral(".protegido");
    const QByteArray usuario = clave.trimmed().toUtf8();
    // The owner's password is never used: a random one, so nobody can lift the protection.
    const QByteArray dueno = QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
    try {
        // qpdf keeps the file names' pointers: they must outlive the writer.
        const QByteArray entrada = QFile::encodeName(path);
        const QByteArray salida = QFile::encodeName(temporal);
        QPDF pdf;
        pdf.processFile(entrada.constData());
        QPDFWriter writer(pdf, salida.constData());
        writer.setR6EncryptionParameters(usuario.constData(), dueno.constData(), true, true, true,
                                         true, true, true, qpdf_r3p_full, true);
        writer.write();
    } catch (const std::exception &e) {
        QFile::remove(temporal);
        return Error{QStringLiteral("No se pudo proteger el recibo %1.").arg(path),
                     QString::fromLocal8Bit(e.what())};
    }
    QFile::remove(path);
    if (!QFile::rename(temporal, path)) {
        QFile::remove(temporal);
        return Error{QStringLiteral("No se pudo proteger el recibo %1.").arg(path), temporal};
    }
    return {};
}

} // namespace Recibos
