/*
 * Builds the HR and self-service demo tables from the payroll data already in the database.
 * Generator::run first calls read, which loads companies, employees, IMSS movements, payroll
 * lines, site accesses, minimum wages and departments into member containers. It then calls each
 * generation step in a fixed order, and every step writes its rows through DemoInserter. Each step
 * opens its own named DemoRandom stream. trainingCatalogue reads back the rh_cursos rows that
 * courses wrote, so courses must run before it.
 */
#include "demo/DemoAreas.h"

#include "demo/DemoInserter.h"
#include "demo/DemoRandom.h"
#include "demo/DemoReader.h"
#include "demo/Sqlite.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QTime>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

// The demo data of HR and self-service: what human resources keeps of the
// people the payroll area pays. The indicators are not stored; the procedures
// compute them from the payroll area's movements, incidents and lines.
namespace {

// --- catalogues ---------------------------------------------------------------------------

struct CompanyPlace
{
    // Company number as read from empresas.empresa; placeOf matches on it.
    int company;
    // Telephone area code; people() checks for a third character to choose a 7-digit local number
    // for three-digit codes and an 8-digit one for two-digit codes.
    const char *areaCode;
    // nullptr-terminated, like every name list here, because countOf and pickFrom find the end by
    // that terminator.
    const char *const *neighbourhoods;
    const char *const *streets;
};

// Drawn from by pickFrom for the employee's colonia; the trailing nullptr marks the end.
const char *const kLeonNeighbourhoods[] = {
    "Centro",  "Jardines del Moral",  "San Juan de Dios", "León Moderno", "El Coecillo",
    "Obregón", "Valle del Campestre", "Las Américas",     "San Miguel",   "Industrial Delta",
    nullptr};
const char *const kMonterreyNeighbourhoods[] = {
    "Centro",        "Mitras Centro", "Obispado", "Contry", "Cumbres", "Vista Hermosa",
    "Independencia", "Linda Vista",   "Moderna",  "Roma",   nullptr};
const char *const kVallartaNeighbourhoods[] = {
    "Centro",      "Emiliano Zapata",  "Versalles", "5 de Diciembre", "Las Juntas",
    "El Pitillal", "Fluvial Vallarta", "Bobadilla", "Ixtapa",         "Jardines Vallarta",
    nullptr};
// One street list is shared by all three places; people() appends a house number from 1 to 2999.
const char *const kStreets[] = {"Calle Hidalgo",     "Calle Morelos",   "Av. Juárez",
                                "Calle Allende",     "Calle Aldama",    "Calle Madero",
                                "Av. Insurgentes",   "Calle Guerrero",  "Calle Independencia",
                                "Calle Pino Suárez", "Calle Zaragoza",  "Calle Matamoros",
                                "Av. Revolución",    "Calle 5 de Mayo", "Calle Niños Héroes",
                                "Calle Abasolo",     "Calle Galeana",   "Calle Ocampo",
                                "Av. Constitución",  "Calle Libertad",  nullptr};

// One entry per company, 1 to 3; an unknown company falls back to the first entry through placeOf.
const CompanyPlace kPlaces[] = {
    {1, "477", kLeonNeighbourhoods, kStreets},
    {2, "81", kMonterreyNeighbourhoods, kStreets},
    {3, "322", kVallartaNeighbourhoods, kStreets},
};

// Linear search over kPlaces; a company with no entry gets kPlaces[0] instead of an error, so the
// caller always receives a valid place.
const CompanyPlace &placeOf(int company)
{
    for (const CompanyPlace &p : kPlaces) {
        if (p.company == company)
            return p;
    }
    return kPlaces[0];
}

// Counts the entries before the nullptr terminator; the list must end with nullptr or the loop
// runs on past it.
int countOf(const char *const *list)
{
    int n = 0;
    while (list[n])
        ++n;
    return n;
}

// Uniform pick over the whole list, recounted on every call; the list must hold at least one
// entry, otherwise the range would be 0 to -1.
const char *pickFrom(DemoRandom &rng, const char *const *list)
{
    return list[rng.between(0, countOf(list) - 1)];
}

// Birth states as the CURP writes them.
const char *const kStateNames[][2] = {
    {"AS", "Aguascalientes"}, {"BC", "Baja California"}, {"BS", "Baja California Sur"},
    {"CC", "Campeche"},       {"CL", "Coahuila"},        {"CM", "Colima"},
    {"CS", "Chiapas"},        {"CH", "Chihuahua"},       {"DF", "Ciudad de México"},
    {"DG", "Durango"},        {"GT", "Guanajuato"},      {"GR", "Guerrero"},
    {"HG", "Hidalgo"},        {"JC", "Jalisco"},         {"MC", "México"},
    {"MN", "Michoacán"},      {"MS", "Morelos"},         {"NT", "Nayarit"},
    {"NL", "Nuevo León"},     {"OC", "Oaxaca"},          {"PL", "Puebla"},
    {"QT", "Querétaro"},      {"QR", "Quintana Roo"},    {"SP", "San Luis Potosí"},
    {"SL", "Sinaloa"},        {"SR", "Sonora"},          {"TC", "Tabasco"},
    {"TS", "Tamaulipas"},     {"TL", "Tlaxcala"},        {"VZ", "Veracruz"},
    {"YN", "Yucatán"},        {"ZS", "Zacatecas"},
};

// code is the two characters CURP.mid(11, 2) passed by people(); any code missing from
// kStateNames, for example a blank one, yields the foreign-born text.
QString stateName(const QString &code)
{
    for (const auto &s : kStateNames) {
        if (code == QLatin1String(s[0]))
            return QString::fromUtf8(s[1]);
    }
    return QStringLiteral("Nacido en el extranjero");
}

// Given names for fathers; also used for instructors and male applicants.
const char *const kFathers[] = {"JUAN",      "JOSÉ",    "LUIS",     "CARLOS",  "JORGE",  "MIGUEL",
                                "FRANCISCO", "RAMÓN",   "PEDRO",    "ANTONIO", "MANUEL", "RAFAEL",
                                "ALFONSO",   "ERNESTO", "SALVADOR", nullptr};
// Given names for mothers; also used for instructors and female applicants.
const char *const kMothers[] = {
    "MARÍA",  "GUADALUPE", "ROSA",   "JOSEFINA", "TERESA", "MARTHA", "ESPERANZA", "CARMEN",
    "ALICIA", "LETICIA",   "SILVIA", "PATRICIA", "ELENA",  "IRMA",   "GLORIA",    nullptr};
// Surnames used for the grandparents' side of the parents' names, instructors and applicants.
const char *const kSurnames[] = {
    "HERNÁNDEZ", "GARCÍA",  "MARTÍNEZ", "LÓPEZ",  "GONZÁLEZ", "RODRÍGUEZ", "PÉREZ",
    "SÁNCHEZ",   "RAMÍREZ", "CRUZ",     "FLORES", "GÓMEZ",    "MORALES",   "VÁZQUEZ",
    "REYES",     "JIMÉNEZ", "TORRES",   "DÍAZ",   "RUIZ",     "MENDOZA",   nullptr};

// A language and the nullptr-terminated list of schools where it may have been studied.
struct LanguageRow
{
    const char *language;
    const char *const *schools;
};

const char *const kEnglishSchools[] = {
    "Instituto Anglo Mexicano de Cultura", "Harmon Hall", "Berlitz",
    "Centro de Idiomas de la universidad", "Interlingua", nullptr};
const char *const kFrenchSchools[] = {"Alianza Francesa", "Centro de Idiomas de la universidad",
                                      nullptr};
const char *const kGermanSchools[] = {"Instituto Goethe", "Centro de Idiomas de la universidad",
                                      nullptr};
const char *const kItalianSchools[] = {"Istituto Italiano di Cultura",
                                       "Centro de Idiomas de la universidad", nullptr};

// languagesAndSchooling always uses entry 0 for an employee's first language and draws the second
// from entries 1 to 3.
const LanguageRow kLanguages[] = {
    {"Inglés", kEnglishSchools},
    {"Francés", kFrenchSchools},
    {"Alemán", kGermanSchools},
    {"Italiano", kItalianSchools},
};

// Specialities for path index 3 (Licenciatura).
const char *const kDegrees[] = {"Contaduría Pública",
                                "Administración de Empresas",
                                "Ingeniería Industrial",
                                "Derecho",
                                "Psicología Organizacional",
                                "Mercadotecnia",
                                "Ingeniería Mecánica",
                                "Relaciones Industriales",
                                "Sistemas Computacionales",
                                "Administración Turística",
                                "Gastronomía",
                                nullptr};
// Specialities for path index 2 when the third level is a technical course instead of
// Preparatoria.
const char *const kTechnical[] = {"Técnico en Mantenimiento Industrial",
                                  "Técnico en Contabilidad",
                                  "Técnico en Electricidad",
                                  "Técnico en Soldadura",
                                  "Técnico en Hotelería",
                                  "Técnico en Logística",
                                  nullptr};
// Specialities for path index 4 (Maestría).
const char *const kMasters[] = {"Maestría en Administración", "Maestría en Finanzas",
                                "Maestría en Recursos Humanos", nullptr};

// Courses anyone may take, and those of one company.
const char *const kCommonCourses[] = {"Seguridad e higiene en el trabajo",
                                      "Primeros auxilios",
                                      "Protección civil y evacuación",
                                      "Código de ética y conducta",
                                      "Prevención de riesgos psicosociales (NOM-035)",
                                      nullptr};
// courses() draws from this list only for staff employees.
const char *const kOfficeCourses[] = {
    "Excel intermedio",       "Excel avanzado",        "Liderazgo y trabajo en equipo",
    "Reforma fiscal vigente", "Comunicación efectiva", nullptr};
// Indexed by company number minus one. Every row has seven slots, so a list of five courses
// carries two nullptrs and a list of six carries one; each row therefore stays terminated for
// pickFrom and for trainingCatalogue's loop.
const char *const kCompanyCourses[][7] = {
    {"Atención al cliente", "Manejo defensivo", "Control de inventarios", "Técnicas de venta",
     "Manejo de montacargas", nullptr, nullptr},
    {"Soldadura MIG y TIG", "Calidad ISO 9001", "Manejo de montacargas", "Mantenimiento preventivo",
     "Lectura de planos", "Metrología básica", nullptr},
    {"Servicio al huésped", "Manejo higiénico de alimentos (Distintivo H)", "Inglés para servicio",
     "Protocolo de limpieza de habitaciones", "Coctelería básica", nullptr, nullptr},
};

// Who trains the companies' staff.
const char *const kInstitutions[] = {"Instituto de Capacitación para el Trabajo",
                                     "Cruz Roja Mexicana",
                                     "Cámara Nacional de Comercio",
                                     "Consultores en Seguridad Industrial del Bajío",
                                     "Centro de Idiomas del Bajío",
                                     "Universidad Tecnológica de León",
                                     nullptr};

// What is lent to an employee in custody, and its value range in pesos.
struct CustodyItem
{
    const char *description;
    int lowest;
    int highest;
};
// lowest and highest are whole pesos; custody() multiplies the draw by 100 to store cents.
const CustodyItem kCustodyItems[] = {
    {"Computadora portátil", 9000, 22000},
    {"Teléfono celular", 3000, 9000},
    {"Tableta", 4000, 8000},
    {"Radio portátil", 1500, 3500},
    {"Herramienta de taller", 800, 6000},
    {"Equipo de protección personal", 500, 2500},
    {"Uniformes", 600, 1800},
};

// --- reading back -------------------------------------------------------------------------

using DemoReader::dateAt;
using DemoReader::eachRow;
using DemoReader::textAt;

// A company as read from empresas, with the fields the steps need.
struct Company
{
    // empresas.empresa.
    int number;
    // Written as the población of personal data and schooling.
    QString city;
    // codigo_postal parsed from text; people() keeps its thousands and replaces the rest.
    int postalCode;
    QDate operatingEnd; // last day of the operating month
    // Payroll type of the company's director, set at the end of read(); it stays 0 for a company
    // without a director.
    int staffPayroll = 0;
};

// An employee as the payroll area stored them, plus the derived director and staff flags.
struct Employee
{
    int company;
    int code;
    // True when sexo is exactly "M".
    bool female;
    QDate born;
    // Characters 12 and 13 (mid(11, 2)) give the birth-state code.
    QString curp;
    QString rfc;
    // Affiliation number; it keys rh_personas, rh_idiomas, rh_escolaridad and earlier employments.
    QString nss;
    // Upper-cased on reading so the parents' names built from it match the capitalised name lists.
    QString paternal;
    QString maternal;
    int payroll;
    int centre;
    QString position;
    QDate hired;
    QDate left;
    // Integrated daily wage in cents, as sdi_cent.
    qint64 sdi;
    // Empty when credito_infonavit is NULL; employments() treats empty as no housing credit.
    QString housingCredit;
    // Set only by an exact match of the position text.
    bool director;
    // True when the employee's payroll type equals the company's staffPayroll.
    bool staff = false;
};

using Key = std::pair<int, int>; // company, employee code

// Inclusive on both ends, so first = Jan 1 and last = Jan 31 adds 0 to 30 days; a last on or
// before first returns first without consuming a draw.
QDate dayBetween(DemoRandom &rng, const QDate &first, const QDate &last)
{
    if (last <= first)
        return first;
    return first.addDays(rng.between64(0, first.daysTo(last)));
}

// The database keeps the site's passwords as the program scrambles them.
QString scrambled(const QString &password)
{
    // Shifts each character code by +9, +8, +10 in turn for positions 0, 1, 2 and repeats, modulo
    // 256: for example 'a' (97) at position 0 becomes 106.
    QString out = password;
    for (int i = 0; i < out.size(); ++i)
        out[i] = QChar((out.at(i).unicode() + 10 - (i + 1) % 3) % 256);
    return out;
}

// Wraps the SQLite or reader detail under one fixed user-facing message.
Result<void> failure(const QString &detail)
{
    return Error{QStringLiteral("No se pudo generar la base de datos de demostración."), detail};
}

// Holds everything read back from the payroll area and runs the HR generation steps over it.
class Generator
{
public:
    // db must already hold the payroll area's tables, because read() queries them before any step
    // runs.
    explicit Generator(sqlite3 *db) : m_db(db) {}

    // Stops at the first failing result and returns it, so the later steps never run on a partly
    // read state.
    Result<void> run()
    {
        if (Result<void> r = read(); !r)
            return r;
        // The order matters: trainingCatalogue queries rh_cursos, which courses writes earlier in
        // this list.
        for (Result<void> (Generator::*step)() :
             {&Generator::people, &Generator::employments, &Generator::earlierEmployments,
              &Generator::languagesAndSchooling, &Generator::courses, &Generator::chartKinds,
              &Generator::selfService, &Generator::trainingCatalogue, &Generator::applications,
              &Generator::custody}) {
            if (Result<void> r = (this->*step)(); !r)
                return r;
        }
        return {};
    }

private:
    // Runs each query only while error is still empty, so the first reader error skips the rest
    // and is reported through failure.
    Result<void> read()
    {
        QString error = eachRow(
            m_db,
            "SELECT empresa, ciudad, codigo_postal, ayo_operacion, mes_operacion FROM empresas "
            "ORDER BY empresa",
            [this](sqlite3_stmt *st) {
                // The operating month's last day: year 2024, month 4 gives 2024-04-01, plus one
                // month minus one day, 2024-04-30.
                const QDate first(sqlite3_column_int(st, 3), sqlite3_column_int(st, 4), 1);
                m_companies.push_back({sqlite3_column_int(st, 0), textAt(st, 1),
                                       textAt(st, 2).toInt(), first.addMonths(1).addDays(-1)});
            });
        // Employees in company and code order, so later loops over m_employees visit them the same
        // way on every run.
        if (error.isEmpty())
            error = eachRow(
                m_db,
                "SELECT empresa, codigo, sexo, fecha_nacimiento, curp, rfc, afiliacion, "
                "apellido_paterno, apellido_materno, tipo_nomina, centro, puesto, fecha_ingreso, "
                "fecha_baja, sdi_cent, credito_infonavit FROM empleados ORDER BY empresa, codigo",
                [this](sqlite3_stmt *st) {
                    Employee e;
                    e.company = sqlite3_column_int(st, 0);
                    e.code = sqlite3_column_int(st, 1);
                    // Only the exact value "M" sets female; any other value, NULL included, leaves
                    // it false.
                    e.female = textAt(st, 2) == QLatin1String("M");
                    e.born = dateAt(st, 3);
                    e.curp = textAt(st, 4);
                    e.rfc = textAt(st, 5);
                    e.nss = textAt(st, 6);
                    e.paternal = textAt(st, 7).toUpper();
                    e.maternal = textAt(st, 8).toUpper();
                    e.payroll = sqlite3_column_int(st, 9);
                    e.centre = sqlite3_column_int(st, 10);
                    e.position = textAt(st, 11);
                    e.hired = dateAt(st, 12);
                    e.left = dateAt(st, 13);
                    e.sdi = sqlite3_column_int64(st, 14);
                    // A NULL credit leaves housingCredit empty; the text of a non-NULL one is kept
                    // as read.
                    if (sqlite3_column_type(st, 15) != SQLITE_NULL)
                        e.housingCredit = textAt(st, 15);
                    // A company may have more than one match; the staffPayroll loop below then
                    // takes the last one found.
                    e.director = e.position == QLatin1String("Director General");
                    m_employees.push_back(e);
                });
        // Who came back to a company: they keep to the one employer here.
        if (error.isEmpty())
            error = eachRow(
                m_db,
                "SELECT DISTINCT empresa, codigo FROM movimientos_imss "
                "WHERE movimiento = 'RI'",
                [this](sqlite3_stmt *st) {
                    // Employees with a movement of kind RI; earlierEmployments skips them.
                    m_reentries.insert({sqlite3_column_int(st, 0), sqlite3_column_int(st, 1)});
                });
        // Paid overtime makes a mixed wage.
        if (error.isEmpty())
            error = eachRow(
                m_db,
                "SELECT DISTINCT empresa, codigo FROM nomina_lineas "
                "WHERE concepto IN (5, 6)",
                [this](sqlite3_stmt *st) {
                    // Employees with payroll lines of concepts 5 or 6 (the overtime the comment
                    // above names); used for the Mixto salary type.
                    m_overtime.insert({sqlite3_column_int(st, 0), sqlite3_column_int(st, 1)});
                });
        // The first Infonavit discount, and the first period paid at all.
        if (error.isEmpty())
            error =
                eachRow(m_db,
                        "SELECT l.empresa, l.codigo, min(p.fecha_inicio), "
                        "min(CASE WHEN l.concepto = 203 THEN p.fecha_inicio END) "
                        "FROM nomina_lineas AS l JOIN periodos AS p ON p.empresa = l.empresa "
                        "AND p.tipo_nomina = l.tipo_nomina AND p.ayo_operacion = "
                        "l.ayo_operacion AND p.periodo = l.periodo "
                        "WHERE l.nomina = 'ORD' AND l.concepto IN (1, 203) "
                        "GROUP BY l.empresa, l.codigo",
                        [this](sqlite3_stmt *st) {
                            // first is the earliest period start among ordinary lines of concept 1
                            // or 203; second is the earliest of concept 203 alone and is an
                            // invalid date when the employee has none.
                            m_firstPaid[{sqlite3_column_int(st, 0), sqlite3_column_int(st, 1)}] = {
                                dateAt(st, 2), dateAt(st, 3)};
                        });
        if (error.isEmpty())
            error = eachRow(m_db,
                            "SELECT m.empresa, m.codigo, m.sueldo_diario_cent FROM "
                            "movimientos_imss AS m JOIN empleados AS e ON e.empresa = m.empresa "
                            "AND e.codigo = m.codigo AND e.fecha_ingreso = m.fecha "
                            "WHERE m.movimiento IN ('A', 'RI')",
                            [this](sqlite3_stmt *st) {
                                // The wage of the A or RI movement dated on the employee's
                                // fecha_ingreso; when several match, the last row read wins.
                                m_hireWage[{sqlite3_column_int(st, 0), sqlite3_column_int(st, 1)}] =
                                    sqlite3_column_int64(st, 2);
                            });
        if (error.isEmpty())
            error = eachRow(
                m_db, "SELECT DISTINCT empresa, codigo FROM drelmo_accesos",
                [this](sqlite3_stmt *st) {
                    m_siteUsers.insert({sqlite3_column_int(st, 0), sqlite3_column_int(st, 1)});
                });
        if (error.isEmpty())
            error = eachRow(m_db, "SELECT ayo, salario_minimo_cent FROM salarios_minimos",
                            [this](sqlite3_stmt *st) {
                                // Cents per year; earlierEmployments looks up the year an earlier
                                // job ended.
                                m_minimumWage[sqlite3_column_int(st, 0)] =
                                    sqlite3_column_int64(st, 1);
                            });
        if (error.isEmpty())
            error = eachRow(
                m_db,
                "SELECT empresa, departamento, centro FROM departamentos "
                "ORDER BY empresa, departamento",
                [this](sqlite3_stmt *st) {
                    // Keyed by company and cost centre (column 2), each list in department order.
                    m_departments[{sqlite3_column_int(st, 0), sqlite3_column_int(st, 2)}].append(
                        sqlite3_column_int(st, 1));
                });
        // Only a reader error is reported; empty tables still reach the loops below.
        if (!error.isEmpty())
            return failure(error);
        // The director's payroll type is that of the office staff.
        for (Company &c : m_companies) {
            for (const Employee &e : m_employees) {
                if (e.company == c.number && e.director)
                    c.staffPayroll = e.payroll;
            }
        }
        // Must follow the loop above, because staff compares against the final staffPayroll.
        for (Employee &e : m_employees)
            e.staff = e.payroll == company(e.company).staffPayroll;
        return {};
    }

    // Falls back to the first company when the number is unknown; m_companies must not be empty.
    const Company &company(int number) const
    {
        for (const Company &c : m_companies) {
            if (c.number == number)
                return c;
        }
        return m_companies.front();
    }

    // Where each person lives, was born, and who the parents are.
    Result<void> people()
    {
        // Writes one rh_personas row per employee, keyed by the affiliation number.
        DemoRandom rng = DemoRandom::stream("rh_personas");
        DemoInserter rows(m_db, "INSERT INTO rh_personas (afiliacion, domicilio, colonia, "
                                "poblacion, codigo_postal, telefono, estado_nacimiento, padre, "
                                "madre) VALUES (?,?,?,?,?,?,?,?,?)");
        for (const Employee &e : m_employees) {
            const CompanyPlace &place = placeOf(e.company);
            const Company &c = company(e.company);
            const QString street = QString::fromUtf8(pickFrom(rng, place.streets)) +
                                   QStringLiteral(" %1").arg(rng.between(1, 2999));
            const QString neighbourhood = QString::fromUtf8(pickFrom(rng, place.neighbourhoods));
            // Keeps the company's thousands: 37160 becomes 37000 plus 0 to 699, a code from 37000
            // to 37699.
            const int postalCode = c.postalCode / 1000 * 1000 + rng.between(0, 699);
            // A three-digit area code gets a 7-digit number from 0 to 9999999 and a two-digit code
            // an 8-digit one, zero-padded, so the area code and the local number always total ten
            // digits.
            const QString local =
                QStringLiteral("%1").arg(rng.between(0, place.areaCode[2] ? 9999999 : 99999999),
                                         place.areaCode[2] ? 7 : 8, 10, QLatin1Char('0'));
            // The last four digits follow the dash: "477" with 0012345 becomes "(477) 001-2345".
            const QString phone = QStringLiteral("(%1) %2-%3")
                                      .arg(QLatin1String(place.areaCode),
                                           local.left(local.size() - 4), local.right(4));
            // The father's name starts with the employee's paternal surname and the mother's with
            // the maternal one, each followed by a drawn second surname and a given name.
            const QString father = e.paternal + QLatin1Char(' ') +
                                   QString::fromUtf8(pickFrom(rng, kSurnames)) + QLatin1Char(' ') +
                                   QString::fromUtf8(pickFrom(rng, kFathers));
            const QString mother = e.maternal + QLatin1Char(' ') +
                                   QString::fromUtf8(pickFrom(rng, kSurnames)) + QLatin1Char(' ') +
                                   QString::fromUtf8(pickFrom(rng, kMothers));
            // The birth state is read from the CURP, not drawn.
            rows.insert({e.nss, street, neighbourhood, c.city, postalCode, phone,
                         stateName(e.curp.mid(11, 2)), father, mother});
        }
        return rows.result();
    }

    // The salary type and the terms of the Infonavit credits the payroll discounts.
    Result<void> employments()
    {
        // Writes salary type and Infonavit terms for every employee; the Infonavit columns are
        // NULL for those without a credit.
        DemoRandom rng = DemoRandom::stream("rh_empleados");
        DemoInserter rows(m_db, "INSERT INTO rh_empleados (empresa, codigo, tipo_salario, "
                                "infonavit_tipo, infonavit_porcentaje, infonavit_otorgamiento, "
                                "infonavit_inicio, infonavit_amortizacion_cent) "
                                "VALUES (?,?,?,?,?,?,?,?)");
        for (const Employee &e : m_employees) {
            const Key key{e.company, e.code};
            // Mixto only for non-staff employees who have overtime lines; everyone else is Fijo.
            const QString salaryType = !e.staff && m_overtime.contains(key)
                                           ? QStringLiteral("Mixto")
                                           : QStringLiteral("Fijo");
            // Drawn before the credit check, so each employee consumes the same number of draws
            // whether or not they hold a credit.
            const QDate grantDraw = dayBetween(rng, e.hired.addDays(60), e.hired.addDays(900));
            const int lead = rng.between(20, 60);
            if (e.housingCredit.isEmpty()) {
                rows.insert({e.company, e.code, salaryType, {}, {}, {}, {}, {}});
                continue;
            }
            // A first discount in the first period paid means the credit is older than
            // the payroll kept here.
            const auto paid = m_firstPaid.find(key);
            // Three cases. When the first discount is later than the first paid period, the credit
            // starts at that discount. When the discount falls in the first paid period, start may
            // be the earlier grantDraw. With no discount line, grantDraw is capped at 2024-04-30
            // and never placed before the hire date.
            QDate start;
            if (paid != m_firstPaid.end() && paid->second.second.isValid() &&
                paid->second.second > paid->second.first)
                start = paid->second.second;
            else if (paid != m_firstPaid.end() && paid->second.second.isValid())
                start = std::min(grantDraw, paid->second.second);
            else
                start = std::max(e.hired, std::min(grantDraw, QDate(2024, 4, 30)));
            // Grant precedes start by 20 to 60 days but never precedes hiring: start 2023-03-01
            // with lead 30 gives 2023-01-30.
            const QDate grant = std::max(e.hired, start.addDays(-lead));
            // Monthly amortisation is 20% of 30.4 days of SDI: an sdi of 50000 cents gives 50000 *
            // 30.4 * 0.20 = 304000 cents, matching the 20.0 percentage written beside it.
            const qint64 monthly = std::llround(double(e.sdi) * 30.4 * 0.20);
            rows.insert({e.company, e.code, salaryType, QStringLiteral("Porcentaje"), 20.0, grant,
                         start, monthly});
        }
        return rows.result();
    }

    // A few people worked for another of the companies before the payroll years.
    Result<void> earlierEmployments()
    {
        // Writes rows only for employees chosen here, placed in the next company (1 to 2, 2 to 3,
        // 3 to 1).
        DemoRandom rng = DemoRandom::stream("rh_empleos_anteriores");
        DemoInserter rows(m_db,
                          "INSERT INTO rh_empleos_anteriores (empresa, codigo, afiliacion, "
                          "tipo_nomina, centro, departamento, horario, puesto, sindicalizado, "
                          "tipo_salario, fecha_ingreso, fecha_baja, fecha_aviso_alta, "
                          "fecha_aviso_baja, motivo_baja, sueldo_diario_cent, sdi_cent) "
                          "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
        // Next code offset per company, starting at 0 through the map's default, so codes run
        // 9001, 9002 and on.
        std::map<int, int> nextCode;
        for (const Employee &e : m_employees) {
            // Every draw is made before the skip tests, so each employee consumes the same draws
            // whether or not a row is written.
            const bool chosen = rng.chance(4);
            const int gapDays = rng.between(60, 500);
            const int lengthDays = rng.between(240, 1400);
            const int pick = rng.between(0, 999);
            const int wagePercent = rng.between(72, 90);
            const bool ended = rng.chance(75);
            const int noticeIn = rng.between(0, 4);
            const int noticeOut = rng.between(0, 4);
            // Directors, employees who have left and employees with a re-entry get no earlier
            // employment.
            if (!chosen || e.director || e.left.isValid() ||
                m_reentries.contains({e.company, e.code}))
                continue;
            // The earlier job ends gapDays before the hire and no later than 2021-11-30: hired
            // 2022-05-01 with a gap of 100 gives 2022-01-21, which is capped to 2021-11-30; a
            // length of 400 then starts it on 2020-10-26.
            const QDate leftThen = std::min(e.hired.addDays(-gapDays), QDate(2021, 11, 30));
            const QDate hiredThen = leftThen.addDays(-lengthDays);
            // Skipped when the earlier job would have begun before the person turned 18 or before
            // 2006.
            if (hiredThen < std::max(e.born.addYears(18), QDate(2006, 1, 1)))
                continue;
            // Cycles 1 to 2, 2 to 3 and 3 to 1.
            const int other = e.company % 3 + 1;
            // The same kind of work in the other company: one of its positions of that staff.
            std::vector<const Employee *> peers;
            for (const Employee &o : m_employees) {
                if (o.company == other && !o.director && o.staff == e.staff)
                    peers.push_back(&o);
            }
            if (peers.empty())
                continue;
            // pick modulo the number of peers chooses the position, payroll type and centre copied
            // into the row.
            const Employee &peer = *peers.at(size_t(pick) % peers.size());
            const QList<int> departments = m_departments.value({other, peer.centre});
            // The minimum wage of the year the job ended, else the earliest year's;
            // salarios_minimos must not be empty, or begin() is the end.
            const qint64 minimum = m_minimumWage.count(leftThen.year())
                                       ? m_minimumWage.at(leftThen.year())
                                       : m_minimumWage.begin()->second;
            // Paid somewhat less then than on joining the present employer.
            const qint64 hireWage = m_hireWage.count({e.company, e.code})
                                        ? m_hireWage.at({e.company, e.code})
                                        : peer.sdi * 10000 / 10493;
            // 72 to 90 percent of the hire wage, never below the minimum wage.
            const qint64 wage = std::max(minimum, hireWage * wagePercent / 100);
            const int code = 9001 + nextCode[other]++;
            // The department is drawn with pick modulo the list size, and the max with 1 avoids a
            // modulo by zero; an empty list gives 0. The last value turns wage into SDI with
            // rounding: 30000 * 10493 + 5000 = 314795000, divided by 10000 gives 31479.
            rows.insert({other, code, e.nss, peer.payroll, peer.centre,
                         departments.value(pick % std::max<qsizetype>(1, departments.size())),
                         e.staff ? 1 : 2, peer.position, e.staff ? 0 : 1, QStringLiteral("Fijo"),
                         hiredThen, leftThen, hiredThen.addDays(noticeIn),
                         leftThen.addDays(noticeOut),
                         ended ? QStringLiteral("2") : QStringLiteral("1"), wage,
                         (wage * 10493 + 5000) / 10000});
        }
        return rows.result();
    }

    Result<void> languagesAndSchooling()
    {
        // Writes schooling and language rows, both keyed by affiliation number.
        DemoRandom rng = DemoRandom::stream("rh_idiomas_escolaridad");
        DemoInserter languages(m_db, "INSERT INTO rh_idiomas (afiliacion, idioma, habla, escribe, "
                                     "lee, instituto, ayo_inicial, ayo_final) "
                                     "VALUES (?,?,?,?,?,?,?,?)");
        DemoInserter schooling(m_db, "INSERT INTO rh_escolaridad (afiliacion, nivel, especialidad, "
                                     "comprobante, poblacion, ayo_inicial, ayo_final) "
                                     "VALUES (?,?,?,?,?,?,?)");
        for (const Employee &e : m_employees) {
            const int born = e.born.year();
            const QString city = company(e.company).city;
            // Office staff studied further; some of the workers finished high school.
            const int levels = e.director       ? 5
                               : e.staff        ? rng.between(3, 4)
                               : rng.chance(35) ? 3
                                                : rng.between(1, 2);
            // Only a non-staff employee whose highest level is the third may have a technical
            // course there.
            const bool technical = !e.staff && levels == 3 && rng.chance(40);
            struct Level
            {
                const char *name;
                int from;
                int to;
                const char *proof;
            };
            // Each level with the ages at which it began and ended; index i matches the speciality
            // cases in the loop.
            const Level path[] = {
                {"Primaria", 6, 12, "Certificado"},
                {"Secundaria", 12, 15, "Certificado"},
                {technical ? "Carrera técnica" : "Preparatoria", 15, 18,
                 technical ? "Título" : "Certificado"},
                {"Licenciatura", 18, 23, "Cédula profesional"},
                {"Maestría", 25, 27, "Título"},
            };
            // Only the highest levels are kept on file.
            for (int i = std::max(0, levels - 2); i < levels; ++i) {
                const Level &l = path[i];
                QString speciality = QStringLiteral("General");
                if (i == 2 && technical)
                    speciality = QString::fromUtf8(pickFrom(rng, kTechnical));
                else if (i == 3)
                    speciality = QString::fromUtf8(pickFrom(rng, kDegrees));
                else if (i == 4)
                    speciality = QString::fromUtf8(pickFrom(rng, kMasters));
                // University and master's years may start 0 to 3 years late: born 1990 with a
                // delay of 2 gives Licenciatura from 2010 to 2015.
                const int delay = i >= 3 ? rng.between(0, 3) : 0;
                schooling.insert({e.nss, QString::fromUtf8(l.name), speciality,
                                  QString::fromUtf8(l.proof), city, born + l.from + delay,
                                  born + l.to + delay});
            }
            // Company 3 is the likeliest to record a language, then staff, then workers.
            const int chance = e.company == 3 ? 45 : e.staff ? 40 : 10;
            if (rng.chance(chance)) {
                const int count = rng.chance(20) ? 2 : 1;
                for (int i = 0; i < count; ++i) {
                    // The first language is always kLanguages[0]; a second one is drawn from
                    // entries 1 to 3.
                    const LanguageRow &l = kLanguages[i == 0 ? 0 : rng.between(1, 3)];
                    const int speaks = rng.between(3, 10) * 10;
                    // Writing is up to 30 points below speaking, never under 20; reading is up to
                    // 20 above it, capped at 100. Speaks 50 gives writes 20 to 50 and reads 50 to
                    // 70.
                    const int writes = std::max(20, speaks - rng.between(0, 3) * 10);
                    const int reads = std::min(100, speaks + rng.between(0, 2) * 10);
                    const int from = born + rng.between(14, 24);
                    languages.insert({e.nss, QString::fromUtf8(l.language), speaks, writes, reads,
                                      QString::fromUtf8(pickFrom(rng, l.schools)), from,
                                      from + rng.between(1, 4)});
                }
            }
        }
        // Both inserters are checked; the first failure is returned.
        if (Result<void> r = languages.result(); !r)
            return r;
        return schooling.result();
    }

    // Courses taken while employed, up to the last payroll day.
    Result<void> courses()
    {
        // Writes up to four distinct courses per employee, dated within their employment.
        DemoRandom rng = DemoRandom::stream("rh_cursos");
        DemoInserter rows(m_db, "INSERT INTO rh_cursos (empresa, codigo, curso, calificacion, "
                                "fecha) VALUES (?,?,?,?,?)");
        // Courses are dated no later than this day for employees who have not left.
        const QDate lastDay(2024, 4, 30);
        for (const Employee &e : m_employees) {
            // No course is dated before 2019.
            const QDate from = std::max(e.hired, QDate(2019, 1, 1));
            const QDate to = e.left.isValid() ? e.left : lastDay;
            const int count = rng.between(0, 4);
            QSet<QString> taken;
            for (int i = 0; i < count; ++i) {
                const int kind = rng.between(0, 2);
                // Kind 0 draws a common course; kind 1 draws an office course for staff; otherwise
                // the company's own list, indexed by company number minus one, so the company must
                // be 1 to 3.
                const char *const *list = kind == 0              ? kCommonCourses
                                          : kind == 1 && e.staff ? kOfficeCourses
                                                                 : kCompanyCourses[e.company - 1];
                const QString course = QString::fromUtf8(pickFrom(rng, list));
                const QDate day = dayBetween(rng, from, to);
                // Grades from 70.0 to 100.0 in steps of 0.5.
                const double grade = rng.between(140, 200) / 2.0;
                // Checked after all draws: an employment that ends on or before from yields no
                // course, and a repeated course is dropped, so count is only an upper bound.
                if (from >= to || taken.contains(course))
                    continue;
                taken.insert(course);
                rows.insert({e.company, e.code, course, grade, day});
            }
        }
        return rows.result();
    }

    // Bars for company 1 and for several companies, lines for company 2; company 3
    // has never chosen one.
    Result<void> chartKinds()
    {
        // Company 0 is the row the comment above calls several companies.
        DemoInserter rows(m_db, "INSERT INTO rhindicacng (empresa, tipografica) VALUES (?,?)");
        rows.insert({0, 3});
        rows.insert({1, 3});
        rows.insert({2, 2});
        return rows.result();
    }

    // Everyone who used the site has a password; of the others some are still to be given one.
    Result<void> selfService()
    {
        // Writes one drelmo_empleados row per employee, with or without a password.
        DemoRandom rng = DemoRandom::stream("drelmo_empleados");
        DemoInserter rows(m_db, "INSERT INTO drelmo_empleados (empresa, codigo, password, "
                                "fecha_password, seleccionado) VALUES (?,?,?,?,?)");
        // 31 characters with no i, l, o, 0 or 1; sizeof counts the terminating NUL, hence the - 2
        // in the draw range.
        static const char letters[] = "abcdefghjkmnpqrstuvwxyz23456789";
        for (const Employee &e : m_employees) {
            // Everyone with a site access always gets a password; the others only by chance.
            const bool assigned = m_siteUsers.contains({e.company, e.code}) || rng.chance(75);
            // The choice of password, the random word, the day and the time are drawn for every
            // employee, even for one left without a password.
            const bool rfc = rng.chance(60);
            QString word;
            for (int i = 0; i < 8; ++i)
                word += QLatin1Char(letters[rng.between(0, int(sizeof letters) - 2)]);
            const QDate day =
                dayBetween(rng, std::max(e.hired, QDate(2021, 6, 1)), QDate(2023, 12, 29));
            const QTime time(rng.between(8, 18), rng.between(0, 59), rng.between(0, 59));
            // Without a password, seleccionado is S only for an employee who has not left.
            if (!assigned) {
                rows.insert({e.company,
                             e.code,
                             {},
                             {},
                             e.left.isValid() ? QStringLiteral("N") : QStringLiteral("S")});
                continue;
            }
            // The password is either the trimmed RFC or the random word, scrambled; its date is
            // written as "yyyy-MM-dd HH:mm:ss".
            rows.insert({e.company, e.code, scrambled(rfc ? e.rfc.trimmed() : word),
                         day.toString(Qt::ISODate) + QLatin1Char(' ') +
                             time.toString(QStringLiteral("HH:mm:ss")),
                         QStringLiteral("N")});
        }
        return rows.result();
    }

    // The training catalogue of each company: every course its employees may
    // take, each registered before its first taker, with the instructor who
    // gives it and that instructor's institution registered before.
    Result<void> trainingCatalogue()
    {
        // Writes institutions, instructors and courses per company, dated so that institution,
        // then instructor, then course come before the course's first taker.
        DemoRandom rng = DemoRandom::stream("capacitacion");
        // Earliest date each company's employees took each course, read from the rh_cursos rows
        // written by courses().
        std::map<std::pair<int, QString>, QDate> firstTaken;
        const QString error = eachRow(
            m_db, "SELECT empresa, curso, min(fecha) FROM rh_cursos GROUP BY empresa, curso",
            [&firstTaken](sqlite3_stmt *st) {
                firstTaken[{sqlite3_column_int(st, 0), textAt(st, 1)}] = dateAt(st, 2);
            });
        if (!error.isEmpty())
            return failure(error);
        DemoInserter institutions(m_db, "INSERT INTO capacitacion_instituciones (empresa, "
                                        "institucion, nombre, fecha_registro) VALUES (?,?,?,?)");
        DemoInserter instructors(m_db, "INSERT INTO capacitacion_instructores (empresa, "
                                       "instructor, nombre, institucion, fecha_registro) "
                                       "VALUES (?,?,?,?,?)");
        DemoInserter courses(m_db, "INSERT INTO capacitacion_cursos (empresa, curso, instructor, "
                                   "horas, costo_cent, fecha_registro) VALUES (?,?,?,?,?,?)");
        for (const Company &c : m_companies) {
            // The union of common, office and company courses, in order and without duplicates; at
            // least 15 names, so each of the at most six instructors gets a course.
            QStringList names;
            for (const char *const *list :
                 {kCommonCourses, kOfficeCourses, &kCompanyCourses[c.number - 1][0]}) {
                for (int i = 0; list[i]; ++i) {
                    const QString name = QString::fromUtf8(list[i]);
                    if (!names.contains(name))
                        names.append(name);
                }
            }
            const int instructorCount = rng.between(4, 6);
            const int institutionCount = rng.between(2, 4);
            std::vector<QDate> instructorSince(instructorCount);
            for (int i = 0; i < names.size(); ++i) {
                const auto taken = firstTaken.find({c.number, names.at(i)});
                // 10 to 120 days before the first taker, or any day from 2019 to the operating
                // month's end for a course nobody took.
                const QDate registered = taken != firstTaken.end()
                                             ? taken->second.addDays(-rng.between(10, 120))
                                             : dayBetween(rng, QDate(2019, 1, 1), c.operatingEnd);
                // Instructors are assigned round-robin; each keeps the date of its earliest
                // course.
                const int instructor = i % instructorCount;
                if (!instructorSince[instructor].isValid() ||
                    registered < instructorSince[instructor])
                    instructorSince[instructor] = registered;
                courses.insert({c.number, names.at(i), instructor + 1, rng.between(4, 24),
                                qint64(rng.between(20, 150)) * 10000, registered});
            }
            std::vector<QDate> institutionSince(institutionCount);
            for (int i = 0; i < instructorCount; ++i) {
                // An instructor is registered 0 to 30 days before its first course; institutions
                // are assigned round-robin and keep their earliest instructor's date.
                const QDate since = instructorSince[i].addDays(-rng.between(0, 30));
                const int institution = i % institutionCount;
                if (!institutionSince[institution].isValid() ||
                    since < institutionSince[institution])
                    institutionSince[institution] = since;
                const QString name =
                    QString::fromUtf8(pickFrom(rng, rng.chance(50) ? kFathers : kMothers)) +
                    QLatin1Char(' ') + QString::fromUtf8(pickFrom(rng, kSurnames)) +
                    QLatin1Char(' ') + QString::fromUtf8(pickFrom(rng, kSurnames));
                instructors.insert({c.number, i + 1, name, institution + 1, since});
            }
            // Each institution is registered 0 to 30 days before its first instructor; the name
            // index (company + i) % 6 stays within the six institutions, so company 1 takes
            // entries 1 to 4.
            for (int i = 0; i < institutionCount; ++i)
                institutions.insert({c.number, i + 1,
                                     QString::fromUtf8(kInstitutions[(c.number + i) % 6]),
                                     institutionSince[i].addDays(-rng.between(0, 30))});
        }
        // Checked in this order, so an institution error is reported before instructor or course
        // errors.
        for (const DemoInserter *i : {&institutions, &instructors, &courses}) {
            if (Result<void> r = i->result(); !r)
                return r;
        }
        return {};
    }

    // The employees of a company on a day.
    std::vector<const Employee *> employedOn(int company, const QDate &day) const
    {
        std::vector<const Employee *> out;
        for (const Employee &e : m_employees) {
            if (e.company == company && e.hired <= day && (!e.left.isValid() || e.left >= day))
                out.push_back(&e);
        }
        return out;
    }

    // Job applications of every month from 2022 to the operating month, some
    // interviewed and examined later in the month they came in.
    Result<void> applications()
    {
        // Applicants are numbered per company across every month, starting at 1.
        DemoRandom rng = DemoRandom::stream("rh_solicitudes");
        DemoInserter rows(m_db, "INSERT INTO rh_solicitudes (empresa, solicitud, nombre, puesto, "
                                "fecha, fecha_entrevista, fecha_examen) VALUES (?,?,?,?,?,?,?)");
        for (const Company &c : m_companies) {
            int number = 0;
            // From January 2022 to the first of the month holding operatingEnd.
            for (QDate month(2022, 1, 1); month <= c.operatingEnd; month = month.addMonths(1)) {
                const QDate monthEnd = month.addMonths(1).addDays(-1);
                // Employed on the month's first day; each applicant copies the position of one of
                // them, and a month with none gets no application.
                const std::vector<const Employee *> staff = employedOn(c.number, month);
                const int count = rng.between(5, 40);
                // Every drawn count is still consumed as a range, but the loop body runs only when
                // there is someone employed.
                for (int i = 0; i < count && !staff.empty(); ++i) {
                    const QDate day = dayBetween(rng, month, monthEnd);
                    const Employee *like =
                        staff.at(std::size_t(rng.between(0, int(staff.size()) - 1)));
                    const bool female = rng.chance(50);
                    const QString name =
                        QString::fromUtf8(pickFrom(rng, kSurnames)) + QLatin1Char(' ') +
                        QString::fromUtf8(pickFrom(rng, kSurnames)) + QLatin1Char(' ') +
                        QString::fromUtf8(pickFrom(rng, female ? kMothers : kFathers));
                    QVariant interview;
                    QVariant exam;
                    // An interview falls between the application day and the month's end, and an
                    // exam only after an interview and no earlier than it.
                    if (rng.chance(60)) {
                        const QDate interviewed = dayBetween(rng, day, monthEnd);
                        interview = interviewed;
                        if (rng.chance(70))
                            exam = dayBetween(rng, interviewed, monthEnd);
                    }
                    rows.insert({c.number, ++number, name, like->position, day, interview, exam});
                }
            }
        }
        return rows.result();
    }

    // Equipment lent to employees in custody every month from 2022 to the
    // operating month; most of it comes back, some not by the operating month.
    Result<void> custody()
    {
        // Custody items are numbered per company across every month, starting at 1.
        DemoRandom rng = DemoRandom::stream("rh_resguardos");
        DemoInserter rows(m_db, "INSERT INTO rh_resguardos (empresa, resguardo, codigo, "
                                "descripcion, importe_cent, fecha_entrega, fecha_devolucion) "
                                "VALUES (?,?,?,?,?,?,?)");
        for (const Company &c : m_companies) {
            int number = 0;
            for (QDate month(2022, 1, 1); month <= c.operatingEnd; month = month.addMonths(1)) {
                const QDate monthEnd = month.addMonths(1).addDays(-1);
                const int count = rng.between(0, 10);
                for (int i = 0; i < count; ++i) {
                    const QDate day = dayBetween(rng, month, monthEnd);
                    // Only someone employed on the delivery day can hold the item; a day with
                    // nobody employed skips the item.
                    const std::vector<const Employee *> staff = employedOn(c.number, day);
                    if (staff.empty())
                        continue;
                    const Employee *holder =
                        staff.at(std::size_t(rng.between(0, int(staff.size()) - 1)));
                    const CustodyItem &item = rng.pick(kCustodyItems);
                    const qint64 value = qint64(rng.between(item.lowest, item.highest)) * 100;
                    QVariant returned;
                    // A drawn return is kept only when it falls by the operating month's end and
                    // by the holder's leaving day; otherwise the return date stays NULL.
                    if (rng.chance(70)) {
                        const QDate back = day.addDays(rng.between(5, 200));
                        if (back <= c.operatingEnd &&
                            (!holder->left.isValid() || back <= holder->left))
                            returned = back;
                    }
                    rows.insert({c.number, ++number, holder->code,
                                 QString::fromUtf8(item.description), value, day, returned});
                }
            }
        }
        return rows.result();
    }

    // The connection every query and inserter uses.
    sqlite3 *m_db;
    std::vector<Company> m_companies;
    std::vector<Employee> m_employees;
    // Employees with an RI movement.
    QSet<Key> m_reentries;
    // Employees paid overtime concepts.
    QSet<Key> m_overtime;
    // Employees with a row in drelmo_accesos.
    QSet<Key> m_siteUsers;
    std::map<Key, std::pair<QDate, QDate>> m_firstPaid; // first period paid, first discount
    // Minimum wage in cents by year.
    std::map<int, qint64> m_minimumWage;
    std::map<Key, qint64> m_hireWage; // the wage of the hire or re-entry of the present employment
    QHash<Key, QList<int>> m_departments; // by company and cost centre
};

} // namespace

// Builds a Generator over db and returns the result of its run.
Result<void> DemoAreas::humanResources(sqlite3 *db)
{
    return Generator(db).run();
}
