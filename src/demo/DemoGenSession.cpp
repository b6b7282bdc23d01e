/*
 * Fills the demo database's session tables: user accounts with their systems, permission blocks,
 * companies and password history, then the password policy and report settings, an activity log
 * and self-service access records. Each area function prepares one DemoInserter per table, inserts
 * its rows, and checks the inserters' results afterwards in a fixed order, returning the first
 * failure. DemoAreas::session runs the four areas in order and stops at the first that fails.
 * Access records are drawn from the employees table, so they appear only when active employees
 * already exist.
 */
#include "demo/DemoAreas.h"

#include "demo/DemoInserter.h"
#include "demo/DemoRandom.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QTime>

namespace {

// The database keeps passwords scrambled the way the program sends them: the
// character at 1-based position n shifted by 10 - (n mod 3). The demo's
// passwords are chosen so that the shifted characters stay in ASCII, where the
// database's code page and Unicode agree.
QString scrambled(const char *password)
{
    QString out = QString::fromLatin1(password);
    for (int i = 0; i < out.size(); ++i) {
        // For example "abc": position 1 shifts by 9 ('a' to 'j'), position 2 by 8 ('b' to 'j'),
        // position 3 by 10 ('c' to 'm'); the loop index is 0-based, hence i + 1.
        out[i] = QChar(out.at(i).unicode() + 10 - (i + 1) % 3);
        // The check runs only in debug builds; a release build stores whatever the shift produces.
        Q_ASSERT(out.at(i).unicode() < 0x80);
    }
    return out;
}

struct Account
{
    const char *user;
    const char *description;
    const char *profile;
    const char *email;
    const char *password;
    const char *passwordSet; // yyyy-MM-dd
    const char *systems;     // system codes separated by commas
    const char *blocks;      // permission blocks of "QV", each with its option letter+1
    // Company numbers granted to the account; an empty list writes no usuarios_empresas rows.
    QList<int> companies;
    // Earlier passwords, the oldest first, with the dates they were set.
    QList<std::pair<const char *, const char *>> history;
};

// Built once on first call and shared; users() inserts the accounts in this order.
const QList<Account> &accounts()
{
    static const QList<Account> list = {
        {"administrador",
         "Administrador del sistema",
         "ADMINISTRADOR",
         "sistemas@zunt.com.mx",
         "tolu4471",
         "2024-05-06",
         "QV,RH",
         "ABCDEFGHIJKLM",
         {1, 2, 3},
         {{"cafe2021ab", "2023-06-05"}, {"nomina2023", "2023-11-06"}}},
        {"mgarcia",
         "María Guadalupe García Ramírez",
         "NOMINAS",
         "mgarcia@valledelbajio.com.mx",
         "bajio2024",
         "2024-04-01",
         "QV",
         "ACDEKL",
         {1, 3},
         {{"leon2023gt", "2023-10-02"}}},
        {"consulta",
         "Consulta de nóminas sin reportes",
         "CONSULTA",
         "consulta@imnorte.com.mx",
         "norte2024",
         "2024-03-04",
         "QV",
         "",
         {2},
         {}},
        // May log in but sees no company.
        {"invitado",
         "Invitado sin empresas",
         "CONSULTA",
         "",
         "visita2024",
         "2024-02-05",
         "QV",
         "",
         {},
         {}},
        // An account of another of the maker's programs: not let into this one.
        {"portal",
         "Portal de autoservicio",
         "WEB",
         "portal@zunt.com.mx",
         "portal2024",
         "2024-01-08",
         "DW",
         "",
         {1, 2, 3},
         {}},
    };
    return list;
}

// Normalizes an ISO date through QDate and appends the time, so "yyyy-MM-dd" becomes "yyyy-MM-dd
// 09:00:00" by default; a date QDate cannot parse leaves the date part empty.
QString at(const char *date, const QTime &time = QTime(9, 0))
{
    return QDate::fromString(QString::fromLatin1(date), Qt::ISODate).toString(Qt::ISODate) +
           QLatin1Char(' ') + time.toString(QStringLiteral("HH:mm:ss"));
}

Result<void> users(sqlite3 *db)
{
    // All five statements are prepared before the loop; one that fails to prepare skips each of
    // its inserts and reports only after the loop.
    DemoInserter users(db, "INSERT INTO usuarios (usuario, descripcion, password, perfil, email, "
                           "fecha_password, activo) VALUES (?,?,?,?,?,?,?)");
    DemoInserter systems(db, "INSERT INTO usuarios_sistemas (usuario, sistema) VALUES (?,?)");
    DemoInserter permissions(
        db, "INSERT INTO usuarios_permisos (sistema, usuario, bloque, opcion) VALUES (?,?,?,?)");
    DemoInserter companies(db, "INSERT INTO usuarios_empresas (usuario, empresa) VALUES (?,?)");
    DemoInserter history(
        db, "INSERT INTO historial_passwords (usuario, password, fecha) VALUES (?,?,?)");

    for (const Account &a : accounts()) {
        const QString user = QString::fromLatin1(a.user);
        users.insert({user, QString::fromUtf8(a.description), scrambled(a.password),
                      QString::fromLatin1(a.profile), QString::fromLatin1(a.email),
                      at(a.passwordSet), true});
        // Splitting on commas gives one usuarios_sistemas row per code: two for "QV,RH", one for a
        // single code.
        for (const QString &system : QString::fromLatin1(a.systems).split(QLatin1Char(',')))
            systems.insert({user, system});
        for (const QChar block : QString::fromLatin1(a.blocks))
            permissions.insert(
                {QStringLiteral("QV"), user, QString(block), QString(block) + QLatin1Char('1')});
        for (const int company : a.companies)
            companies.insert({user, company});
        // Older passwords go in first and the current one is added last as the newest entry, so
        // every account gets at least one history row.
        for (const auto &[password, date] : a.history)
            history.insert({user, scrambled(password), at(date)});
        history.insert({user, scrambled(a.password), at(a.passwordSet)});
    }
    // Insert results are ignored inside the loop; errors surface here in table order, and only the
    // first failing table's error is returned.
    for (const DemoInserter *rows : {&users, &systems, &permissions, &companies, &history}) {
        if (Result<void> done = rows->result(); !done)
            return done;
    }
    return {};
}

Result<void> settings(sqlite3 *db)
{
    // The four numbers map onto the column list by position: minimum length 8, rotation 3,
    // required digits 2, validity 90 days.
    DemoInserter policy(db, "INSERT INTO politica_passwords (longitud_minima, rotacion, "
                            "numeros_requeridos, dias_vigencia) VALUES (?,?,?,?)");
    policy.insert({8, 3, 2, 90});
    DemoInserter header(db, "INSERT INTO encabezados_reportes (encabezado, nombre_empresa, rfc, "
                            "registro_patronal) VALUES (?,?,?,?)");
    header.insert({1, QStringLiteral("GRUPO CORPORATIVO VALLE NORTE Y COSTA"),
                   QStringLiteral("GCV0702158N4"), QStringLiteral("Y5412345109")});
    DemoInserter options(db, "INSERT INTO drelmo_opciones (todas_empresas, autoriza) VALUES (?,?)");
    options.insert({QStringLiteral("N"), QStringLiteral("A")});
    for (const DemoInserter *rows : {&policy, &header, &options}) {
        if (Result<void> done = rows->result(); !done)
            return done;
    }
    return {};
}

// The activity log holds the administrator's sessions of the first days of
// the last operating month.
Result<void> activityLog(sqlite3 *db)
{
    DemoInserter log(db, "INSERT INTO bitacora (empresa, fecha, hora, funcion, opcion, usuario, "
                         "clave, regpat, sistema) VALUES (?,?,?,?,?,?,?,?,?)");
    DemoRandom rng = DemoRandom::stream("bitacora");
    const char *const functions[] = {"A", "C", "D", "K", "L"};
    // Days 3 to 14; dayOfWeek 6 and 7 are Saturday and Sunday, so only weekdays get a session, one
    // each.
    for (int day = 3; day <= 14; ++day) {
        const QDate date(2024, 6, day);
        if (date.dayOfWeek() > 5)
            continue;
        const QTime time(rng.between(8, 18), rng.between(0, 59), rng.between(0, 59));
        const QString function = QString::fromLatin1(rng.pick(functions));
        // fecha holds the date with a midnight time and hora the drawn time; the empty QStrings
        // for clave and regpat bind as empty text, not NULL.
        log.insert({rng.between(1, 3), date.toString(Qt::ISODate) + QStringLiteral(" 00:00:00"),
                    time.toString(QStringLiteral("HH:mm:ss")), function,
                    function + QLatin1Char('1'), QStringLiteral("administrador"), QString(),
                    QString(), QStringLiteral("QV")});
    }
    return log.result();
}

// Employees entering the self-service site: a few visits a day in the first
// half of the last operating year, by employees active at the time.
Result<void> selfServiceAccesses(sqlite3 *db)
{
    // (empresa, codigo) pairs of active employees, sorted so the list order does not depend on how
    // rows are stored.
    QList<std::pair<int, int>> employees;
    {
        sqlite3_stmt *raw = nullptr;
        // If the employees table is missing, prepare fails and raw stays null, which the loop
        // guard turns into an empty list.
        sqlite3_prepare_v2(db,
                           "SELECT empresa, codigo FROM empleados WHERE activo = 1 "
                           "ORDER BY empresa, codigo",
                           -1, &raw, nullptr);
        SqliteStatement statement(raw);
        while (raw && sqlite3_step(raw) == SQLITE_ROW)
            employees.append({sqlite3_column_int(raw, 0), sqlite3_column_int(raw, 1)});
    }
    // With no active employees there is nothing to pick from; this is treated as success, not an
    // error.
    if (employees.isEmpty())
        return {};

    DemoInserter accesses(db, "INSERT INTO drelmo_accesos (empresa, codigo, fecha, accion, "
                              "direccion_ip) VALUES (?,?,?,?,?)");
    DemoRandom rng = DemoRandom::stream("drelmo_accesos");
    const char *const actions[] = {"Consulta de recibo",      "Descarga de recibo PDF",
                                   "Descarga de CFDI XML",    "Consulta de vacaciones",
                                   "Solicitud de vacaciones", "Cambio de password"};
    for (QDate date(2024, 1, 2); date <= QDate(2024, 6, 28); date = date.addDays(1)) {
        if (date.dayOfWeek() > 5)
            continue;
        const int visits = rng.between(0, 4);
        for (int v = 0; v < visits; ++v) {
            const auto &[company, code] =
                employees.at(rng.between(0, static_cast<int>(employees.size()) - 1));
            const QTime time(rng.between(7, 21), rng.between(0, 59), rng.between(0, 59));
            // The second octet is the company number, so company 2 gives addresses 10.2.x.y.
            const QString ip = QStringLiteral("10.%1.%2.%3")
                                   .arg(company)
                                   .arg(rng.between(0, 20))
                                   .arg(rng.between(2, 254));
            accesses.insert({company, code,
                             date.toString(Qt::ISODate) + QLatin1Char(' ') +
                                 time.toString(QStringLiteral("HH:mm:ss")),
                             QString::fromLatin1(rng.pick(actions)), ip});
        }
    }
    return accesses.result();
}

} // namespace

// The demo data of the session.
Result<void> DemoAreas::session(sqlite3 *db)
{
    // The steps run in this order and stop at the first failure; selfServiceAccesses comes last
    // because it reads empleados rows.
    for (Result<void> (*step)(sqlite3 *) :
         {&users, &settings, &activityLog, &selfServiceAccesses}) {
        if (Result<void> done = step(db); !done)
            return done;
    }
    return {};
}
