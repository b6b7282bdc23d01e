#pragma once

#include <QString>

// What the main window does without its window: the report header of the
// session, the clean-up when the session's window closes, the reconnection on
// a change of company, and the files it looks for.
namespace Principal {

// A stored report header overrides the session's header values (name, RFC,
// registration) for the reports, whether one or several companies were chosen.
void llenaEncabezado();

// Deletes the receipt files (PDF, then XML) of the working folder's XMLtmp/;
// subfolders and other files stay.
void LiberaCarpetaTemporal();

// Forgets the session's company selection on the server.
void borraSeleccion();

// When the main window closes: the receipt files, the selection, the connection.
void cierraSesion();

// Before company selection opens again: fresh account and connection objects,
// the settings loaded anew, a fresh exporter.
void reconecta();

// "Ultima actualización: " and the date of the running program's file in the
// session's date format, or nothing when that file cannot be found.
QString ultimaActualizacion();

// The user name the operating system gives this process.
QString usuarioSistema();
// The per-user settings file: UserData/<user>.ini in the working folder.
QString archivoUsuario();
// The help file: help/<application title>.chm in the working folder.
QString archivoAyuda();

// What the per-user settings file holds (the program never writes it).
struct Preferencias
{
    QString coors;             // [Coors] FrmCoors: the window's placement
    bool autoEscalado = false; // [Coors] AutoEscalado
    int escalado = 100;        // [Coors] Escalado, per cent
    QString impresora;         // [Printer] Name
};
Preferencias leePreferencias(const QString &impresoraActual);

// The text of the warning shown for a missing help file.
QString mensajeSinAyuda(const QString &path);

} // namespace Principal
