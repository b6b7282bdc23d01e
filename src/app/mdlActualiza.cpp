/*
 * Finds the update scripts in the working folder's ActualDB, decodes each script's bytes into
 * text, splits that text into batches ended by GO lines, and sends each batch over the session
 * connection. Actualiza_BasedeDatos ties these steps together. It reads a script once,
 * fingerprints those bytes with checksum, and compares the result with the row recorded in
 * dbo.ActualizaDB. Only then does it run and record the script. Progress and outcome leave through
 * the onInicio, onPaso and onScript callbacks, while read and decoding failures are shown with
 * MsgStop.
 */
#include "app/mdlActualiza.h"

#include "core/AppData.h"
#include "core/Messages.h"
#include "core/Paths.h"
#include "gateway/Gateway.h"
#include "gateway/TAdoDataSource.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QStringDecoder>

#include <algorithm>

namespace {

// Only the first 1000 characters of a line count.
constexpr qsizetype kLineLimit = 1000;

// Windows-1252 where it differs from Latin-1: 0x80 to 0x9F. The five codes it
// leaves undefined keep their control characters, as Windows reads them.
constexpr char16_t kWindows1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Maps each byte to exactly one character. Bytes 0x80 to 0x9F go through the table and every other
// byte keeps its own code point, so the output is as long as the input and this step cannot fail.
QString fromWindows1252(const QByteArray &bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char c : bytes) {
        const quint8 byte = static_cast<quint8>(c);
        *out++ = QChar(byte >= 0x80 && byte < 0xA0 ? kWindows1252[byte - 0x80] : char16_t(byte));
    }
    return text;
}

// Decodes the whole of bytes strictly; false on any malformed sequence.
bool decodeStrict(QStringConverter::Encoding encoding, const QByteArray &bytes, QString *text)
{
    // The caller has taken the byte-order mark off: a second one is a character.
    QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless |
                                         QStringDecoder::Flag::ConvertInitialBom);
    *text = decoder.decode(bytes);
    // The UTF-16 decoder lets a lone surrogate through.
    return !decoder.hasError() && text->isValidUtf16();
}

// Builds a failed Texto that carries the reason shown to the user; its text stays empty.
mdlActualiza::Texto noText(const QString &motivo)
{
    return mdlActualiza::Texto{false, QString(), motivo};
}

} // namespace

QString mdlActualiza::carpeta()
{
    return Paths::resolve(QStringLiteral("ActualDB"));
}

QList<QFileInfo> mdlActualiza::listaScripts()
{
    QDir dir(carpeta());
    // A missing folder is not an error: there is simply nothing to run.
    if (!dir.exists())
        return {};
    // Name filters match without regard to case unless told otherwise.
    dir.setNameFilters({QStringLiteral("ActualizaQuelvaro*.Sql")});
    dir.setFilter(QDir::Files);
    QList<QFileInfo> files = dir.entryInfoList();
    // The order NTFS lists them in, whatever the file system here.
    QCollator collator(QLocale::c());
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(files.begin(), files.end(),
                     [&collator](const QFileInfo &a, const QFileInfo &b) {
                         return collator.compare(a.fileName(), b.fileName()) < 0;
                     });
    return files;
}

// Runs the two Adler-32 sums over the bytes. For example, the single byte "A" (65) gives a = 65
// and b = 65, so the result is 65 * 65536 + 65 = 4259905.
qint64 mdlActualiza::checksum(const QByteArray &bytes)
{
    constexpr quint32 kModulus = 65521;
    qsizetype size = bytes.size();
    // Only one trailing byte 26 is dropped; a byte 26 anywhere else is summed like any other byte.
    if (size > 0 && bytes.at(size - 1) == char(26))
        --size;
    quint32 a = 0;
    quint32 b = 0;
    for (qsizetype i = 0; i < size; ++i) {
        a = (a + static_cast<quint8>(bytes.at(i))) % kModulus;
        b = (b + a) % kModulus;
    }
    // b stays below 65521, so when b is 32768 or more the top bit is set. The qint32 cast then
    // makes the result negative before it widens to qint64.
    return static_cast<qint32>((b << 16) | a);
}

qint64 mdlActualiza::checksumArchivo(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return checksum(file.readAll());
}

// The checks run in this order: UTF-8 mark, UTF-16 mark (either byte order), any NUL byte, then
// strict UTF-8. Only the last step falls back to Windows-1252 instead of failing, so any content
// without a mark and without NUL bytes is accepted.
mdlActualiza::Texto mdlActualiza::texto(const QByteArray &content)
{
    QByteArray bytes = content;
    // A final end-of-file mark is no part of the text (nor of the checksum).
    if (bytes.endsWith(char(26)))
        bytes.chop(1);
    QString text;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        if (!decodeStrict(QStringConverter::Utf8, bytes.mid(3), &text))
            return noText(QStringLiteral("tiene la marca de UTF-8, pero su contenido no es UTF-8 "
                                         "válido"));
    } else if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        const bool little = bytes.startsWith("\xFF\xFE");
        // An odd byte count cannot be made of whole UTF-16 units. The two mark bytes are counted
        // in the total, but they do not change whether it is even.
        if (bytes.size() % 2 != 0 ||
            !decodeStrict(little ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
                          bytes.mid(2), &text))
            return noText(QStringLiteral("tiene la marca de UTF-16, pero su contenido no es "
                                         "UTF-16 válido"));
        // Decoded NULs are rejected here, just as the path without a mark rejects NUL bytes.
        if (text.contains(QChar(0)))
            return noText(QStringLiteral("contiene caracteres nulos"));
    } else if (bytes.contains('\0')) {
        return noText(QStringLiteral("contiene bytes nulos (¿está guardado en UTF-16 sin marca "
                                     "de orden de bytes?)"));
    } else if (!decodeStrict(QStringConverter::Utf8, bytes, &text)) {
        // Scripts are usually written on Windows in its code page.
        text = fromWindows1252(bytes);
    }
    return Texto{true, text, QString()};
}

// Content that is not text decodes to an empty string, which yields no batches and a line count of
// 0.
QList<mdlActualiza::Lote> mdlActualiza::lotesPorLinea(const QByteArray &content, int *lineCount)
{
    return lotesDeTexto(texto(content).texto, lineCount);
}

// Worked through on "A\r\nGO\r\nB\r\n": the lines are A, GO and B, because the empty piece after
// the last break is dropped. So lineCount is 3, the batch "A\r\n" is returned as Lote{1, ...}, and
// B, with no GO after it, is never returned.
QList<mdlActualiza::Lote> mdlActualiza::lotesDeTexto(QString text, int *lineCount)
{
    // Lines end in CR LF; a lone LF (or CR) ends one too.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the line break that ends the file starts no line
    if (lineCount)
        *lineCount = static_cast<int>(lines.size());

    QList<Lote> batches;
    QString batch;
    for (int i = 0; i < lines.size(); ++i) {
        // Each line is cut to its first kLineLimit characters before trimming. Anything past that
        // point is lost from the batch and is also ignored by the GO test.
        const QString trimmed = lines.at(i).left(kLineLimit).trimmed();
        if (trimmed.toUpper().startsWith(QLatin1String("GO"))) {
            // A GO preceded only by blank lines still resets the batch but adds no Lote, so the
            // recorded line numbers can have gaps.
            if (!batch.trimmed().isEmpty())
                batches.append(Lote{i, batch});
            batch.clear();
        } else {
            batch += trimmed + QStringLiteral("\r\n");
        }
    }
    return batches;
}

QStringList mdlActualiza::lotes(const QByteArray &content)
{
    QStringList texts;
    for (const Lote &lote : lotesPorLinea(content))
        texts.append(lote.texto);
    return texts;
}

QString mdlActualiza::creaTabla()
{
    return QStringLiteral(
        "if not exists (select * from dbo.sysobjects  where id = object_id(N'ActualizaDB') and "
        "OBJECTPROPERTY(id, N'IsUserTable') = 1) CREATE TABLE dbo.ActualizaDB (Script   "
        "VARCHAR(100), Fecha    DATETIME, Hora     VARCHAR(20), Longitud NUMERIC(10,0), CheckSum "
        "NUMERIC(15,0) ) ON [Primary]");
}

namespace {

// A script's bytes; false, after saying so, when the file cannot be read.
bool leeBytes(const QFileInfo &info, QByteArray *bytes)
{
    // A file that opens but then reports a read error is handled like one that cannot be opened;
    // both show the same message with the file's error text.
    QFile file(info.absoluteFilePath());
    if (file.open(QIODevice::ReadOnly)) {
        *bytes = file.readAll();
        if (file.error() == QFileDevice::NoError)
            return true;
    }
    MsgStop(QStringLiteral("No se pudo leer el script %1 (%2). No se ejecutó ni se registró.")
                .arg(info.fileName(), file.errorString()));
    return false;
}

// A script's text; false, after saying so, when it is no text.
bool leeTexto(const QFileInfo &info, const QByteArray &bytes, QString *text)
{
    const mdlActualiza::Texto read = mdlActualiza::texto(bytes);
    if (!read.ok) {
        MsgStop(QStringLiteral("El script %1 no es un archivo de texto: %2. No se ejecutó ni se "
                               "registró; guárdelo como texto (UTF-8 o Windows-1252) y se "
                               "ejecutará la próxima vez.")
                    .arg(info.fileName(), read.motivo));
        return false;
    }
    *text = read.texto;
    return true;
}

} // namespace

// onInicio receives the script's line count and onPaso fires once per line, so a bar sized by the
// first call reaches its end with the last. Each batch is sent while its GO line is being passed.
void mdlActualiza::ejecutaTexto(const QString &texto)
{
    int lineCount = 0;
    const QList<Lote> batches = lotesDeTexto(texto, &lineCount);
    if (onInicio)
        onInicio(lineCount);
    qsizetype next = 0;
    for (int line = 0; line < lineCount; ++line) {
        // A batch runs when its closing line is reached.
        while (next < batches.size() && batches.at(next).linea == line) {
            const QString &text = batches.at(next++).texto;
            // Without an open data source the batch is not sent and showClosed reports it instead.
            // The loop still steps through every remaining line.
            if (appData().oAdo)
                appData().oAdo->Execute(BuiltStatement{text, text});
            else
                TAdoDataSource::showClosed(QStringLiteral("TAdoDataSource:Execute"));
        }
        if (onPaso)
            onPaso();
    }
}

bool mdlActualiza::EjecutaCGI(const QString &cFile)
{
    const QFileInfo info(cFile);
    QByteArray bytes;
    QString text;
    if (!leeBytes(info, &bytes) || !leeTexto(info, bytes, &text))
        return false;
    ejecutaTexto(text);
    return true;
}

bool mdlActualiza::Actualiza_BasedeDatos()
{
    const QList<QFileInfo> scripts = listaScripts();
    Gateway::command(StatementBuilder(creaTabla()));
    for (const QFileInfo &info : scripts) {
        const QString name = info.fileName();
        // What is compared is what runs: the file is read once.
        QByteArray bytes;
        if (!leeBytes(info, &bytes))
            continue; // neither run nor recorded: it is tried again next time
        // Longitud is the raw byte count, including any trailing byte 26 that checksum leaves out.
        const QString size = QString::number(bytes.size());
        const QDateTime written = info.lastModified();
        const QString date = written.date().toString(QStringLiteral("yyyyMMdd"));
        const QString time = written.time().toString(QStringLiteral("HH:mm:ss"));
        const qint64 sum = checksum(bytes);

        // Only the CheckSum column (index 4) decides whether a recorded script runs again; length,
        // date and time are stored but never compared.
        const RowSet rows = Gateway::rowSet(
            StatementBuilder("select Script,Longitud,Fecha,Hora,CheckSum from dbo.ActualizaDB  "
                             "where script='{script}'")
                .arg("script", name));
        Accion accion = Accion::Omitido;
        QString text;
        if (rows.isEmpty()) {
            // A script that is not text is reported and skipped without being recorded and without
            // an onScript call, so it is tried again on the next run.
            if (!leeTexto(info, bytes, &text))
                continue;
            ejecutaTexto(text);
            Gateway::command(
                StatementBuilder("insert into dbo.ActualizaDB (Script,Longitud,Fecha,Hora,CheckSum)"
                                 "Values('{script}','{longitud}','{fecha}','{hora}','{checksum}')")
                    .arg("script", name)
                    .arg("longitud", size)
                    .arg("fecha", date)
                    .arg("hora", time)
                    .arg("checksum", QString::number(sum)));
            accion = Accion::Nuevo;
        } else if (rows.first().value(4).toLongLong() != sum) {
            if (!leeTexto(info, bytes, &text))
                continue;
            ejecutaTexto(text);
            Gateway::command(StatementBuilder("update dbo.ActualizaDB set Longitud='{longitud}',"
                                              "Fecha='{fecha}',Hora='{hora}',CheckSum='{checksum}' "
                                              "where Script = '{script}'")
                                 .arg("longitud", size)
                                 .arg("fecha", date)
                                 .arg("hora", time)
                                 .arg("checksum", QString::number(sum))
                                 .arg("script", name));
            accion = Accion::Cambiado;
        }
        // Reached for scripts that were new, changed, or matched their recorded checksum
        // (Omitido). Read and decoding failures have already continued to the next script.
        if (onScript)
            onScript(name, accion);
    }
    // Always returns true; failures for individual scripts reach the user only through messages.
    return true;
}
