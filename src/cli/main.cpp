// quelvaro-cli: the folders' actions without a window, for scheduled jobs at
// each payroll close and for tests.

#include "app/mdlConexion.h"
#include "cli/Cli.h"
#include "cli/CliSesion.h"
#include "core/AppData.h"
#include "core/IniFile.h"
#include "core/Messages.h"
#include "core/Paths.h"
#include "core/Platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <optional>

#include <unistd.h>

namespace {

// Messages of the actions go to standard error: there is nobody to click.
class CliMessageSink : public MessageSink
{
public:
    void show(MsgKind, const QString &, const QString &text) override
    {
        Cli::err() << lineFeeds(text) << Qt::endl;
    }
    bool ask(const QString &, const QString &text) override
    {
        Cli::err() << lineFeeds(text) << QStringLiteral(" [no]") << Qt::endl;
        return false;
    }

private:
    // Message boxes break lines with bare carriage returns; a terminal would
    // print such lines over one another.
    static QString lineFeeds(QString text)
    {
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        return text;
    }
};

// The exit status once standard output is flushed: what was printed must have
// reached it whole, or the run failed.
// Installed (the program's files in share/quelvaro beside its bin/) and run
// outside a working folder: the user's own folder, the one the installed
// program makes on its first start, made the same way when it is not there
// yet. Empty when this is no installation (a build tree) or the folder cannot
// be made.
QString carpetaDelUsuario()
{
    const QDir share(QDir(QCoreApplication::applicationDirPath())
                         .absoluteFilePath(QStringLiteral("../share/quelvaro")));
    if (!QFileInfo(share.filePath(QStringLiteral("config.ini"))).isFile())
        return QString();
    QString dir = qEnvironmentVariable("QUELVARO_DIR");
    if (dir.isEmpty()) {
        const QString data = qEnvironmentVariable("XDG_DATA_HOME");
        dir = (data.isEmpty() ? QDir::home().filePath(QStringLiteral(".local/share")) : data) +
              QStringLiteral("/quelvaro");
    }
    const QDir carpeta(dir);
    for (const char *sub : {"UserData", "XMLtmp", "help"}) {
        if (!carpeta.mkpath(QLatin1String(sub)))
            return QString();
    }
    for (const char *file : {"config.ini", "FormatoMail.txt"}) {
        const QString target = carpeta.filePath(QLatin1String(file));
        if (!QFileInfo::exists(target))
            QFile::copy(share.filePath(QLatin1String(file)), target);
    }
    for (const char *sub : {"FReports", "ActualDB"}) {
        const QString target = carpeta.filePath(QLatin1String(sub));
        if (!QFileInfo(target).exists() && !QFileInfo(target).isSymLink())
            QFile::link(share.filePath(QLatin1String(sub)), target);
    }
    return QFileInfo::exists(carpeta.filePath(QStringLiteral("config.ini")))
               ? carpeta.absolutePath()
               : QString();
}

int finish(int rc)
{
    const QString problem = Cli::flushOut();
    if (!problem.isEmpty()) {
        Cli::err() << problem << Qt::endl;
        if (rc == 0)
            rc = 1;
    }
    Cli::err().flush();
    return rc;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Headless machines often have no runtime folder; give Qt a private one
    // rather than a warning on standard error with every run.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QByteArray runtime =
            QDir::tempPath().toUtf8() + "/quelvaro-runtime-" + QByteArray::number(getuid());
        QDir().mkpath(QString::fromUtf8(runtime));
        QFile::setPermissions(QString::fromUtf8(runtime), QFileDevice::ReadOwner |
                                                              QFileDevice::WriteOwner |
                                                              QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtime);
    }
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Quelvaro"));
    AppData::reset();
    registraVerbosDeCarpetas();

    CliMessageSink sink;
    setMessageSink(&sink);

    QString dir;
    QString trace;
    QString usuario;
    QString empresas;
    bool hayUsuario = false;
    bool hayEmpresas = false;
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    int i = 0;
    for (; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            Cli::out() << Cli::usageText();
            return finish(0);
        }
        if (a == QLatin1String("--dir") || a == QLatin1String("--traza-sql")) {
            if (i + 1 >= arguments.size())
                return Cli::usage(QStringLiteral("Falta el valor de ") + a + QLatin1Char('.'));
            (a == QLatin1String("--dir") ? dir : trace) = arguments[++i];
            continue;
        }
        // "Today" for the whole run: the defaults a verb takes from today and the
        // dates it writes into file names and lines, for a close run after its day.
        if (a == QLatin1String("--hoy")) {
            if (i + 1 >= arguments.size())
                return Cli::usage(QStringLiteral("Falta el valor de --hoy."));
            const std::optional<QDate> leida = Cli::fecha(QStringLiteral("--hoy"), arguments[++i]);
            if (!leida)
                return 2;
            const QDate hoy = *leida;
            Platform::setClock([hoy] { return QDateTime(hoy, QTime::currentTime()); });
            continue;
        }
        // The session: a user (his password comes from QUELVARO_PASSWORD) and companies.
        if (a == QLatin1String("--usuario") || a == QLatin1String("--empresas")) {
            if (i + 1 >= arguments.size())
                return Cli::usage(QStringLiteral("Falta el valor de ") + a + QLatin1Char('.'));
            const bool user = a == QLatin1String("--usuario");
            (user ? usuario : empresas) = arguments[++i];
            (user ? hayUsuario : hayEmpresas) = true;
            continue;
        }
        if (a.startsWith(QLatin1String("--")))
            return Cli::usage(QStringLiteral("Opcion desconocida: ") + a);
        break;
    }
    if (i >= arguments.size())
        return Cli::usage(QStringLiteral("Falta la orden."));
    if (hayEmpresas && !hayUsuario)
        return Cli::usage(QStringLiteral("--empresas necesita --usuario."));
    CliSesion::setOpciones(usuario, hayUsuario, empresas, hayEmpresas);
    const QString verbName = arguments[i];
    const QStringList verbArgs = arguments.mid(i + 1);

    std::optional<Cli::Verb> verb;
    for (const Cli::Verb &known : Cli::verbs()) {
        if (verbName == QLatin1String(known.name))
            verb = known;
    }
    if (!verb)
        return Cli::usage(QStringLiteral("Orden desconocida: ") + verbName);

    // Relative to the folder the command was given in, before --dir moves there.
    QString tracePath = trace.isEmpty() ? QString() : QFileInfo(trace).absoluteFilePath();
    if (dir.isEmpty() && !QFileInfo::exists(Paths::configIni()))
        dir = carpetaDelUsuario();
    if (!dir.isEmpty()) {
        if (!QFileInfo(dir).isDir())
            return Cli::usage(QStringLiteral("No existe la carpeta de trabajo: ") + dir);
        Paths::setWorkDir(dir);
    }
    // A trace asked for in config.ini is held to the same rule as --traza-sql
    // (which wins over it): a scheduled run must not go on without it.
    if (tracePath.isEmpty()) {
        const QString configured =
            IniFile(Paths::configIni())
                .GetEntry(QStringLiteral("CONFIG"), QStringLiteral("TRAZASQL"), QString());
        if (!configured.isEmpty()) {
            tracePath = QFileInfo(Paths::resolve(configured)).absoluteFilePath();
            trace = configured + QStringLiteral(" (TRAZASQL= de config.ini)");
        }
    }
    if (!tracePath.isEmpty()) {
        // The connection would go on without a trace it cannot write: find out now.
        QFile traceFile(tracePath);
        if (!traceFile.open(QIODevice::Append)) {
            Cli::err() << QStringLiteral("No se pudo escribir la traza ") << trace
                       << QStringLiteral(": ") << traceFile.errorString() << Qt::endl;
            return 1;
        }
        appData().oConexion = std::make_shared<mdlConexion>();
        appData().oConexion->cTraza = tracePath;
    }

    const int rc = verb->run(verbArgs);
    CliSesion::termina();
    // The connection goes while the application object still exists.
    AppData::reset();
    return finish(rc);
}
