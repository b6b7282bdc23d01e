#include "app/mdlActualiza.h"

#include "core/AppData.h"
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

// Script files are usually written on Windows in its code page; a file that
// is valid UTF-8 is read as such.
QString decode(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(bytes);
}

} // namespace

QString mdlActualiza::carpeta()
{
    return Paths::resolve(QStringLiteral("ActualDB"));
}

QList<QFileInfo> mdlActualiza::listaScripts()
{
    QDir dir(carpeta());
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

qint64 mdlActualiza::checksum(const QByteArray &bytes)
{
    constexpr quint32 kModulus = 65521;
    qsizetype size = bytes.size();
    if (size > 0 && bytes.at(size - 1) == char(26))
        --size;
    quint32 a = 0;
    quint32 b = 0;
    for (qsizetype i = 0; i < size; ++i) {
        a = (a + static_cast<quint8>(bytes.at(i))) % kModulus;
        b = (b + a) % kModulus;
    }
    return static_cast<qint32>((b << 16) | a);
}

qint64 mdlActualiza::checksumArchivo(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return checksum(file.readAll());
}

QList<mdlActualiza::Lote> mdlActualiza::lotesPorLinea(const QByteArray &content, int *lineCount)
{
    QString text = decode(content);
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
        const QString trimmed = lines.at(i).left(kLineLimit).trimmed();
        if (trimmed.toUpper().startsWith(QLatin1String("GO"))) {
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

bool mdlActualiza::EjecutaCGI(const QString &cFile)
{
    QFile file(cFile);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return true; // gone or unreadable: nothing of it can run
    int lineCount = 0;
    const QList<Lote> batches = lotesPorLinea(file.readAll(), &lineCount);
    if (onInicio)
        onInicio(lineCount);
    qsizetype next = 0;
    for (int line = 0; line < lineCount; ++line) {
        // A batch runs when its closing line is reached.
        while (next < batches.size() && batches.at(next).linea == line) {
            const QString &text = batches.at(next++).texto;
            if (appData().oAdo)
                appData().oAdo->Execute(BuiltStatement{text, text});
            else
                TAdoDataSource::showClosed(QStringLiteral("TAdoDataSource:Execute"));
        }
        if (onPaso)
            onPaso();
    }
    return true;
}

bool mdlActualiza::Actualiza_BasedeDatos()
{
    const QList<QFileInfo> scripts = listaScripts();
    Gateway::command(StatementBuilder(creaTabla()));
    for (const QFileInfo &info : scripts) {
        const QString name = info.fileName();
        const QString size = QString::number(info.size());
        const QDateTime written = info.lastModified();
        const QString date = written.date().toString(QStringLiteral("yyyyMMdd"));
        const QString time = written.time().toString(QStringLiteral("HH:mm:ss"));
        const qint64 sum = checksumArchivo(info.absoluteFilePath());

        const RowSet rows = Gateway::rowSet(
            StatementBuilder("select Script,Longitud,Fecha,Hora,CheckSum from dbo.ActualizaDB  "
                             "where script='{script}'")
                .arg("script", name));
        Accion accion = Accion::Omitido;
        if (rows.isEmpty()) {
            EjecutaCGI(info.absoluteFilePath());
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
            EjecutaCGI(info.absoluteFilePath());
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
        if (onScript)
            onScript(name, accion);
    }
    return true;
}
