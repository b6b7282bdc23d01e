// xls and xlsx: the rows of one statement into a spreadsheet, through the same
// writers as the folders, for checking them on real data.
//   xls FILE --titulo T [--titulo2 T] [--detalle D] [--15x11] -- STATEMENT
//   xlsx FILE --titulo T [--titulo2 T] -- STATEMENT

#include "cli/Cli.h"
#include "cli/CliSesion.h"
#include "core/AppData.h"
#include "core/Messages.h"
#include "gateway/TSQLQuery.h"
#include "output/xls/ExportTable.h"
#include "output/xls/XlsxWorkbook.h"
#include "output/xls/mdlGeneraExcel.h"

#include <QFileInfo>

namespace {

struct ExportArgs
{
    QString file;
    QString titulo;
    QString titulo2;
    QString detalle;
    bool layout15x11 = false;
    QString statement;
};

// Reads the arguments; returns 0 when they are usable, else the exit code of
// the usage message already printed.
int readArgs(const QStringList &args, bool xls, ExportArgs &out)
{
    Cli::ArgReader reader(args);
    out.statement = reader.rest();
    const bool hasTitulo = args.contains(QStringLiteral("--titulo"));
    out.titulo = reader.option(QStringLiteral("--titulo"));
    out.titulo2 = reader.option(QStringLiteral("--titulo2"));
    if (xls) {
        out.detalle = reader.option(QStringLiteral("--detalle"));
        out.layout15x11 = reader.flag(QStringLiteral("--15x11"));
    }
    if (!reader.error().isEmpty())
        return Cli::usage(reader.error());
    QStringList rest = reader.leftovers();
    if (rest.isEmpty())
        return Cli::usage(QStringLiteral("Falta el nombre del archivo."));
    out.file = rest.takeFirst();
    if (out.file.startsWith(QLatin1String("--")))
        return Cli::usage(QStringLiteral("Argumento desconocido: ") + out.file);
    if (!rest.isEmpty())
        return Cli::usage(QStringLiteral("Argumento desconocido: ") + rest.first());
    if (!hasTitulo)
        return Cli::usage(QStringLiteral("Falta --titulo TITULO."));
    if (!out.detalle.isEmpty() && !out.layout15x11)
        return Cli::usage(QStringLiteral("--detalle solo se usa con --15x11."));
    if (out.statement.trimmed().isEmpty())
        return Cli::usage(QStringLiteral("Falta la instruccion despues de --."));
    return 0;
}

// Runs the statement; null when it failed or returned no result set (the
// reason has been printed).
std::unique_ptr<TSQLQuery> runStatement(const QString &statement)
{
    auto query = std::make_unique<TSQLQuery>(appData().oAdo, statement);
    query->Create();
    if (query->failed())
        return nullptr;
    if (!query->hasResultSet()) {
        Cli::err() << QStringLiteral("La instruccion no devolvio columnas.") << Qt::endl;
        return nullptr;
    }
    return query;
}

} // namespace

int verbXls(const QStringList &args)
{
    ExportArgs a;
    if (const int rc = readArgs(args, true, a))
        return rc;
    // Any statement: the administrator's tool.
    if (!CliSesion::inicia(false, CliSesion::instrucciones()))
        return CliSesion::codigoFallo();
    const std::unique_ptr<TSQLQuery> query = runStatement(a.statement);
    if (!query)
        return 1;
    if (!appData().oXLS)
        appData().oXLS = std::make_shared<mdlGeneraExcel>();
    const bool written =
        a.layout15x11
            ? appData().oXLS->GenFileXls15x11(a.file, a.titulo, a.titulo2, *query, a.detalle)
            : appData().oXLS->GenFileXls(a.file, a.titulo, a.titulo2, *query);
    query->Close();
    if (!written)
        return 1;
    Cli::out() << QFileInfo(a.file).absoluteFilePath() << '\n';
    return 0;
}

int verbXlsx(const QStringList &args)
{
    ExportArgs a;
    if (const int rc = readArgs(args, false, a))
        return rc;
    // Any statement: the administrator's tool.
    if (!CliSesion::inicia(false, CliSesion::instrucciones()))
        return CliSesion::codigoFallo();
    const std::unique_ptr<TSQLQuery> query = runStatement(a.statement);
    if (!query)
        return 1;
    const Result<void> written =
        XlsxWorkbook::write(a.file, a.titulo, a.titulo2, ExportTable::fromQuery(*query));
    query->Close();
    if (!written) {
        MsgAlert(QStringLiteral("ERROR! Excel worksheet not available. [") +
                 written.error().detail + QLatin1Char(']'));
        return 1;
    }
    MsgInfo(QStringLiteral("Se genero correctamente el archivo: ") + a.file,
            QStringLiteral("Atención!!!"));
    Cli::out() << QFileInfo(a.file).absoluteFilePath() << '\n';
    return 0;
}
