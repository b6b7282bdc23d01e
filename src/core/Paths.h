#pragma once

#include "core/Result.h"

#include <QDate>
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

// A file name that comes from the database (an invoice's name, an RFC, a code)
// as a path inside folder. Only its base name counts: whatever stands before
// the last / or \ is dropped, surrounding blanks go, and the characters other
// systems refuse in a name (: * ? " < > |) become '_'. What is then no usable
// name (empty, "." or "..", a control character, longer than 255 bytes) is
// refused with a message; nothing ever lands outside folder.
Result<QString> archivoEnCarpeta(const QString &folder, const QString &nombre);

// ---- The names of the files the program writes --------------------------------------
//
// One function per output, used both where the file is written and where it is
// read, attached, opened or deleted, so the two can never differ (not even in
// the letter case of the extension, which counts on this system). Values from
// the database that make up a name (an employee code, an RFC) are taken
// without surrounding blanks; one that holds a folder separator, or leaves no
// usable name, is refused with a message, as archivoEnCarpeta refuses.

// The PDF a report is exported to from a base name: the base name and ".PDF",
// in the working folder when the base name is relative.
QString pdfDeReporte(const QString &base);

// A payroll receipt exported for mailing: the base name handed to the report
// bridge ("ReciboZUNT_" and the employee code, in the working folder), and the
// PDF that the bridge writes from it, which the mail attaches.
Result<QString> baseReciboCorreo(const QString &codigo);
Result<QString> reciboCorreo(const QString &codigo);

// The folder of the invoice files (XMLtmp in the working folder) and an
// invoice's XML or PDF in it, under the name the database gives.
QString carpetaCfdi();
Result<QString> archivoCfdi(const QString &nombre);
// An invoice's PDF in that folder: the name the database gives with its
// extension, whatever it is, made ".pdf" (what opens it is chosen by it).
Result<QString> pdfCfdi(const QString &nombre);

// The SAT file of one company: its RFC, the day as ddmmyyyy and "_01.TXT", in
// the working folder (RFC CVB050314K2A on 26 October 2015: CVB050314K2A26102015_01.TXT).
Result<QString> archivoSat(const QString &rfc, const QDate &fecha);

} // namespace Paths
