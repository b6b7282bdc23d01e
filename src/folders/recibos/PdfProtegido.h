#pragma once

#include "core/Result.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

class QPDF;

// Password-protected receipt PDFs, through Debian's qpdf library (AES-256).
namespace Recibos {

// The settings of config.ini: [CONFIG] RECIBOPROTEGIDO=.T. protects every
// receipt written for mailing (off by default); [CONFIG] RECIBOCLAVE names
// the column of the receipt's data whose value opens it: rfc (the default:
// the employee's RFC), curp, afiliacion (social security number) or codigo.
struct Proteccion
{
    bool activa = false;
    QString columna = QStringLiteral("rfc");
};
Proteccion proteccionRecibos();

// RECIBOCLAVE names a column the receipt's data has not: no receipt can be
// protected, and none goes out open.
QString mensajeSinColumnaClave(const Proteccion &p);

// What the mail body adds when the receipt is protected: how to open it.
QString avisoProteccion(const Proteccion &p);

// Writes bytes to path through a temporary file beside it, renamed into
// place: whole or not at all, and readable by the user alone (0600) from the
// moment it exists, as it holds someone's pay. Empty when written, otherwise why not.
QString escribePrivado(const QString &path, const QByteArray &bytes);

// A PDF of several receipts drawn in one go, cut into one file per receipt:
// each file holds its own pages with the fonts and pictures they use, and,
// given a password, opens only with it (AES-256; the owner's password is a
// random one, so nobody can lift the protection).
class PdfPorPartes
{
public:
    explicit PdfPorPartes(QByteArray pdf);
    ~PdfPorPartes();
    PdfPorPartes(const PdfPorPartes &) = delete;
    PdfPorPartes &operator=(const PdfPorPartes &) = delete;

    // Pages desde to hasta - 1 (from 0; a negative hasta: to the last page) written to path, which
    // appears whole or not at all; with a password (never an empty one) the file opens only with
    // it.
    Result<void> escribe(int desde, int hasta, const QString &path,
                         const std::optional<QString> &clave = std::nullopt);

private:
    QByteArray m_pdf; // qpdf reads from it for as long as it lives
    std::unique_ptr<QPDF> m_origen;
    QString m_error;
};

} // namespace Recibos
