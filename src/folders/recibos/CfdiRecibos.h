#pragma once

#include "core/Result.h"
#include "folders/recibos/CorreoRecibos.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// A receipt's electronic invoice (CFDI), without widgets: its XML and PDF as
// the database holds them, written under XMLtmp/ with the base name the
// database gives (anything else is refused), shown, opened through the
// desktop, or mailed to the employee. The marks "xmlDescargado" and
// "descargado" are set only when the file was written and shown or opened.
namespace Recibos {

struct ArchivosCfdi
{
    QString xml;
    QString nombreXml;
    QByteArray pdf;
    QString nombrePdf;
};

QString mensajeSinCfdi(); // "No existe archivo CFDI para este registro."

// The invoice of row fila; the error says there is none, or why it could not
// be read.
Result<ArchivosCfdi> archivosCfdi(const Listado &l, int fila);

// Writes the content under XMLtmp/ as the name's base name, readable by the
// user alone; the path written, or why the name or the file was refused.
// Nothing half-written is left.
Result<QString> escribeCfdi(const QString &nombre, const QByteArray &contenido);
// escribeCfdi for the invoice's PDF: under the name's base name with ".pdf"
// for its extension, whatever the database gives (the desktop opens a file by
// its extension).
Result<QString> escribePdfCfdi(const QString &nombre, const QByteArray &contenido);

// The employer RFCs whose receipts have CFDI buttons: [CONFIG] RFCSCFDI of
// config.ini (comma-separated), or the demo companies' RFCs by default.
QStringList rfcsCfdi();
QStringList rfcsCfdiPorOmision();

// "Descarga XML": the XML text of row fila (written to XMLtmp/ too), and the
// mark "xmlDescargado" set. The error's message has been shown.
Result<QString> xmlCfdi(const Listado &l, int fila);

// "Descarga PDF": writes the PDF and opens it with the desktop's program; the
// mark "descargado" only then. True when opened.
bool abrePdfCfdi(const Listado &l, int fila);

// One of the invoice's two files.
enum class ParteCfdi { Xml, Pdf };

// Writes the XML or the PDF of row fila's invoice to destino, whole or not at
// all, and then sets its mark: "xmlDescargado" for the XML, "descargado" for
// the PDF (a file handed to the user where no desktop opens it). The path
// written, or the error; every message has been shown.
Result<QString> guardaCfdi(const Listado &l, int fila, ParteCfdi parte, const QString &destino);

// Mails the invoice files of row fila to the employee (subject "Recibo de
// Nomina", empty body); recorded in e as enviaRecibo does.
Envio enviaCfdi(const Listado &l, int fila, Entregas &e);

} // namespace Recibos
