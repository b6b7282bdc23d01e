/*
 * Holds the main window's work that needs no widgets: reading the stored report header into the
 * session, clearing the receipt folder and the server-side company selection on close, rebuilding
 * the connection objects on a change of company, and locating the per-user settings and help
 * files. All of it reads or writes the one AppData returned by appData(). cierraSesion removes the
 * files and the selection before the connection is closed. Paths are built from Paths::workDir and
 * Paths::resolve, so the files follow the working folder.
 */
#include "app/Principal.h"

#include "app/mdlConexion.h"
#include "app/mdlEmpresa.h"
#include "app/mdlUsuario.h"
#include "core/AppData.h"
#include "core/IniFile.h"
#include "core/Messages.h"
#include "core/Paths.h"
#include "core/SessionFormat.h"
#include "gateway/mdlNomina.h"
#include "output/xls/mdlGeneraExcel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Principal {

void llenaEncabezado()
{
    AppData &session = appData();
    // The stored header is asked for the session's selection; without one there is
    // nothing to ask.
    if (!session.oNomina || !session.oLlaveTemporal)
        return;
    // Only the first row of the answer is used, and its first three columns are taken as name, RFC
    // and employer registration, in that order.
    const RowSet rows = session.oNomina->Obten_QuelvaroEncabezados(1);
    // An empty answer leaves the header values set during company selection as they were.
    if (rows.isEmpty())
        return;
    const Row &row = rows.first();
    session.oEncabezadoNombre = row.value(0).toString();
    session.oEncabezadoRFC = row.value(1).toString();
    session.oEncabezadoRP = row.value(2).toString();
}

void LiberaCarpetaTemporal()
{
    const QDir folder(Paths::resolve(QStringLiteral("XMLtmp")));
    if (!folder.exists())
        return;
    // PDF files go first, then XML; hidden files are included, and QDir::Files keeps subfolders
    // out of the list.
    for (const char *pattern : {"*.pdf", "*.xml"}) {
        const QStringList files =
            folder.entryList({QString::fromLatin1(pattern)}, QDir::Files | QDir::Hidden);
        for (const QString &file : files)
            QFile::remove(folder.filePath(file));
    }
}

void borraSeleccion()
{
    // The key drawn for this session, or nothing to delete.
    if (appData().oLlaveTemporal)
        mdlEmpresa().eliminaEmpresasSeleccionadas();
}

void cierraSesion()
{
    LiberaCarpetaTemporal();
    borraSeleccion();
    if (appData().oConexion)
        appData().oConexion->CierraConexion();
}

void reconecta()
{
    AppData &session = appData();
    session.oUsuario = std::make_shared<mdlUsuario>();
    // A trace asked for when the program started goes on through the reconnection.
    auto conexion = std::make_shared<mdlConexion>();
    // cTraza is copied from the old object before it is replaced; on the first call there is no
    // old object and the fresh one keeps its default.
    if (session.oConexion)
        conexion->cTraza = session.oConexion->cTraza;
    session.oConexion = conexion;
    mdlConexion::cargaConexion();
    session.oXLS = std::make_shared<mdlGeneraExcel>();
}

QString ultimaActualizacion()
{
    // The date of the program that is running, wherever it was started from.
    const QString path = QCoreApplication::applicationFilePath();
    const QFileInfo program(path);
    // An empty path or a file that no longer exists gives an empty string rather than a date.
    if (path.isEmpty() || !program.exists())
        return QString();
    return QStringLiteral("Ultima actualización: ") +
           SessionFormat::formatDate(program.lastModified().date());
}

QString usuarioSistema()
{
    QString user = qEnvironmentVariable("USER");
    // USER is tried first and USERNAME second; when neither is set the name is empty and
    // archivoUsuario points to UserData/.ini.
    if (user.isEmpty())
        user = qEnvironmentVariable("USERNAME");
    return user;
}

QString archivoUsuario()
{
    return QDir(Paths::workDir())
        .filePath(QStringLiteral("UserData/") + usuarioSistema() + QStringLiteral(".ini"));
}

QString archivoAyuda()
{
    return QDir(Paths::workDir())
        .filePath(QStringLiteral("help/") + applicationTitle() + QStringLiteral(".chm"));
}

Preferencias leePreferencias(const QString &impresoraActual)
{
    const IniFile ini(archivoUsuario());
    Preferencias p;
    p.coors = ini.GetEntry(QStringLiteral("Coors"), QStringLiteral("FrmCoors"), "");
    const QString automatic =
        ini.GetEntry(QStringLiteral("Coors"), QStringLiteral("AutoEscalado"), ".F.");
    // Flags are stored as ".T." or ".F." and compared without case; any other text, including the
    // ".F." default for a missing entry, reads as false.
    p.autoEscalado = automatic.compare(QLatin1String(".T."), Qt::CaseInsensitive) == 0;
    // A missing Escalado gives 100, the same as the struct's default.
    p.escalado = ini.GetEntry(QStringLiteral("Coors"), QStringLiteral("Escalado"), 100);
    // Without a stored printer, the caller's current printer is kept.
    p.impresora = ini.GetEntry(QStringLiteral("Printer"), QStringLiteral("Name"), impresoraActual);
    return p;
}

QString mensajeSinAyuda(const QString &path)
{
    // The path is made absolute and shown with the platform's separators, so the user sees where
    // the file was expected.
    return QStringLiteral("No se encontro el fichero de ayuda:\n\n") +
           QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

} // namespace Principal
