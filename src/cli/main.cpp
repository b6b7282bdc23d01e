// quelvaro-cli: the folders' actions without a window, for scheduled jobs at
// each payroll close and for tests. Exit codes: 0 success, 1 failure, 2 bad usage.

#include "app/mdlConexion.h"
#include "cli/Csv.h"
#include "core/AppData.h"
#include "core/Messages.h"
#include "core/Paths.h"
#include "gateway/TAdoDataSource.h"
#include "gateway/TSQLQuery.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>

namespace {

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

const char *usageText()
{
    return "Uso: quelvaro-cli [opciones] ORDEN [argumentos]\n"
           "\n"
           "Opciones:\n"
           "  --dir CARPETA        carpeta de trabajo (config.ini, FReports, ...); por omision la actual\n"
           "  --traza-sql ARCHIVO  escribe cada instruccion enviada a la base de datos en ARCHIVO\n"
           "  --help               muestra esta ayuda\n"
           "\n"
           "Ordenes:\n"
           "  sql \"INSTRUCCION\"    ejecuta una instruccion y escribe las columnas y filas en CSV\n"
           "  demo --salida CARPETA  produce la salida de demostracion en CARPETA\n";
}

// Messages of the actions go to standard error: there is nobody to click.
class CliMessageSink : public MessageSink
{
public:
    void show(MsgKind, const QString &, const QString &text) override
    {
        err() << text << Qt::endl;
        ++shown;
    }
    bool ask(const QString &, const QString &text) override
    {
        err() << text << QStringLiteral(" [no]") << Qt::endl;
        return false;
    }
    int shown = 0;
};

struct Options
{
    QString dir;
    QString trace;
    QString verb;
    QStringList args;
};

int usage(const QString &problem)
{
    if (!problem.isEmpty())
        err() << problem << Qt::endl;
    err() << usageText();
    err().flush();
    return 2;
}

void connect(const Options &options)
{
    auto conexion = std::make_shared<mdlConexion>();
    conexion->cTraza = options.trace;
    appData().oConexion = conexion;
    mdlConexion::cargaConexion();
}

int runSql(const QString &statement)
{
    if (statement.trimmed().isEmpty())
        return usage(QStringLiteral("Falta la instruccion SQL."));
    auto query = std::make_unique<TSQLQuery>(appData().oAdo, statement);
    query->Create();
    if (query->failed())
        return 1;
    if (!query->hasResultSet())
        return 0;
    out() << Csv::line(query->FieldNames()) << '\n';
    for (const Row &row : query->allRows())
        out() << Csv::line(row) << '\n';
    out().flush();
    query->Close();
    return 0;
}

int runDemo(const QStringList &args)
{
    QString outDir;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--salida") && i + 1 < args.size())
            outDir = args[++i];
        else
            return usage(QStringLiteral("Argumento desconocido: ") + args[i]);
    }
    if (outDir.isEmpty())
        return usage(QStringLiteral("Falta --salida CARPETA."));
    QDir().mkpath(outDir);
    const struct
    {
        const char *file;
        const char *statement;
    } listings[] = {
        {"empresas.csv", "select empresa, nombre, rfc from dbo.empresas order by empresa"},
        {"anios-operacion.csv", "exec QuelvaroGetOperationYears "},
    };
    for (const auto &listing : listings) {
        TSQLQuery query(appData().oAdo, QString::fromUtf8(listing.statement));
        query.Create();
        if (query.failed())
            return 1;
        QFile file(QDir(outDir).filePath(QString::fromUtf8(listing.file)));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            err() << QStringLiteral("No se pudo escribir ") << file.fileName() << Qt::endl;
            return 1;
        }
        QTextStream stream(&file);
        stream << Csv::line(query.FieldNames()) << '\n';
        for (const Row &row : query.allRows())
            stream << Csv::line(row) << '\n';
        out() << file.fileName() << '\n';
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Quelvaro"));
    AppData::reset();

    CliMessageSink sink;
    setMessageSink(&sink);

    Options options;
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    int i = 0;
    for (; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            out() << usageText();
            return 0;
        }
        if (a == QLatin1String("--dir") || a == QLatin1String("--traza-sql")) {
            if (i + 1 >= arguments.size())
                return usage(QStringLiteral("Falta el valor de ") + a + QLatin1Char('.'));
            (a == QLatin1String("--dir") ? options.dir : options.trace) = arguments[++i];
            continue;
        }
        if (a.startsWith(QLatin1String("--")))
            return usage(QStringLiteral("Opcion desconocida: ") + a);
        break;
    }
    if (i >= arguments.size())
        return usage(QStringLiteral("Falta la orden."));
    options.verb = arguments[i];
    options.args = arguments.mid(i + 1);

    if (!options.trace.isEmpty())
        options.trace = QFileInfo(options.trace).absoluteFilePath();
    if (!options.dir.isEmpty()) {
        if (!QFileInfo(options.dir).isDir())
            return usage(QStringLiteral("No existe la carpeta de trabajo: ") + options.dir);
        Paths::setWorkDir(options.dir);
    }

    int rc = 2;
    if (options.verb == QLatin1String("sql")) {
        if (options.args.size() != 1)
            return usage(QStringLiteral("La orden sql lleva una sola instruccion entre comillas."));
        connect(options);
        if (!appData().oAdo->lConnected())
            return 1;
        rc = runSql(options.args.first());
    } else if (options.verb == QLatin1String("demo")) {
        connect(options);
        if (!appData().oAdo->lConnected())
            return 1;
        rc = runDemo(options.args);
    } else {
        return usage(QStringLiteral("Orden desconocida: ") + options.verb);
    }
    out().flush();
    err().flush();
    return rc;
}
