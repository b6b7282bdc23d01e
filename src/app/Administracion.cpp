#include "app/Administracion.h"

#include "app/mdlEncrypta.h"
#include "core/AppData.h"
#include "core/Messages.h"
#include "core/Platform.h"
#include "core/SessionFormat.h"
#include "gateway/TSQLQuery.h"
#include "gateway/mdlData.h"
#include "gateway/mdlNomina.h"
#include "output/report/GeneraFastReports.h"

namespace Administracion {

namespace {

const QString kTitle = QStringLiteral("Atención!!!");

} // namespace

std::optional<Encabezado> leeEncabezado()
{
    if (!appData().oNomina)
        return std::nullopt;
    const RowSet rows = appData().oNomina->Obten_QuelvaroEncabezados(1);
    if (rows.isEmpty())
        return std::nullopt;
    const Row &row = rows.first();
    return Encabezado{row.value(0).toString(), row.value(1).toString(), row.value(2).toString()};
}

bool guardaEncabezado(const Encabezado &encabezado)
{
    if (!MsgYesNo(QStringLiteral("¿Desea Guardar los Cambios?"), kTitle))
        return false;
    if (encabezado.nombre.trimmed().isEmpty()) {
        MsgStop(QStringLiteral("No asigno el nombre."), kTitle);
        return false;
    }
    if (encabezado.rfc.trimmed().isEmpty()) {
        MsgStop(QStringLiteral("No asigno el RFC."), kTitle);
        return false;
    }
    if (encabezado.rp.trimmed().isEmpty()) {
        MsgStop(QStringLiteral("No asigno el Registro Patronal."), kTitle);
        return false;
    }
    AppData &session = appData();
    if (session.oNomina)
        session.oNomina->Guarda_QuelvaroEncabezados(1, encabezado.nombre, encabezado.rfc,
                                                    encabezado.rp);
    session.oEncabezadoNombre = encabezado.nombre;
    session.oEncabezadoRFC = encabezado.rfc;
    session.oEncabezadoRP = encabezado.rp;
    MsgInfo(QStringLiteral("Datos Guardados"), kTitle);
    return true;
}

namespace {

// "dd/mm/yyyy" cut from the 8-digit text.
QString dayFirst(const QString &yyyymmdd)
{
    return yyyymmdd.mid(6, 2) + QLatin1Char('/') + yyyymmdd.mid(4, 2) + QLatin1Char('/') +
           yyyymmdd.left(4);
}

QString quoted(const QString &text)
{
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

} // namespace

bool imprimeBitacora(const QDate &del, const QDate &al)
{
    const QString from = del.toString(QStringLiteral("yyyyMMdd"));
    const QString to = al.toString(QStringLiteral("yyyyMMdd"));
    const QString titulo = QStringLiteral("ACCESOS DRELMO WEB");
    const QString subtitulo =
        QStringLiteral("DEL: ") + dayFirst(from) + QStringLiteral(" AL: ") + dayFirst(to);
    const ReportVariables variables{
        {QStringLiteral("ZUNT"), QStringLiteral("subtitulo"), quoted(subtitulo)},
        {QStringLiteral("ZUNT"), QStringLiteral("titulo"), quoted(titulo)},
        {QStringLiteral("ZUNT"), QStringLiteral("fechaInicio"), quoted(from)},
        {QStringLiteral("ZUNT"), QStringLiteral("fechaTermino"), quoted(to)},
    };
    const mdlData::Query rows =
        appData().oData ? appData().oData->ObtenAdminDrelmoEmpleadosAccesos(from, to) : nullptr;
    if (!rows) {
        MsgStop(QStringLiteral("El Reporte no puede ser generado, no se encontro información."),
                kTitle);
        return false;
    }
    const bool shown = GeneraFastReports(QStringLiteral("bitacoraAccesosDrelmoWeb.fr3"),
                                         std::nullopt, ReportSource(rows.get()), false, variables);
    rows->Close();
    return shown;
}

QDate fechaInicialBitacora()
{
    if (SessionFormat::dateStyle() == SessionFormat::DateStyle::DayMonthLongYear)
        return QDate(2012, 4, 13);
    return Platform::today();
}

std::optional<Opciones> leeOpciones()
{
    if (!appData().oData)
        return std::nullopt;
    const RowSet rows = appData().oData->ObtenAdminDrelmoOtrasOpciones();
    if (rows.isEmpty())
        return std::nullopt;
    return Opciones{rows.first().value(0).toString(), rows.first().value(1).toString()};
}

bool guardaOpciones(bool deTodas, bool zunt)
{
    const QString first = deTodas ? QStringLiteral("S") : QStringLiteral("N");
    const QString second = zunt ? QStringLiteral("A") : QStringLiteral("O");
    if (!MsgYesNo(QStringLiteral("¿Desea realizar los cambios?"), kTitle))
        return false;
    if (appData().oData)
        appData().oData->ModificaAdminDrelmoOtrasOpciones(first, second);
    return true;
}

bool asignaPassword(const QString &codigos, const QString &nuevo, const QString &confirmar,
                    bool usarRFC)
{
    const QString password = nuevo.trimmed();
    const QString confirmation = confirmar.trimmed();
    if (!usarRFC) {
        if (password.isEmpty()) {
            MsgStop(QStringLiteral("No ha indicado el nuevo password."), kTitle);
            return false;
        }
        if (confirmation.isEmpty()) {
            MsgStop(QStringLiteral("No ha confirmado el nuevo password."), kTitle);
            return false;
        }
        if (password != confirmation) {
            MsgStop(QStringLiteral("Los password no coinciden."), kTitle);
            return false;
        }
    }
    // "Null" asks the server to give each employee his RFC as password.
    const std::optional<QString> value =
        usarRFC ? std::optional<QString>(QStringLiteral("Null"))
                : (appData().Encrypt ? appData().Encrypt->Encryptedstring(password)
                                     : mdlEncrypta().Encryptedstring(password));
    // The scrambler's stop box said which character it could not take.
    if (!value)
        return false;
    if (!MsgYesNo(QStringLiteral("¿Desea cambiar el password?"), QStringLiteral("Atención!")))
        return false;
    return appData().oData && appData().oData->ModificaAdminDrelmoPassword(codigos, *value);
}

QString passwordAleatorio()
{
    static const QString letras =
        QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789");
    constexpr int kLongitud = 10;
    QString password;
    for (int i = 0; i < kLongitud; ++i)
        password.append(letras.at(Platform::randomBetween(0, int(letras.size()) - 1)));
    return password;
}

PasswordsAsignados asignaPasswordsAleatorios(const QString &codigos)
{
    PasswordsAsignados asignados;
    QStringList empleados;
    for (const QString &item : codigos.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (!item.trimmed().isEmpty())
            empleados.append(item.trimmed());
    }
    if (empleados.isEmpty() || !appData().oData)
        return asignados;
    for (const QString &empleado : empleados) {
        const QString password = passwordAleatorio();
        // Letters and digits only: the scrambler takes every one of them.
        const QString clave = (appData().Encrypt ? appData().Encrypt->Encryptedstring(password)
                                                 : mdlEncrypta().Encryptedstring(password))
                                  .value_or(QString());
        if (clave.isEmpty() || !appData().oData->ModificaAdminDrelmoPassword(empleado, clave))
            return asignados;
        asignados.lineas.append(empleado + QStringLiteral(": ") + password);
    }
    asignados.completo = true;
    return asignados;
}

bool asignaPasswordAleatorio(const QString &codigos)
{
    if (codigos.trimmed().isEmpty())
        return false;
    if (!MsgYesNo(QStringLiteral("¿Desea cambiar el password?"), QStringLiteral("Atención!")))
        return false;
    const PasswordsAsignados asignados = asignaPasswordsAleatorios(codigos);
    if (!asignados.lineas.isEmpty())
        MsgInfo(QStringLiteral("Anote los nuevos password; no se volverán a mostrar:\r") +
                    asignados.lineas.join(QLatin1Char('\r')),
                kTitle);
    return asignados.completo;
}

} // namespace Administracion
