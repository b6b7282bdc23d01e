/*
 * Carries out the administration dialogs' actions without their windows, reading and writing
 * through the session's appData gateways (oNomina, oData) and talking to the user through message
 * boxes. The report header and the self-service options each pair a read function with a save that
 * asks first. Password assignment parses "company:code" lists into per-company groups and sends
 * each group in its own statement, under a selection key that names that company alone. It sums
 * the server's changed counts into Confirmados, which the callers turn into an information or a
 * stop box. Random passwords are drawn, scrambled and sent one employee at a time; the plain
 * passwords are returned only for display.
 */
#include "app/Administracion.h"

#include "app/Sesion.h"
#include "app/mdlEmpresa.h"
#include "app/mdlEncrypta.h"
#include "core/AppData.h"
#include "core/Messages.h"
#include "core/Platform.h"
#include "core/SessionFormat.h"
#include "gateway/TSQLQuery.h"
#include "gateway/mdlData.h"
#include "gateway/mdlNomina.h"
#include "output/report/GeneraFastReports.h"

#include <algorithm>

namespace Administracion {

namespace {

const QString kTitle = QStringLiteral("Atención!!!");

} // namespace

// Reads with key 1, the same key guardaEncabezado writes. Only the first row counts: columns 0, 1
// and 2 become name, RFC and employer registration. A missing payroll gateway or an empty result
// gives nothing.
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
    // The question comes before the checks, so answering No returns false without any stop box.
    // The checks then run name, RFC, registration in that order, and only the first blank one is
    // reported.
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
    // The session's header takes the values as typed, not trimmed, and is updated even when there
    // is no payroll gateway to store them.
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
    // "20240315" gives "15/03/2024"; the text must hold all eight digits.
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
    // Both days go to the query and to the report as yyyyMMdd; only the subtitle shows them day
    // first. For 1 to 31 March 2024, fechaInicio is '20240301' and the subtitle is 'DEL:
    // 01/03/2024 AL: 31/03/2024'. Every variable's value is wrapped in single quotes.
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
    // A null query covers both a missing data gateway and a query that found nothing; either one
    // gives the stop box.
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
    // Each flag is turned into the letter that leeOpciones reads back, before the question is
    // asked.
    const QString first = deTodas ? QStringLiteral("S") : QStringLiteral("N");
    const QString second = zunt ? QStringLiteral("A") : QStringLiteral("O");
    if (!MsgYesNo(QStringLiteral("¿Desea realizar los cambios?"), kTitle))
        return false;
    if (appData().oData)
        appData().oData->ModificaAdminDrelmoOtrasOpciones(first, second);
    return true;
}

namespace {

// The companies' employees of one statement: a company and its plain codes.
struct Grupo
{
    // Holds the company as canonical decimal text, so "007" and "7" fall into one group.
    QString empresa;
    QStringList codigos;
};

// The session's company while only one is chosen; empty with several.
QString empresaUnica()
{
    // A blank, non-numeric or zero company counts as several chosen. The number is printed again,
    // so " 007" becomes "7" and matches Grupo::empresa.
    bool esNumero = false;
    const qlonglong empresa =
        appData().oEmpresa.value_or(QString()).trimmed().toLongLong(&esNumero);
    return esNumero && empresa != 0 ? QString::number(empresa) : QString();
}

// "1:1001,3:1002,1:1004" by company, in the order of each company's first
// employee; nothing (after a stop box) when an item names no employee.
std::optional<QList<Grupo>> porEmpresa(const QString &codigos)
{
    // "1:1001,3:1002,1:1004" gives the groups {1: 1001, 1004} and {3: 1002}. A bare code takes the
    // single chosen company and fails while several are chosen. An all-blank list gives an empty
    // list rather than nothing, so the caller sees zero employees.
    const QString unica = empresaUnica();
    QList<Grupo> grupos;
    for (const QString &item : codigos.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (item.trimmed().isEmpty())
            continue;
        const QStringList partes = item.split(QLatin1Char(':'));
        // Only a one-part item keeps this preset; for two parts the company parse overwrites it.
        bool okEmpresa = partes.size() == 1 && !unica.isEmpty();
        bool okCodigo = false;
        const qlonglong empresa =
            partes.size() == 2 ? partes.at(0).trimmed().toLongLong(&okEmpresa) : unica.toLongLong();
        const qlonglong codigo = partes.constLast().trimmed().toLongLong(&okCodigo);
        // Rejects three or more parts, unparsable numbers, a company of zero or less and a
        // negative code. The first bad item stops the whole list.
        if (partes.size() > 2 || !okEmpresa || !okCodigo || empresa <= 0 || codigo < 0) {
            MsgStop(QStringLiteral("«%1» no es un empleado EMPRESA:CODIGO.").arg(item.trimmed()),
                    kTitle);
            return std::nullopt;
        }
        const QString nombre = QString::number(empresa);
        auto grupo = std::find_if(grupos.begin(), grupos.end(),
                                  [&nombre](const Grupo &g) { return g.empresa == nombre; });
        if (grupo == grupos.end())
            grupo = grupos.insert(grupos.end(), Grupo{nombre, {}});
        grupo->codigos.append(QString::number(codigo));
    }
    return grupos;
}

// One company's codes in one statement, under a key that names that company
// alone: the procedure changes a code in every company of its key. The
// server's count of rows changed (-1 when it does not say), or nothing when a
// statement failed.
std::optional<qint64> asignaEnEmpresa(const Grupo &grupo, const QString &valor)
{
    // Requires oData; asignaEnEmpresas returns before calling this when it is missing.
    const mdlData &datos = *appData().oData;
    const QString codigos = grupo.codigos.join(QLatin1Char(','));
    qint64 cambiados = -1;
    // The session's own single company runs with an empty key instead of a drawn one. cambiados
    // stays -1 when the procedure reports no count.
    if (grupo.empresa == empresaUnica()) {
        if (!datos.ModificaAdminDrelmoPassword(codigos, valor, QString(), &cambiados))
            return std::nullopt;
        return cambiados;
    }
    const mdlEmpresa empresas;
    const QString llave = Sesion::sorteaLlave();
    // The && skips the update when the one-company selection cannot be made; the selection is
    // still removed below.
    const bool hecho = empresas.seleccionaSoloEmpresa(llave, grupo.empresa) &&
                       datos.ModificaAdminDrelmoPassword(codigos, valor, llave, &cambiados);
    // Forgotten whatever happened: a key left behind would be another
    // session's selection the day it draws the same number.
    empresas.eliminaSeleccion(llave);
    if (!hecho)
        return std::nullopt;
    return cambiados;
}

} // namespace

Confirmados asignaEnEmpresas(const QString &codigos, const QString &valor)
{
    Confirmados c;
    const std::optional<QList<Grupo>> grupos = porEmpresa(codigos);
    if (!grupos || !appData().oData) {
        c.fallo = true;
        return c;
    }
    // pedidos counts every code before anything is sent, so groups left unsent after a failure
    // still count and completo is false. A parse failure or a missing gateway gives fallo with
    // pedidos 0.
    for (const Grupo &grupo : *grupos)
        c.pedidos += grupo.codigos.size();
    for (const Grupo &grupo : *grupos) {
        const std::optional<qint64> cambiados = asignaEnEmpresa(grupo, valor);
        if (!cambiados) {
            c.fallo = true;
            break;
        }
        // Groups of two and one reporting 2 and -1 give cambiados 2 with sinCuenta set, which is
        // not complete; the message then says 2 of 3.
        if (*cambiados < 0)
            c.sinCuenta = true;
        else
            c.cambiados += *cambiados;
    }
    return c;
}

QString mensajeConfirmados(const Confirmados &c)
{
    if (c.completo())
        return c.pedidos == 1
                   ? QStringLiteral("El servidor confirmó el nuevo password de 1 empleado.")
                   : QStringLiteral("El servidor confirmó el nuevo password de %1 empleados.")
                         .arg(c.pedidos);
    // With pedidos 3 and cambiados 2 this reads "confirmó 2 de 3", followed by the note when some
    // count was missing.
    QString texto = QStringLiteral("No se asignó el password a todos los empleados: el servidor "
                                   "confirmó %1 de %2.")
                        .arg(c.cambiados)
                        .arg(c.pedidos);
    if (c.sinCuenta)
        texto += QStringLiteral(" En alguna empresa no informó a cuántos empleados lo asignó.");
    return texto;
}

bool asignaPassword(const QString &codigos, const QString &nuevo, const QString &confirmar,
                    bool usarRFC)
{
    // Both entries are trimmed before they are compared. With usarRFC, neither is checked and the
    // typed password is not used.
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
    // Asked only after the checks and the scrambling have passed.
    if (!MsgYesNo(QStringLiteral("¿Desea cambiar el password?"), QStringLiteral("Atención!")))
        return false;
    const Confirmados confirmados = asignaEnEmpresas(codigos, *value);
    // An employee that names none has had its box; nothing was sent.
    if (confirmados.pedidos == 0)
        return false;
    // Any incomplete result, including a statement that failed partway through, ends in the stop
    // box with the confirmed count.
    if (confirmados.completo()) {
        MsgInfo(mensajeConfirmados(confirmados), kTitle);
        return true;
    }
    MsgStop(mensajeConfirmados(confirmados), kTitle);
    return false;
}

QString passwordAleatorio()
{
    // Ten characters are drawn from an alphabet of 57: 24 capitals, 25 small letters and the
    // digits 2 to 9. Each index is drawn between 0 and the alphabet's last position.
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
    // Items are trimmed and blanks dropped. Each one stays a whole "company:code" or bare code and
    // is handed alone to asignaEnEmpresas, which resolves its company as usual.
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
        // A refused scrambling or a failed statement ends the run with problema empty. The lines
        // gathered so far are still returned, and completo stays false.
        if (clave.isEmpty())
            return asignados;
        const Confirmados c = asignaEnEmpresas(empleado, clave);
        if (c.fallo)
            return asignados;
        // Said to have changed nobody: that password is in force nowhere.
        if (!c.sinCuenta && c.cambiados == 0) {
            asignados.problema =
                QStringLiteral("El servidor no asignó el password de %1.").arg(empleado);
            return asignados;
        }
        // Appended before the missing-count check, so that the caller can still show this
        // password.
        asignados.lineas.append(empleado + QStringLiteral(": ") + password);
        // Perhaps in force: shown, so that it is not lost, but not counted as done.
        if (c.sinCuenta) {
            asignados.problema =
                QStringLiteral("El servidor no informó si asignó el password de %1.").arg(empleado);
            return asignados;
        }
    }
    asignados.completo = true;
    return asignados;
}

bool asignaPasswordAleatorio(const QString &codigos)
{
    // A blank list returns false without asking.
    if (codigos.trimmed().isEmpty())
        return false;
    if (!MsgYesNo(QStringLiteral("¿Desea cambiar el password?"), QStringLiteral("Atención!")))
        return false;
    const PasswordsAsignados asignados = asignaPasswordsAleatorios(codigos);
    // The passwords box comes first and the stop box after it, so both can appear; lines are
    // separated by carriage returns.
    if (!asignados.lineas.isEmpty())
        MsgInfo(QStringLiteral("Anote los nuevos password; no se volverán a mostrar:\r") +
                    asignados.lineas.join(QLatin1Char('\r')),
                kTitle);
    if (!asignados.problema.isEmpty())
        MsgStop(asignados.problema, kTitle);
    return asignados.completo;
}

} // namespace Administracion
