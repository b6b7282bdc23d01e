#include "cli/CliSesion.h"

#include "app/Principal.h"
#include "app/Sesion.h"
#include "app/mdlEncrypta.h"
#include "app/mdlUsuario.h"
#include "cli/Cli.h"
#include "core/AppData.h"
#include "gateway/Gateway.h"
#include "gateway/TAdoDataSource.h"
#include "gateway/mdlData.h"
#include "gateway/mdlNomina.h"
#include "output/xls/mdlGeneraExcel.h"

#include <QProcessEnvironment>

namespace CliSesion {
namespace {

QString g_usuario;
QString g_empresas;
bool g_hayUsuario = false;
bool g_hayEmpresas = false;
int g_codigo = 1;
bool g_dentro = false;      // logged in
bool g_conEmpresas = false; // and the companies chosen

bool falla(const QString &why, int code)
{
    if (!why.isEmpty())
        Cli::err() << why << Qt::endl;
    g_codigo = code;
    return false;
}

// Whether the logged-in user holds the permission; prints why not.
bool permite(const Permiso &permiso)
{
    const auto &usuario = appData().oUsuario;
    Gateway::Status status;
    if (usuario &&
        usuario->TienePermiso(QStringLiteral("QV"), permiso.bloque, permiso.opcion, &status))
        return true;
    // A question the database did not answer is not a refusal.
    if (status.failed())
        return falla(QStringLiteral("No se pudo comprobar si el usuario %1 tiene permiso para %2 "
                                    "(QV %3 %4): la consulta a la base de datos falló.")
                         .arg(g_usuario.trimmed(), permiso.para, permiso.bloque, permiso.opcion),
                     1);
    return falla(QStringLiteral("El usuario %1 no tiene permiso para %2 (QV %3 %4).")
                     .arg(g_usuario.trimmed(), permiso.para, permiso.bloque, permiso.opcion),
                 1);
}

} // namespace

Permiso administracion(const QString &para)
{
    return {QStringLiteral("G"), QStringLiteral("G1"), para};
}

Permiso instrucciones()
{
    return administracion(QStringLiteral("ejecutar instrucciones en la base de datos"));
}

Permiso recibos(const QString &para)
{
    return {QStringLiteral("K"), QStringLiteral("K1"), para};
}

void setOpciones(const QString &usuario, bool hayUsuario, const QString &empresas, bool hayEmpresas)
{
    g_usuario = usuario;
    g_hayUsuario = hayUsuario;
    g_empresas = empresas;
    g_hayEmpresas = hayEmpresas;
}

bool hayUsuario()
{
    return g_hayUsuario;
}

bool hayEmpresas()
{
    return g_hayEmpresas;
}

int codigoFallo()
{
    return g_codigo;
}

bool inicia(bool requiereEmpresas, const std::optional<Permiso> &permiso)
{
    if (!g_hayUsuario)
        return falla(QStringLiteral("Falta --usuario NOMBRE."), 2);
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains(QStringLiteral("QUELVARO_PASSWORD")))
        return falla(QStringLiteral("Falta la contraseña: defina la variable de entorno "
                                    "QUELVARO_PASSWORD."),
                     2);
    if (requiereEmpresas && !g_hayEmpresas)
        return falla(QStringLiteral("Falta --empresas 1,3 o --empresas todas."), 2);

    QList<int> numeros;
    const bool todas =
        g_empresas.trimmed().compare(QLatin1String("todas"), Qt::CaseInsensitive) == 0;
    if (g_hayEmpresas && !todas) {
        for (const QString &part : g_empresas.split(QLatin1Char(','))) {
            bool ok = false;
            const int numero = part.trimmed().toInt(&ok);
            if (!ok)
                return falla(QStringLiteral("--empresas lleva numeros de empresa separados por "
                                            "comas, o todas: ") +
                                 g_empresas,
                             2);
            numeros.append(numero);
        }
    }

    // A run that has logged in already (the payroll close runs several verbs)
    // keeps its login and its companies; each verb still needs its permission.
    if (g_dentro) {
        if (permiso && !permite(*permiso))
            return false;
        if (!g_hayEmpresas || g_conEmpresas)
            return true;
        return falla(QStringLiteral("No se pudieron elegir las empresas."), 1);
    }

    if (!Cli::connect())
        return falla(QString(), 1);
    // The login form's objects; the connection (and its trace) stay as opened.
    AppData &session = appData();
    session.oUsuario = std::make_shared<mdlUsuario>();
    session.oNomina = std::make_shared<mdlNomina>();
    session.oXLS = std::make_shared<mdlGeneraExcel>();
    session.oData = std::make_shared<mdlData>();
    session.Encrypt = std::make_shared<mdlEncrypta>();

    const QString password = env.value(QStringLiteral("QUELVARO_PASSWORD"));
    // The form's own messages ("Debe indicar…", the refusal) reach standard error.
    if (!Sesion::ValidaDatos(g_usuario, password) || !Sesion::ExisteUsuario(g_usuario, password))
        return falla(QString(), 1);
    g_dentro = true;
    if (permiso && !permite(*permiso))
        return false;

    if (!g_hayEmpresas)
        return true;
    Sesion::SeleccionEmpresas seleccion;
    seleccion.carga();
    if (seleccion.listaFallida())
        return falla(Sesion::mensajeListaFallida(), 1);
    if (todas) {
        seleccion.marcaTodas(true);
    } else {
        QString desconocida;
        if (!seleccion.marcaNumeros(numeros, &desconocida))
            return falla(QStringLiteral("La empresa ") + desconocida +
                             QStringLiteral(" no está entre las que el usuario puede ver."),
                         1);
    }
    // A choice the database did not record has said so; the verb must not go
    // on to print empty results as if there were no data.
    if (!seleccion.acepta())
        return falla(QString(), 1);
    Principal::llenaEncabezado();
    g_conEmpresas = true;
    return true;
}

void termina()
{
    if (appData().oLlaveTemporal && appData().oAdo && appData().oAdo->lConnected())
        Principal::borraSeleccion();
}

} // namespace CliSesion
