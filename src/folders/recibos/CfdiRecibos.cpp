/*
 * Fetches the CFDI files (XML and PDF) of a payroll receipt row from the payroll gateway, writes
 * them into the CFDI folder, and then shows, opens, saves or mails them. Every path starts with
 * archivosCfdi, which looks up the selected row, and uses escribeCfdi or escribePdfCfdi to put the
 * content on disk. The viewing and saving paths then flag the row as downloaded through marca.
 * xmlCfdi, abrePdfCfdi and guardaCfdi report problems in message boxes. enviaCfdi shows none: it
 * records each failure in the Entregas it is given, so a batch of mailings can run unattended.
 */
#include "folders/recibos/CfdiRecibos.h"

#include "core/AppData.h"
#include "core/IniFile.h"
#include "core/Messages.h"
#include "core/Paths.h"
#include "core/Platform.h"
#include "core/SaveFile.h"
#include "folders/recibos/PdfProtegido.h"
#include "gateway/mdlNomina.h"
#include "output/mail/TEnviaMail.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace Recibos {
namespace {

const mdlNomina &nomina()
{
    // The global payroll gateway must already be set in appData before any function here runs.
    return *appData().oNomina;
}

QString texto(const Row &row, int col)
{
    return row.value(col).toString().trimmed();
}

// The row's company, code, payroll, period and the listing's year identify the receipt. A failed
// update shows a message and returns false, but callers ignore the result, so the file action
// still counts as done.
bool marca(const Listado &l, int fila, const QString &nombre)
{
    const Row &row = l.filas.at(fila);
    if (nomina().ModificaQuelvaroMarcasRecibos(row.value(ColEmpresa), row.value(ColCodigo),
                                               texto(row, ColNomina), row.value(ColPeriodo),
                                               l.filtro.ayo, nombre))
        return true;
    MsgInfo(mensajeErrorMarca());
    return false;
}

Envio noEnviado(Entregas &e, const Row &row, const QString &motivo)
{
    return anotaNoEnviado(e, row, motivo);
}

} // namespace

QString mensajeSinCfdi()
{
    return QStringLiteral("No existe archivo CFDI para este registro.");
}

// The row index is checked against the listing first. Only the first row the gateway returns is
// used; its columns 7 to 10 fill ArchivosCfdi in order, and column 9 is read as raw bytes. A
// gateway failure is passed on as its error, and no rows gives the no-CFDI message.
Result<ArchivosCfdi> archivosCfdi(const Listado &l, int fila)
{
    if (l.vacio() || fila < 0 || fila >= l.filas.size())
        return Error{QStringLiteral("No ha seleccionado un recibo a cargar."), QString()};
    const Row &row = l.filas.at(fila);
    const Gateway::Rows rows =
        nomina().obtenArchivosCFDI(row.value(ColEmpresa), row.value(ColCodigo),
                                   texto(row, ColNomina), row.value(ColPeriodo), l.filtro.ayo);
    if (rows.failed())
        return rows.error();
    if (rows.isEmpty())
        return Error{mensajeSinCfdi(), QString()};
    const Row &cfdi = rows.first();
    return ArchivosCfdi{cfdi.value(7).toString(), cfdi.value(8).toString(),
                        cfdi.value(9).toByteArray(), cfdi.value(10).toString()};
}

// Paths::archivoCfdi may refuse the name, and its error is returned unchanged. The folder is
// created on demand. escribePrivado returns an empty string on success and the reason for failure
// otherwise.
Result<QString> escribeCfdi(const QString &nombre, const QByteArray &contenido)
{
    const Result<QString> archivo = Paths::archivoCfdi(nombre);
    if (!archivo)
        return archivo;
    if (!QDir().mkpath(Paths::carpetaCfdi()))
        return Error{QStringLiteral("No se pudo crear la carpeta %1.").arg(Paths::carpetaCfdi()),
                     QString()};
    if (const QString motivo = escribePrivado(*archivo, contenido); !motivo.isEmpty())
        return Error{QStringLiteral("No se pudo escribir el archivo %1.").arg(*archivo), motivo};
    return archivo;
}

// Only the file name of the .pdf path is passed on, so escribeCfdi places it in the CFDI folder
// like the XML.
Result<QString> escribePdfCfdi(const QString &nombre, const QByteArray &contenido)
{
    const Result<QString> archivo = Paths::pdfCfdi(nombre);
    if (!archivo)
        return archivo;
    return escribeCfdi(QFileInfo(*archivo).fileName(), contenido);
}

QStringList rfcsCfdiPorOmision()
{
    return {QStringLiteral("CVB050314K22"), QStringLiteral("IMN980815QX4"),
            QStringLiteral("SHC120221AB4")};
}

// The CONFIG/RFCSCFDI entry is a comma-separated list, and each entry is trimmed and upper-cased.
// When the entry is absent or blank, the built-in list is returned instead.
QStringList rfcsCfdi()
{
    const IniFile ini(Paths::configIni());
    const QString valor = ini.GetEntry(QStringLiteral("CONFIG"), QStringLiteral("RFCSCFDI"), "");
    if (valor.trimmed().isEmpty())
        return rfcsCfdiPorOmision();
    QStringList rfcs;
    for (const QString &rfc : valor.split(QLatin1Char(','), Qt::SkipEmptyParts))
        rfcs << rfc.trimmed().toUpper();
    return rfcs;
}

// On success it returns the XML text itself, not the path of the written file, and flags the row
// as "xmlDescargado".
Result<QString> xmlCfdi(const Listado &l, int fila)
{
    const Result<ArchivosCfdi> cfdi = archivosCfdi(l, fila);
    if (!cfdi) {
        MsgInfo(cfdi.error().message);
        return cfdi.error();
    }
    const Result<QString> escrito = escribeCfdi(cfdi->nombreXml, cfdi->xml.toUtf8());
    if (!escrito) {
        MsgStop(escrito.error().message);
        return escrito.error();
    }
    marca(l, fila, QStringLiteral("xmlDescargado"));
    return cfdi->xml;
}

bool abrePdfCfdi(const Listado &l, int fila)
{
    const Result<ArchivosCfdi> cfdi = archivosCfdi(l, fila);
    if (!cfdi) {
        MsgInfo(cfdi.error().message);
        return false;
    }
    // A row can have an XML without a PDF, and an empty PDF is reported as having no CFDI file at
    // all.
    if (cfdi->pdf.isEmpty()) {
        MsgInfo(mensajeSinCfdi());
        return false;
    }
    // Opened by the program of its extension: whatever the database calls it,
    // it is written and opened as a PDF.
    const Result<QString> escrito = escribePdfCfdi(cfdi->nombrePdf, cfdi->pdf);
    if (!escrito) {
        MsgStop(escrito.error().message);
        return false;
    }
    if (!Platform::openFile(*escrito)) {
        MsgStop(QStringLiteral("No se pudo abrir el archivo %1.").arg(*escrito));
        return false;
    }
    marca(l, fila, QStringLiteral("descargado"));
    return true;
}

Result<QString> guardaCfdi(const Listado &l, int fila, ParteCfdi parte, const QString &destino)
{
    const Result<ArchivosCfdi> cfdi = archivosCfdi(l, fila);
    if (!cfdi) {
        MsgInfo(cfdi.error().message);
        return cfdi.error();
    }
    const QByteArray contenido = parte == ParteCfdi::Xml ? cfdi->xml.toUtf8() : cfdi->pdf;
    if (contenido.isEmpty()) {
        MsgInfo(mensajeSinCfdi());
        return Error{mensajeSinCfdi(), QString()};
    }
    // A short write counts as a failure as well as a failed open or commit, and the message
    // includes the file's error string. The row is flagged according to the part saved.
    QSaveFile file(destino);
    if (!file.open(QIODevice::WriteOnly) || file.write(contenido) != contenido.size() ||
        !commitWhole(file)) {
        const Error error{QStringLiteral("No se pudo escribir el archivo %1.").arg(destino),
                          file.errorString()};
        MsgStop(error.message);
        return error;
    }
    marca(l, fila,
          parte == ParteCfdi::Xml ? QStringLiteral("xmlDescargado") : QStringLiteral("descargado"));
    return destino;
}

// The e-mail column counts as missing when it is empty or holds the literal "NIL". Each failure
// goes through anotaNoEnviado; only a mail that was actually sent appends a confirmation line to
// e.enviados.
Envio enviaCfdi(const Listado &l, int fila, Entregas &e)
{
    if (fila < 0 || fila >= l.filas.size())
        return {false, QStringLiteral("No ha seleccionado un recibo a cargar.")};
    const Row &row = l.filas.at(fila);
    const QString mail = texto(row, ColMail);
    if (mail.isEmpty() || mail == QLatin1String("NIL"))
        return noEnviado(e, row,
                         QStringLiteral("El trabajador no tiene un correo electronico registrado"));
    const Result<ArchivosCfdi> cfdi = archivosCfdi(l, fila);
    if (!cfdi)
        return noEnviado(e, row, cfdi.error().message);
    const Result<QString> xml = escribeCfdi(cfdi->nombreXml, cfdi->xml.toUtf8());
    if (!xml)
        return noEnviado(e, row, xml.error().message);
    // Both files are only for the message: gone once it has been handed over.
    const auto borra = [&xml](const Result<QString> &pdf) {
        QFile::remove(*xml);
        if (pdf)
            QFile::remove(*pdf);
    };
    const Result<QString> pdf = escribePdfCfdi(cfdi->nombrePdf, cfdi->pdf);
    if (!pdf) {
        borra(pdf);
        return noEnviado(e, row, pdf.error().message);
    }
    TEnviaMail sender;
    // The mail configuration is loaded and checked again on each call. A configuration that could
    // not be read gets a different message from one that is missing.
    if (!sender.CargaConfiguracionMail() || !sender.ValidaDatosServidor()) {
        borra(pdf);
        return noEnviado(e, row,
                         sender.lecturaFallida() ? TEnviaMail::mensajeLecturaFallida()
                                                 : mensajeSinConfiguracion());
    }
    sender.titulo = QStringLiteral("Recibo de Nomina");
    sender.correoDeEmpleado = mail;
    sender.AddAttach(*pdf);
    sender.AddAttach(*xml);
    const bool enviado = sender.EnviaMail();
    // The temporary files are removed whether sending succeeded or not, before the result is
    // checked.
    borra(pdf);
    if (!enviado)
        return noEnviado(e, row, sender.ultimoError());
    e.enviados.append(lineaConfirmado(texto(row, ColCodigo), row.value(ColNombre).toString(),
                                      row.value(ColMail).toString()));
    return {true, QString()};
}

} // namespace Recibos
