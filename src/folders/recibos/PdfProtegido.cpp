/*
 * Reads the receipt-protection settings from config.ini, words the mail notice about the password,
 * writes files so that they are private to the user and appear whole, and cuts one PDF of many
 * receipts into one file per receipt. PdfPorPartes parses the PDF once, in its constructor. Each
 * escribe call then copies a page range into a new document, encrypts it when given a password,
 * and hands the bytes to escribePrivado. A parse failure is kept and reported by every later
 * escribe call.
 */
#include "folders/recibos/PdfProtegido.h"

#include "core/IniFile.h"
#include "core/Paths.h"

#include <QFile>
#include <QUuid>

// qpdf's smart pointers as std::shared_ptr, without the transition warning.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>

namespace Recibos {
namespace {

// AES-256 with the user's password; the owner's one is random, so nobody can
// lift the protection.
void cifra(QPDFWriter &writer, const QByteArray &usuario, const QByteArray &dueno)
{
    // The owner of the user password may do everything: every permission flag is granted, printing
    // is at full quality, and the metadata is encrypted with the rest.
    writer.setR6EncryptionParameters(usuario.constData(), dueno.constData(), true, true, true, true,
                                     true, true, qpdf_r3p_full, true);
}

QString faltaClave()
{
    return QStringLiteral("El recibo no se puede proteger: falta el dato de su contraseña.");
}

} // namespace

Proteccion proteccionRecibos()
{
    const IniFile ini(Paths::configIni());
    Proteccion p;
    // Only ".T." turns protection on, after trimming and in any letter case. Anything else, a
    // missing entry included, leaves it off.
    p.activa = ini.GetEntry(QStringLiteral("CONFIG"), QStringLiteral("RECIBOPROTEGIDO"), "")
                   .trimmed()
                   .compare(QLatin1String(".T."), Qt::CaseInsensitive) == 0;
    const QString columna =
        ini.GetEntry(QStringLiteral("CONFIG"), QStringLiteral("RECIBOCLAVE"), "").trimmed();
    // The name is lowercased so that it matches the fixed names in avisoProteccion. An empty or
    // missing entry keeps the default "rfc".
    if (!columna.isEmpty())
        p.columna = columna.toLower();
    return p;
}

QString mensajeSinColumnaClave(const Proteccion &p)
{
    return QStringLiteral("Los recibos no se pueden proteger: RECIBOCLAVE=%1 de config.ini no "
                          "nombra ninguna columna de los datos del recibo. No se envió ningún "
                          "recibo.")
        .arg(p.columna);
}

QString avisoProteccion(const Proteccion &p)
{
    QString dato;
    // Known columns get a wording the employee will recognise. Any other column is quoted by its
    // own name.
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

QString escribePrivado(const QString &path, const QByteArray &bytes)
{
    // Not synced to disk: the receipts are mailed at once and written afresh each time.
    const QString aparte = path + QStringLiteral(".parte");
    // A leftover ".parte" from an earlier attempt is removed first, because NewOnly refuses to
    // open a file that already exists.
    QFile::remove(aparte);
    QFile file(aparte);
    // The 0600 permissions are given when the file is created, so the data is never readable by
    // others, not even briefly.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                   QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        file.write(bytes) != bytes.size() || !file.flush()) {
        const QString motivo = file.errorString();
        file.close();
        QFile::remove(aparte);
        return motivo;
    }
    file.close();
    // On success the finished temporary file replaces path in one step. On failure the temporary
    // file is removed and the errno text is returned.
    if (std::rename(QFile::encodeName(aparte).constData(), QFile::encodeName(path).constData()) !=
        0) {
        const QString motivo = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(aparte);
        return motivo;
    }
    return QString();
}

PdfPorPartes::PdfPorPartes(QByteArray pdf) : m_pdf(std::move(pdf))
{
    try {
        auto origen = std::make_unique<QPDF>();
        origen->setSuppressWarnings(true);
        // qpdf reads straight from m_pdf's bytes. m_pdf is declared before m_origen, so it is
        // destroyed after m_origen and outlives it.
        origen->processMemoryFile("recibos", m_pdf.constData(), size_t(m_pdf.size()));
        m_origen = std::move(origen);
    } catch (const std::exception &e) {
        // m_origen stays null, and each escribe call returns this text as its detail.
        m_error = QString::fromLocal8Bit(e.what());
    }
}

PdfPorPartes::~PdfPorPartes() = default;

Result<void> PdfPorPartes::escribe(int desde, int hasta, const QString &path,
                                   const std::optional<QString> &clave)
{
    const QString noEscrito = QStringLiteral("No se pudo escribir el recibo %1.").arg(path);
    // A password that trims to nothing is refused before any work is done, with the path as the
    // detail.
    if (clave && clave->trimmed().isEmpty())
        return Error{faltaClave(), path};
    if (!m_origen)
        return Error{noEscrito, m_error};
    QByteArray bytes;
    try {
        const std::vector<QPDFPageObjectHelper> paginas =
            QPDFPageDocumentHelper(*m_origen).getAllPages();
        // For example, with 5 pages, desde 4 and hasta -1 become pages 4 to 4, the last page only.
        // With desde 5 the call fails with "páginas 6 a 5 de 5".
        if (hasta < 0)
            hasta = int(paginas.size());
        if (desde < 0 || hasta > int(paginas.size()) || desde >= hasta)
            return Error{noEscrito, QStringLiteral("páginas %1 a %2 de %3")
                                        .arg(desde + 1)
                                        .arg(hasta)
                                        .arg(paginas.size())};
        QPDF parte;
        parte.emptyPDF();
        QPDFPageDocumentHelper hojas(parte);
        for (int i = desde; i < hasta; ++i)
            hojas.addPage(paginas[size_t(i)], false);
        QPDFObjectHandle info = m_origen->getTrailer().getKey("/Info");
        if (info.isIndirect())
            parte.getTrailer().replaceKey("/Info", parte.copyForeignObject(info));
        QPDFWriter writer(parte);
        writer.setOutputMemory();
        writer.setMinimumPDFVersion(m_origen->getPDFVersion());
        const QByteArray usuario = clave ? clave->trimmed().toUtf8() : QByteArray();
        // A fresh random owner password is made for each file and is never kept.
        const QByteArray dueno = QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
        if (clave)
            cifra(writer, usuario, dueno);
        writer.write();
        const std::shared_ptr<Buffer> escrito = writer.getBufferSharedPointer();
        // The bytes are copied out of qpdf's buffer, so they stay valid after the writer is gone.
        bytes = QByteArray(reinterpret_cast<const char *>(escrito->getBuffer()),
                           qsizetype(escrito->getSize()));
    } catch (const std::exception &e) {
        return Error{noEscrito, QString::fromLocal8Bit(e.what())};
    }
    if (const QString motivo = escribePrivado(path, bytes); !motivo.isEmpty())
        return Error{noEscrito, motivo};
    return {};
}

} // namespace Recibos
