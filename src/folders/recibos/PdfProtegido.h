#pragma once

#include "core/Result.h"

#include <QString>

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

// What the mail body adds when the receipt is protected: how to open it.
QString avisoProteccion(const Proteccion &p);

// Rewrites the PDF at path so that it opens only with the password; the file
// is replaced whole or left as it was, and the error says why.
Result<void> protegePdf(const QString &path, const QString &clave);

} // namespace Recibos
