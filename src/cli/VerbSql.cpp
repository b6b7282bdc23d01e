// sql "STATEMENT": runs one statement on the configured connection and prints
// the columns and rows as CSV. The statement is the user's own: running it is
// the job, so it needs a user with the administration permission.

#include "cli/Cli.h"
#include "core/SaveFile.h"
#include "cli/CliSesion.h"
#include "cli/Csv.h"
#include "core/AppData.h"
#include "gateway/TSQLQuery.h"

#include <QDir>
#include <QSaveFile>

int verbSql(const QStringList &args)
{
    if (args.size() != 1 || args.first().trimmed().isEmpty())
        return Cli::usage(QStringLiteral("La orden sql lleva una sola instruccion entre comillas."));
    if (!CliSesion::inicia(false, CliSesion::instrucciones()))
        return CliSesion::codigoFallo();
    TSQLQuery query(appData().oAdo, args.first());
    query.Create();
    if (query.failed())
        return 1;
    if (!query.hasResultSet())
        return 0;
    Cli::out() << Csv::line(query.FieldNames()) << '\n';
    for (const Row &row : query.allRows())
        Cli::out() << Csv::line(row) << '\n';
    query.Close();
    return 0;
}

// demo --salida DIR: what the program can show without a window, written to DIR.
int verbDemo(const QStringList &args)
{
    Cli::ArgReader reader(args);
    const QString outDir = reader.option(QStringLiteral("--salida"));
    if (!reader.error().isEmpty())
        return Cli::usage(reader.error());
    if (!reader.leftovers().isEmpty())
        return Cli::usage(QStringLiteral("Argumento desconocido: ") + reader.leftovers().first());
    if (outDir.isEmpty())
        return Cli::usage(QStringLiteral("Falta --salida CARPETA."));
    if (!Cli::connect())
        return 1;
    if (!QDir().mkpath(outDir)) {
        Cli::err() << QStringLiteral("No se pudo crear la carpeta ") << outDir << Qt::endl;
        return 1;
    }
    const struct
    {
        const char *file;
        const char *statement;
    } listings[] = {
        {"empresas.csv", "select empresa, nombre_empresa, rfc_empresa, registro_patronal from dbo.empresas order by empresa"},
        {"anios-operacion.csv", "exec QuelvaroGetOperationYears "},
    };
    for (const auto &listing : listings) {
        TSQLQuery query(appData().oAdo, QString::fromUtf8(listing.statement));
        query.Create();
        if (query.failed())
            return 1;
        // Written aside and renamed into place: a full disk leaves no half listing.
        QSaveFile file(QDir(outDir).absoluteFilePath(QString::fromUtf8(listing.file)));
        QString why;
        if (file.open(QIODevice::WriteOnly)) {
            QTextStream stream(&file);
            stream << Csv::line(query.FieldNames()) << '\n';
            for (const Row &row : query.allRows())
                stream << Csv::line(row) << '\n';
            stream.flush();
            if (stream.status() != QTextStream::Ok) {
                // A write cut short tells no reason; trying the rest once more does.
                file.flush();
                why = file.errorString();
                file.cancelWriting();
            }
        }
        if (!commitWhole(file)) {
            Cli::err() << QStringLiteral("No se pudo escribir ") << file.fileName()
                       << QStringLiteral(": ") << (why.isEmpty() ? file.errorString() : why)
                       << Qt::endl;
            return 1;
        }
        Cli::out() << file.fileName() << '\n';
    }
    return 0;
}
