/*
 * Turns the CONFIG settings of config.ini into a live data source. cargaConexion reads the
 * settings into the session's mdlConexion. Conecta then picks a demo backend or an ODBC SQL Server
 * backend from them and opens it into AppData::oAdo. The small getters convert the raw text
 * settings into the values the SQL Server backend needs.
 */
#include "app/mdlConexion.h"

#include "core/AppData.h"
#include "core/IniFile.h"
#include "core/Paths.h"
#include "gateway/SqlServerBackend.h"
#include "gateway/TAdoDataSource.h"
#include "gateway/demo/DemoBackend.h"

#include <QFileInfo>
#include <QProcessEnvironment>

// AUTOWIN ".F." gives a SQL login string with uid and pwd, while ".T." or ".t." gives a trusted
// connection. Anything else, ".f." included, gives an empty string, which Conecta treats as no SQL
// Server.
QString mdlConexion::connectionString() const
{
    if (lAutowin == QLatin1String(".F."))
        return QStringLiteral("provider=SQLOLEDB;OLE DB Services= -2;server=") + cServidor +
               QStringLiteral(";database=") + cBaseDeDatos + QStringLiteral(";uid=") + cUsuario +
               QStringLiteral(";pwd=") + cPassword + QStringLiteral(";");
    if (lAutowin == QLatin1String(".T.") || lAutowin == QLatin1String(".t."))
        return QStringLiteral("Provider=SQLOLEDB;OLE DB Services=-2;Server=") + cServidor +
               QStringLiteral(";database=") + cBaseDeDatos +
               QStringLiteral(";Trusted_Connection=yes");
    return QString();
}

bool mdlConexion::cifradoExigido() const
{
    // Any value other than ".F." after trimming, including an empty or missing setting, means
    // encryption is required.
    return cCifrado.trimmed().compare(QLatin1String(".F."), Qt::CaseInsensitive) != 0;
}

QString mdlConexion::archivoCA() const
{
    // A relative path is resolved against the working folder and made absolute; an empty setting
    // means no CA file.
    return cCifradoCA.isEmpty() ? QString()
                                : QFileInfo(Paths::resolve(cCifradoCA)).absoluteFilePath();
}

int mdlConexion::segundosEspera() const
{
    bool ok = false;
    const int seconds = cEspera.trimmed().toInt(&ok);
    // For example, " 45 " gives 45, while "0", "-5", "abc" or an empty value give 300.
    return ok && seconds > 0 ? seconds : 300;
}

std::shared_ptr<TAdoDataSource> mdlConexion::Conecta() const
{
    const QString connection = connectionString();
    std::unique_ptr<Backend> backend;
    // DEMO takes precedence over the SQL Server settings. With neither, backend stays null and the
    // data source is built without one.
    if (!cDemo.isEmpty()) {
        backend = std::make_unique<DemoBackend>(Paths::resolve(cDemo));
    } else if (!connection.isEmpty()) {
        // The ODBC driver name comes from QUELVARO_ODBC_DRIVER, or FreeTDS when that variable is
        // not set.
        QString driver = QProcessEnvironment::systemEnvironment().value(
            QStringLiteral("QUELVARO_ODBC_DRIVER"), QStringLiteral("FreeTDS"));
        SqlServerEncryption encryption;
        encryption.required = cifradoExigido();
        encryption.caFile = archivoCA();
        backend = std::make_unique<SqlServerBackend>(
            odbcConnection(connection, cUsuario, cPassword, driver, encryption, segundosEspera()),
            encryption);
    }
    auto source = std::make_shared<TAdoDataSource>(std::move(backend));
    source->cConnect = connection;
    source->cUser = cUsuario;
    source->cPassword = cPassword;
    source->nConnTimeOut = 0;
    source->nTimeOut = 0;
    if (!cTraza.isEmpty())
        source->setTraceFile(Paths::resolve(cTraza));
    source->setConnected(true);
    return source;
}

void mdlConexion::CierraConexion()
{
    if (appData().oAdo)
        appData().oAdo->setConnected(false);
}

void mdlConexion::cargaConexion()
{
    const IniFile ini(Paths::configIni());
    // An existing session object is reused. So a cTraza set earlier, from the command line,
    // survives while every other field is overwritten.
    auto conexion = appData().oConexion ? appData().oConexion : std::make_shared<mdlConexion>();
    const QString cfg = QStringLiteral("CONFIG");
    conexion->cServidor = ini.GetEntry(cfg, QStringLiteral("SERVER"), QString());
    conexion->cBaseDeDatos = ini.GetEntry(cfg, QStringLiteral("BD"), QString());
    conexion->cUsuario = ini.GetEntry(cfg, QStringLiteral("ID"), QString());
    conexion->cPassword = ini.GetEntry(cfg, QStringLiteral("PWD"), QString());
    conexion->lAutowin = ini.GetEntry(cfg, QStringLiteral("AUTOWIN"), QString());
    conexion->cDemo = ini.GetEntry(cfg, QStringLiteral("DEMO"), QString());
    conexion->cCifrado = ini.GetEntry(cfg, QStringLiteral("CIFRADO"), QString());
    conexion->cCifradoCA = ini.GetEntry(cfg, QStringLiteral("CIFRADOCA"), QString());
    conexion->cEspera = ini.GetEntry(cfg, QStringLiteral("ESPERASQL"), QString());
    // A trace asked for on the command line wins over the file's.
    const QString traza = ini.GetEntry(cfg, QStringLiteral("TRAZASQL"), QString());
    if (!traza.isEmpty() && conexion->cTraza.isEmpty())
        conexion->cTraza = traza;
    appData().oConexion = conexion;
    appData().cDataBase = conexion->cBaseDeDatos;
    // oConexion and cDataBase are set before connecting, so they hold the new settings even if the
    // connection fails.
    appData().oAdo = conexion->Conecta();
}
