#pragma once

#include <QByteArray>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The database script updater: runs every script of the working folder's
// ActualDB/ that the connected database has not seen, or whose content
// changed since it ran, and records what it ran in dbo.ActualizaDB.
//
// Scripts are "ActualizaQuelvaro*.Sql" (any letter case), taken in name order.
// A script is made of batches, each ended by a line that, trimmed and in upper
// case, begins with "GO"; what follows the last such line is not run.
class mdlActualiza
{
public:
    // What happened to one script. A script that cannot be read or is not
    // text is reported in a message instead, and neither run nor recorded.
    enum class Accion { Nuevo, Cambiado, Omitido };

    // The progress window's bar: its maximum and value are set at the start
    // of each script, then it advances one step per line.
    std::function<void(int maximum)> onInicio;
    std::function<void()> onPaso;
    // Called once per script listed, after it ran or was skipped.
    std::function<void(const QString &script, Accion accion)> onScript;

    static QString carpeta(); // the working folder's ActualDB/
    // The script files, in name order.
    static QList<QFileInfo> listaScripts();

    // Adler-32 with both sums starting at 0, read as a signed 32-bit number; a
    // final end-of-file mark (byte 26) is left out. "abc" gives 38404390.
    static qint64 checksum(const QByteArray &bytes);
    // Of a file; an unreadable or missing file counts as empty content (0).
    static qint64 checksumArchivo(const QString &path);

    // A script's bytes as text: with a byte-order mark, UTF-8 or UTF-16 (LE,
    // BE); without one, UTF-8 when they are valid UTF-8, else Windows-1252.
    // NUL bytes (UTF-16 without its mark, a binary file) make it no text.
    struct Texto
    {
        bool ok = false;
        QString texto;
        QString motivo; // why it is no text, in the user's words
    };
    static Texto texto(const QByteArray &content);

    // The batches of a script's text, each as it is sent: its lines trimmed,
    // each followed by CR LF; batches of nothing but blanks are not sent.
    // Content that is no text has none.
    static QStringList lotes(const QByteArray &content);
    // The same, each with the number (from 0) of the line that closes it.
    struct Lote
    {
        int linea;
        QString texto;
    };
    static QList<Lote> lotesPorLinea(const QByteArray &content, int *lineCount = nullptr);

    // Creates the version table when missing and runs what is new or changed.
    bool Actualiza_BasedeDatos();
    // Runs one script file batch by batch; false, after a message, when it
    // cannot be read or is no text (nothing of it runs then).
    bool EjecutaCGI(const QString &cFile);

    // The statements, as they are sent.
    static QString creaTabla();

private:
    static QList<Lote> lotesDeTexto(QString text, int *lineCount);
    // Runs the batches of a script's text, advancing the progress bar.
    void ejecutaTexto(const QString &texto);
};
