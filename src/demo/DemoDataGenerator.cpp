/*
 * Fills an SQLite database with a fixed demonstration data set. It writes companies, payroll
 * types, cost centres, periods and employees from the constant tables below, then the DemoAreas
 * areas. run calls these steps in that order through function pointers, asks the progress callback
 * before each one and stops at the first failure. Each step opens a DemoInserter on one INSERT
 * statement, feeds it rows and returns its result. Employees come from one named DemoRandom
 * stream, and their RFC, CURP and social security numbers are built from their names and dates,
 * with check digits computed here.
 */
#include "demo/DemoDataGenerator.h"

#include "demo/DemoAreas.h"
#include "demo/DemoInserter.h"
#include "demo/DemoRandom.h"
#include "demo/Sqlite.h"

#include <QDate>
#include <QList>
#include <QSet>
#include <QVariant>

#include <algorithm>
#include <initializer_list>

namespace {

// The calendar the demo lives in: three operating years, the last one open.
constexpr int kFirstYear = 2022;
// Periods are generated for every year from kFirstYear to kLastYear. Only kLastYear is still open,
// up to each company's operating month.
constexpr int kLastYear = 2024;

struct Company
{
    int number;
    const char *name;
    const char *rfcBase; // three letters, foundation date, two characters of homonymy
    const char *registration;
    int month; // current operating month of the last year
    const char *address;
    const char *city;
    const char *state;
    const char *postalCode;
    const char *stateCode; // birth state most employees have in their CURP
    const char *imssPrefix;
    const char *mailDomain;
    int workersPayroll; // payroll type of the operative staff
    int staffPayroll;   // payroll type of office staff and managers
    // The number of employees the company gets. Their codes run from 1001 to 1000 plus this
    // number, and the last six of them are the recent hires.
    int employees;
};

// The RFC bases here have eleven characters, and companies() appends the check digit from
// rfcCheckDigit.
const Company kCompanies[] = {
    {1, "Comercializadora Valle del Bajío, S.A. de C.V.", "CVB050314K2", "G2112345105", 6,
     "Blvd. Adolfo López Mateos 1502 Ote.", "León", "Guanajuato", "37390", "GT", "13",
     "valledelbajio.com.mx", 1, 4, 140},
    {2, "Industrias Metalúrgicas del Norte, S.A. de C.V.", "IMN980815QX", "D4312345101", 7,
     "Av. Constitución 2750 Pte.", "Monterrey", "Nuevo León", "64000", "NL", "43", "imnorte.com.mx",
     1, 3, 110},
    {3, "Servicios Hoteleros de la Costa del Pacífico, S.A. de C.V.", "SHC120221AB", "C1212345108",
     5, "Av. Francisco Medina Ascencio 2485", "Puerto Vallarta", "Jalisco", "48333", "JC", "04",
     "hotelescostapacifico.com.mx", 4, 5, 70},
};

struct PayrollType
{
    int number;
    const char *name;
    int days;
};

// The special type has no fixed length: its days are 0, and calendar gives it a single period in
// December.
const PayrollType kPayrollTypes[] = {
    {1, "Semanal", 7},    {2, "Decenal", 10}, {3, "Catorcenal", 14},
    {4, "Quincenal", 15}, {5, "Mensual", 30}, {6, "Especial", 0},
};
constexpr int kSpecialPayroll = 6;

struct CostCentre
{
    int company;
    int number;
    const char *name;
};

const CostCentre kCostCentres[] = {
    {1, 100, "Dirección General"},
    {1, 110, "Administración y Finanzas"},
    {1, 120, "Recursos Humanos"},
    {1, 200, "Ventas"},
    {1, 300, "Almacén y Distribución"},
    {2, 100, "Dirección General"},
    {2, 110, "Administración y Finanzas"},
    {2, 120, "Recursos Humanos"},
    {2, 200, "Producción"},
    {2, 210, "Mantenimiento"},
    {2, 220, "Control de Calidad"},
    {2, 300, "Almacén"},
    {3, 100, "Dirección General"},
    {3, 110, "Administración"},
    {3, 120, "Recursos Humanos"},
    {3, 200, "Recepción"},
    {3, 210, "Ama de Llaves"},
    {3, 220, "Alimentos y Bebidas"},
    {3, 230, "Mantenimiento"},
};

enum class Staff { Director, Office, Worker };

constexpr int kMinimumWage = 24893; // the minimum daily wage of the last year, in centavos

// Positions with their daily wage range in centavos; weight is how many in a
// hundred employees hold it.
struct Position
{
    int company;
    int centre;
    const char *name;
    Staff staff;
    int minCents;
    int maxCents;
    int weight;
    int payroll = 0; // a payroll type of its own; 0 takes the company's for its staff
};

// Positions are grouped by company in table order, which is also the order of the weighted draw in
// employees(). Director weights are 0, so a director is never drawn; the first employee of each
// company gets that position instead. The draw is relative to the company's total: the weights of
// company 1 add up to 65.
const Position kPositions[] = {
    {1, 100, "Director General", Staff::Director, 300000, 420000, 0},
    {1, 110, "Contador General", Staff::Office, 90000, 130000, 2},
    {1, 110, "Auxiliar Contable", Staff::Office, 42000, 60000, 4},
    {1, 120, "Jefe de Recursos Humanos", Staff::Office, 85000, 120000, 1},
    {1, 120, "Analista de Nómina", Staff::Office, 50000, 72000, 2},
    {1, 200, "Ejecutivo de Ventas", Staff::Office, 48000, 80000, 8},
    {1, 200, "Vendedor de Mostrador", Staff::Worker, 30000, 38000, 14},
    {1, 300, "Almacenista", Staff::Worker, 28000, 36000, 12},
    // The delivery drivers are paid every ten days, with their route's settlement.
    {1, 300, "Chofer Repartidor", Staff::Worker, 32000, 42000, 10, 2},
    {1, 300, "Ayudante General", Staff::Worker, kMinimumWage, 29000, 12},
    {2, 100, "Director General", Staff::Director, 350000, 480000, 0},
    {2, 110, "Gerente Administrativo", Staff::Office, 160000, 210000, 1},
    {2, 110, "Auxiliar Contable", Staff::Office, 45000, 62000, 3},
    {2, 120, "Analista de Nómina", Staff::Office, 52000, 75000, 2},
    {2, 200, "Supervisor de Producción", Staff::Office, 65000, 95000, 4},
    {2, 200, "Operador de Producción", Staff::Worker, 30000, 40000, 25},
    {2, 200, "Soldador", Staff::Worker, 36000, 48000, 10},
    {2, 210, "Técnico de Mantenimiento", Staff::Worker, 38000, 52000, 8},
    {2, 220, "Inspector de Calidad", Staff::Worker, 34000, 45000, 6},
    {2, 300, "Montacarguista", Staff::Worker, 32000, 40000, 6},
    {2, 300, "Almacenista", Staff::Worker, 28000, 36000, 4},
    {3, 100, "Director General", Staff::Director, 280000, 380000, 0},
    {3, 110, "Auxiliar Administrativo", Staff::Office, 40000, 55000, 3},
    {3, 120, "Analista de Nómina", Staff::Office, 48000, 68000, 1},
    {3, 200, "Recepcionista", Staff::Worker, 30000, 38000, 8},
    {3, 200, "Botones", Staff::Worker, kMinimumWage, 28000, 4},
    {3, 210, "Camarista", Staff::Worker, kMinimumWage, 30000, 14},
    {3, 220, "Mesero", Staff::Worker, kMinimumWage, 29000, 12},
    {3, 220, "Cocinero", Staff::Worker, 32000, 44000, 6},
    {3, 220, "Chef Ejecutivo", Staff::Office, 90000, 130000, 1},
    {3, 230, "Técnico de Mantenimiento", Staff::Worker, 34000, 46000, 4},
};

const char *const kMaleNames[] = {
    "Juan",     "José",      "Luis",    "Carlos",   "Jorge",   "Miguel",   "Francisco", "Alejandro",
    "Fernando", "Ricardo",   "Eduardo", "Roberto",  "Javier",  "Daniel",   "Sergio",    "Manuel",
    "Antonio",  "Rafael",    "Arturo",  "Héctor",   "Raúl",    "Óscar",    "Víctor",    "Alberto",
    "Enrique",  "Guillermo", "Jesús",   "Pedro",    "Martín",  "Gerardo",  "Andrés",    "Mario",
    "Diego",    "Ángel",     "Adrián",  "Iván",     "Rubén",   "Salvador", "Gustavo",   "Ernesto",
    "Armando",  "Hugo",      "Emilio",  "Santiago", "Joaquín",
};

const char *const kFemaleNames[] = {
    "María",   "Guadalupe", "Ana",      "Laura",  "Patricia",  "Verónica", "Gabriela", "Claudia",
    "Adriana", "Alejandra", "Leticia",  "Rosa",   "Elizabeth", "Mónica",   "Sandra",   "Martha",
    "Silvia",  "Daniela",   "Fernanda", "Karla",  "Lucía",     "Beatriz",  "Alicia",   "Teresa",
    "Norma",   "Yolanda",   "Araceli",  "Diana",  "Paola",     "Sofía",    "Ximena",   "Valeria",
    "Andrea",  "Mariana",   "Carmen",   "Rocío",  "Lorena",    "Irma",     "Elena",    "Isabel",
    "Brenda",  "Erika",     "Cecilia",  "Susana", "Julieta",
};

const char *const kSurnames[] = {
    "Hernández", "García",  "Martínez", "López",     "González",   "Rodríguez", "Pérez",
    "Sánchez",   "Ramírez", "Cruz",     "Flores",    "Gómez",      "Morales",   "Vázquez",
    "Reyes",     "Jiménez", "Torres",   "Díaz",      "Gutiérrez",  "Ruiz",      "Mendoza",
    "Aguilar",   "Ortiz",   "Moreno",   "Castillo",  "Romero",     "Álvarez",   "Méndez",
    "Chávez",    "Rivera",  "Juárez",   "Ramos",     "Domínguez",  "Herrera",   "Medina",
    "Castro",    "Vargas",  "Guzmán",   "Velázquez", "Muñoz",      "Rojas",     "Contreras",
    "Salazar",   "Luna",    "Ortega",   "Santiago",  "Guerrero",   "Estrada",   "Bautista",
    "Cortés",    "Soto",    "Alvarado", "Espinoza",  "Lara",       "Ávila",     "Ríos",
    "Cervantes", "Silva",   "Delgado",  "Vega",      "Márquez",    "Sandoval",  "Carrillo",
    "León",      "Mejía",   "Solís",    "Ibarra",    "Núñez",      "Campos",    "Navarro",
    "Peña",      "Cabrera", "Ochoa",    "Zúñiga",    "Villanueva", "Valdez",    "Fuentes",
    "Acosta",    "Orozco",  "Treviño",  "Garza",
};

// Birth states as the CURP writes them.
const char *const kStates[] = {"AS", "BC", "CH", "CL", "CM", "CS", "DF", "DG", "GR",
                               "GT", "HG", "JC", "MC", "MN", "MS", "NL", "OC", "PL",
                               "QT", "SL", "SP", "SR", "TC", "TS", "VZ", "YN", "ZS"};

char homonymyChar(DemoRandom &rng)
{
    static constexpr char kChars[] = "123456789ABCDEFGHIJKLMNPQRSTUVWXYZ";
    // Subtracting 2 from sizeof leaves out the terminating null, so the index covers exactly the
    // characters of the table.
    return kChars[rng.between(0, int(sizeof kChars) - 2)];
}

// Upper case without accents; Ñ becomes X, as the identifiers write it.
QString plainUpper(const QString &text)
{
    // Ñ is tested before decomposing, because NFD would turn it into N. Any other character
    // decomposes and keeps its first code unit, the base letter, so "Núñez" becomes "NUXEZ".
    QString out;
    for (const QChar c : text) {
        if (c == QChar(0x00D1) || c == QChar(0x00F1))
            out.append(QLatin1Char('X'));
        else
            out.append(QString(c).normalized(QString::NormalizationForm_D).at(0).toUpper());
    }
    return out;
}

bool isVowel(QChar c)
{
    // Only unaccented upper-case vowels count, so callers pass text through plainUpper first.
    return QStringLiteral("AEIOU").contains(c);
}

QChar firstInternal(const QString &word, bool vowel)
{
    // The search starts at the second character and skips non-letters. "PEREZ" gives E as its
    // vowel and R as its consonant, and a word with neither gives X.
    for (int i = 1; i < word.size(); ++i) {
        const QChar c = word.at(i);
        if (c.isLetter() && isVowel(c) == vowel)
            return c;
    }
    return QLatin1Char('X');
}

// "José Luis" and "María Fernanda" are filed under their second name.
QString filedGivenName(const QString &givenNames)
{
    // The names are compared in the accent-free upper case that plainUpper returns. "JOSE LUIS"
    // gives "LUIS", while a lone "JOSE" keeps its one name.
    const QStringList parts = givenNames.split(QLatin1Char(' '));
    if (parts.size() > 1 &&
        (parts.first() == QLatin1String("JOSE") || parts.first() == QLatin1String("MARIA") ||
         parts.first() == QLatin1String("JUAN")))
        return parts.at(1);
    return parts.first();
}

QString asciiLower(const QString &text)
{
    QString out;
    // Accents go by dropping the non-spacing marks after NFD, and blanks are removed. So "Núñez"
    // gives "nunez" here, unlike in plainUpper.
    for (const QChar c : text.normalized(QString::NormalizationForm_D)) {
        if (c.category() != QChar::Mark_NonSpacing && c != QLatin1Char(' '))
            out.append(c.toLower());
    }
    return out;
}

QString twoDigits(int n)
{
    // Only the last two digits are kept, zero-padded: 2004 gives "04" and 7 gives "07".
    return QStringLiteral("%1").arg(n % 100, 2, 10, QLatin1Char('0'));
}

QString yymmdd(const QDate &date)
{
    return twoDigits(date.year()) + twoDigits(date.month()) + twoDigits(date.day());
}

QDate dayBetween(DemoRandom &rng, const QDate &first, const QDate &last)
{
    // The offset runs from 0 up to first.daysTo(last), so first is expected not to come after
    // last.
    return first.addDays(rng.between64(0, first.daysTo(last)));
}

// The periods of one payroll type in one year: start and end dates.
QList<std::pair<QDate, QDate>> calendar(int payrollType, int year)
{
    QList<std::pair<QDate, QDate>> periods;
    const QDate newYear(year, 1, 1);
    const QDate yearEnd(year, 12, 31);
    switch (payrollType) {
    case 4: // Quincenal: 1 to 15 and 16 to the end of each month
        for (int month = 1; month <= 12; ++month) {
            const QDate first(year, month, 1);
            periods.append({first, QDate(year, month, 15)});
            // addMonths(1).addDays(-1) gives the last day of the month, so February's second
            // fortnight ends on the 28th or 29th.
            periods.append({QDate(year, month, 16), first.addMonths(1).addDays(-1)});
        }
        break;
    case 5: // Mensual
        for (int month = 1; month <= 12; ++month) {
            const QDate first(year, month, 1);
            periods.append({first, first.addMonths(1).addDays(-1)});
        }
        break;
    case kSpecialPayroll: // the year-end bonus, paid before the 20th of December
        periods.append({QDate(year, 12, 1), QDate(year, 12, 20)});
        break;
    default: { // fixed lengths; the last period of the year runs to the 31st
        const int days = payrollType == 1 ? 7 : payrollType == 2 ? 10 : 14;
        // Weekly gives 364 / 7 = 52 periods, ten-day 36 and fourteen-day 26, and the last period
        // takes the days left over. The 52nd week starts on day 358 and runs to the year's last
        // day, 8 days long, or 9 in a leap year.
        const int count = 364 / days;
        for (int k = 0; k < count; ++k) {
            const QDate start = newYear.addDays(qint64(k) * days);
            periods.append({start, k + 1 == count ? yearEnd : start.addDays(days - 1)});
        }
        break;
    }
    }
    return periods;
}

int payrollOf(const Company &c, const Position &p)
{
    // A position's own type wins. Otherwise workers take the company's workersPayroll, and
    // everyone else, directors included, takes staffPayroll.
    if (p.payroll != 0)
        return p.payroll;
    return p.staff == Staff::Worker ? c.workersPayroll : c.staffPayroll;
}

// Every payroll type a company pays, in code order, the special one included.
QList<int> payrollTypesOf(const Company &c)
{
    // Company 1 gives {1, 2, 4, 6}: its workers' type 1, the drivers' own type 2, the staff's type
    // 4, and the special type, which the list starts with.
    QList<int> types = {kSpecialPayroll};
    for (const Position &p : kPositions) {
        if (p.company == c.number && !types.contains(payrollOf(c, p)))
            types.append(payrollOf(c, p));
    }
    std::sort(types.begin(), types.end());
    return types;
}

Result<void> failure(const QString &detail)
{
    // The user message is fixed, and only detail tells where the run stopped.
    return Error{QStringLiteral("No se pudo generar la base de datos de demostración."), detail};
}

} // namespace

QChar DemoDataGenerator::rfcCheckDigit(const QString &base)
{
    static const QString alphabet = QStringLiteral("0123456789ABCDEFGHIJKLMN&OPQRSTUVWXYZ Ñ");
    // Company identifiers are one letter shorter and weighed as if preceded by a blank.
    const QString text = base.size() == 11 ? QLatin1Char(' ') + base : base;
    int sum = 0;
    // Each character weighs its index in the alphabet times 13 minus its position, which runs from
    // 13 down to 2 over twelve characters. A character not in the alphabet counts as 0.
    for (int i = 0; i < text.size(); ++i)
        sum += int(qMax<qsizetype>(0, alphabet.indexOf(text.at(i)))) * (13 - i);
    // The remainder maps to the check character. A sum % 11 of 0 gives rest 11 and '0', a sum % 11
    // of 1 gives rest 10 and 'A', and a sum % 11 of 4 gives '7'.
    const int rest = 11 - sum % 11;
    if (rest == 11)
        return QLatin1Char('0');
    if (rest == 10)
        return QLatin1Char('A');
    return QChar(u'0' + rest);
}

QChar DemoDataGenerator::curpCheckDigit(const QString &base)
{
    static const QString alphabet = QStringLiteral("0123456789ABCDEFGHIJKLMNÑOPQRSTUVWXYZ");
    int sum = 0;
    // Seventeen characters are weighted from 18 down to 2. The digit brings the sum up to a
    // multiple of 10: a sum ending in 3 gives 7, and one ending in 0 gives 0.
    for (int i = 0; i < base.size(); ++i)
        sum += int(qMax<qsizetype>(0, alphabet.indexOf(base.at(i)))) * (18 - i);
    return QChar(u'0' + (10 - sum % 10) % 10);
}

QChar DemoDataGenerator::nssCheckDigit(const QString &base)
{
    int sum = 0;
    for (int i = 0; i < base.size(); ++i) {
        // Even positions count once and odd ones twice, and a two-digit product adds its own
        // digits: a 7 in position 1 gives 14, which counts as 5.
        int digit = base.at(i).digitValue() * (i % 2 == 0 ? 1 : 2);
        sum += digit / 10 + digit % 10;
    }
    return QChar(u'0' + (10 - sum % 10) % 10);
}

Result<void> DemoDataGenerator::run(const Progress &progress)
{
    const std::pair<const char *, Result<void> (DemoDataGenerator::*)()> steps[] = {
        {"empresas", &DemoDataGenerator::companies},
        {"tipos_nomina", &DemoDataGenerator::payrollTypes},
        {"centros_costo", &DemoDataGenerator::costCentres},
        {"periodos", &DemoDataGenerator::periods},
        {"empleados", &DemoDataGenerator::employees},
    };
    // The areas that later parts of the program need, each in its own file;
    // they read what they need of the tables above back from the database.
    const std::pair<const char *, Result<void> (*)(sqlite3 *)> areas[] = {
        {"sesion", &DemoAreas::session},
        {"nomina", &DemoAreas::payroll},
        {"rh", &DemoAreas::humanResources},
    };
    // The progress callback gets each step's name before it runs and may cancel by returning
    // false. The first failing step's own error is returned unchanged.
    for (const auto &[table, step] : steps) {
        if (progress && !progress(QString::fromLatin1(table)))
            return failure(QStringLiteral("cancelled before %1").arg(QLatin1String(table)));
        if (Result<void> done = (this->*step)(); !done)
            return done;
    }
    // The areas run only after all five base tables are filled, since each one reads those tables
    // back from m_db.
    for (const auto &[area, step] : areas) {
        if (progress && !progress(QString::fromLatin1(area)))
            return failure(QStringLiteral("cancelled before %1").arg(QLatin1String(area)));
        if (Result<void> done = step(m_db); !done)
            return done;
    }
    return {};
}

Result<void> DemoDataGenerator::companies()
{
    DemoInserter rows(m_db, "INSERT INTO empresas (empresa, nombre_empresa, rfc_empresa, "
                            "registro_patronal, ayo_operacion, mes_operacion, domicilio, ciudad, "
                            "estado, codigo_postal) VALUES (?,?,?,?,?,?,?,?,?,?)");
    for (const Company &c : kCompanies) {
        const QString base = QString::fromUtf8(c.rfcBase);
        // The RFC is stored with its check digit, and every company's operating year is kLastYear.
        rows.insert({c.number, QString::fromUtf8(c.name), base + rfcCheckDigit(base),
                     QString::fromUtf8(c.registration), kLastYear, c.month,
                     QString::fromUtf8(c.address), QString::fromUtf8(c.city),
                     QString::fromUtf8(c.state), QString::fromUtf8(c.postalCode)});
    }
    return rows.result();
}

Result<void> DemoDataGenerator::payrollTypes()
{
    DemoInserter rows(
        m_db, "INSERT INTO tipos_nomina (tipo_nomina, descripcion, dias_periodo) VALUES (?,?,?)");
    for (const PayrollType &t : kPayrollTypes)
        rows.insert({t.number, QString::fromUtf8(t.name), t.days});
    return rows.result();
}

Result<void> DemoDataGenerator::costCentres()
{
    DemoInserter rows(m_db,
                      "INSERT INTO centros_costo (empresa, centro, descripcion) VALUES (?,?,?)");
    for (const CostCentre &c : kCostCentres)
        rows.insert({c.company, c.number, QString::fromUtf8(c.name)});
    return rows.result();
}

Result<void> DemoDataGenerator::periods()
{
    DemoInserter rows(m_db, "INSERT INTO periodos (empresa, tipo_nomina, ayo_operacion, periodo, "
                            "mes_operacion, fecha_inicio, fecha_fin, fecha_pago, cerrado) "
                            "VALUES (?,?,?,?,?,?,?,?,?)");
    for (const Company &c : kCompanies) {
        for (const int type : payrollTypesOf(c)) {
            for (int year = kFirstYear; year <= kLastYear; ++year) {
                auto periods = calendar(type, year);
                // The open year runs to its operating month; its last period is still open.
                if (year == kLastYear) {
                    // Periods that end after the operating month are dropped. So company 3 (month
                    // 5) keeps ten fortnights and five months in the last year, and no special
                    // period at all, since that one ends in December.
                    while (!periods.isEmpty() && periods.last().second.month() > c.month)
                        periods.removeLast();
                }
                for (int k = 0; k < periods.size(); ++k) {
                    const auto &[start, end] = periods.at(k);
                    const bool open = year == kLastYear && k + 1 == periods.size();
                    // Periods are numbered from 1 within each type and year, their operating month
                    // is that of their end, and the pay day is the end date itself. Only the last
                    // period left in the last year gets cerrado 0.
                    rows.insert(
                        {c.number, type, year, k + 1, end.month(), start, end, end, open ? 0 : 1});
                }
            }
        }
    }
    return rows.result();
}

Result<void> DemoDataGenerator::employees()
{
    DemoInserter rows(m_db,
                      "INSERT INTO empleados (empresa, codigo, nombres, apellido_paterno, "
                      "apellido_materno, nombre, sexo, fecha_nacimiento, rfc, curp, afiliacion, "
                      "tipo_nomina, centro, puesto, sindicalizado, fecha_ingreso, fecha_baja, "
                      "activo, sueldo_diario_cent, sdi_cent, email) "
                      "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    // One stream serves all three companies in turn, so each employee's draws depend on every draw
    // before them. Adding, removing or reordering a draw changes every later employee.
    DemoRandom rng = DemoRandom::stream("empleados");
    // Ordinary hires end at lastHire, which falls before the operating month of every company, the
    // earliest of which is 5.
    const QDate lastHire(kLastYear, 4, 30);
    const QDate firstLeave(kFirstYear, 1, 1);
    // The last codes of each company are the hires of its last three operating
    // months, two a month, so that every recent month has its new employees.
    constexpr int kRecentHires = 6;

    for (const Company &c : kCompanies) {
        QList<const Position *> positions;
        int totalWeight = 0;
        const Position *director = nullptr;
        for (const Position &p : kPositions) {
            if (p.company != c.number)
                continue;
            if (p.staff == Staff::Director)
                director = &p;
            positions.append(&p);
            totalWeight += p.weight;
        }
        QSet<QString> mailboxes;
        const QDate operatingStart(kLastYear, c.month, 1);
        // Leavings stay out of the operating month, whose last period is still open.
        const QDate lastLeave = operatingStart.addDays(-1);

        for (int n = 1; n <= c.employees; ++n) {
            const Position *position = director;
            if (n > 1) {
                // The draw subtracts weights in table order until it reaches zero or below. For
                // company 1 (total 65), a draw of 1 or 2 picks Contador General and 3 to 6 picks
                // Auxiliar Contable; directors subtract 0 and are passed over.
                int draw = rng.between(1, totalWeight);
                for (const Position *p : positions) {
                    if ((draw -= p->weight) <= 0) {
                        position = p;
                        break;
                    }
                }
            }
            const bool male = rng.chance(55);
            QString given = QString::fromUtf8(male ? rng.pick(kMaleNames) : rng.pick(kFemaleNames));
            // When chance(25) holds, a second given name is drawn, and it is dropped if it repeats
            // the first.
            if (rng.chance(25)) {
                const char *second = male ? rng.pick(kMaleNames) : rng.pick(kFemaleNames);
                if (given != QString::fromUtf8(second))
                    given += QLatin1Char(' ') + QString::fromUtf8(second);
            }
            const QString paternal = QString::fromUtf8(rng.pick(kSurnames));
            const QString maternal = QString::fromUtf8(rng.pick(kSurnames));
            // The full name puts the paternal surname first and is in upper case, with its accents
            // kept.
            const QString fullName =
                (paternal + QLatin1Char(' ') + maternal + QLatin1Char(' ') + given).toUpper();

            const QDate birth = dayBetween(rng, QDate(1962, 1, 1), QDate(2004, 12, 31));
            // earliestHire is the later of the eighteenth birthday and the start of the hire
            // window, and ordinary and recent hires both start from it.
            const QDate earliestHire = qMax(birth.addYears(18), QDate(2005, 1, 1));
            // For company 1 (140 employees), n from 135 to 140 gives recent values 1 to 6, and
            // every earlier employee gets 0 or less.
            const int recent = n - (c.employees - kRecentHires); // 1..kRecentHires when recent
            QDate hired;
            if (position->staff == Staff::Director) {
                hired = dayBetween(rng, QDate(2005, 1, 1), QDate(2010, 12, 31));
            } else if (recent > 0) {
                // -(6 - recent) / 2 truncates toward zero. So recent 1 and 2 land two months
                // before the operating month, 3 and 4 one month before, and 5 and 6 in it: two
                // hires a month.
                const QDate month = operatingStart.addMonths(-(kRecentHires - recent) / 2);
                hired = dayBetween(rng, qMax(month, earliestHire), month.addMonths(1).addDays(-1));
            } else {
                hired = dayBetween(rng, earliestHire, lastHire);
            }
            QDate left;
            // A non-director leaves when chance(12) holds, at least 60 days after hire and no
            // earlier than firstLeave. If that day is not before lastLeave, the employee stays
            // active.
            if (position->staff != Staff::Director && rng.chance(12)) {
                const QDate from = qMax(hired.addDays(60), firstLeave);
                if (from < lastLeave)
                    left = dayBetween(rng, from, lastLeave);
            }

            const QString p = plainUpper(paternal);
            const QString m = plainUpper(maternal);
            const QString g = filedGivenName(plainUpper(given));
            // RFC and CURP share their first four letters: the paternal initial, that surname's
            // first internal vowel, the maternal initial and the filed given name's initial. PEREZ
            // LOPEZ JUAN gives PELJ.
            const QString letters = QString(p.at(0)) + firstInternal(p, true) + m.at(0) + g.at(0);
            // Draws stay in separate statements: their order must not depend on the compiler.
            const char homonymy1 = homonymyChar(rng);
            const char homonymy2 = homonymyChar(rng);
            const QString rfcBase = letters + yymmdd(birth) + QChar::fromLatin1(homonymy1) +
                                    QChar::fromLatin1(homonymy2);
            const QString state =
                QString::fromLatin1(rng.chance(70) ? c.stateCode : rng.pick(kStates));
            // The CURP base adds sex, birth state, the first internal consonant of each name part
            // and '0' or 'A' by birth century, making 17 characters before its check digit.
            const QString curpBase =
                letters + yymmdd(birth) + (male ? QLatin1Char('H') : QLatin1Char('M')) + state +
                firstInternal(p, false) + firstInternal(m, false) + firstInternal(g, false) +
                (birth.year() < 2000 ? QLatin1Char('0') : QLatin1Char('A'));
            // The registration year is at most the hire year and at least the later of age 16 and
            // six years before hire.
            const int registered =
                rng.between(qMax(birth.year() + 16, hired.year() - 6), hired.year());
            // The base has ten digits: the company's IMSS prefix, the registration and birth years
            // as two digits each, and four random digits. nssCheckDigit supplies the eleventh.
            const QString nssBase =
                QString::fromLatin1(c.imssPrefix) + twoDigits(registered) +
                twoDigits(birth.year()) +
                QStringLiteral("%1").arg(rng.between(0, 9999), 4, 10, QLatin1Char('0'));

            // Many of those whose range starts at the minimum wage earn just that (the
            // minimum of the last year, so only those still employed in it).
            const bool minimum = position->minCents == kMinimumWage &&
                                 (!left.isValid() || left.year() == kLastYear) && rng.chance(30);
            // Both wage and integrated are in centavos. The factor is applied in ten-thousandths,
            // with 5000 added to round to the nearest centavo, so a wage of 24893 gives 26120.
            const int wage =
                minimum ? kMinimumWage : rng.between(position->minCents, position->maxCents);
            // Integration factor of the minimum benefits: 15 days of year-end bonus and
            // 12 days of holiday at a 25 % premium, 1.0493.
            const qint64 integrated = (qint64(wage) * 10493 + 5000) / 10000;
            // Only workers can be unionised, when chance(65) holds.
            const bool union_ = position->staff == Staff::Worker && rng.chance(65);

            // The mailbox uses only the first given name and the paternal surname, with no accents
            // or blanks. The set is per company, so a second one in the same company gets the code
            // appended, as in juan.perez1057.
            QString mailbox = asciiLower(given.section(QLatin1Char(' '), 0, 0)) + QLatin1Char('.') +
                              asciiLower(paternal);
            if (mailboxes.contains(mailbox))
                mailbox += QString::number(1000 + n);
            mailboxes.insert(mailbox);

            // For those still employed, fecha_baja is null and activo is 1; a leaver gets the date
            // and activo 0.
            rows.insert({c.number,
                         1000 + n,
                         given,
                         paternal,
                         maternal,
                         fullName,
                         male ? QStringLiteral("H") : QStringLiteral("M"),
                         birth,
                         rfcBase + rfcCheckDigit(rfcBase),
                         curpBase + curpCheckDigit(curpBase),
                         nssBase + nssCheckDigit(nssBase),
                         payrollOf(c, *position),
                         position->centre,
                         QString::fromUtf8(position->name),
                         union_ ? 1 : 0,
                         hired,
                         left.isValid() ? QVariant(left) : QVariant(),
                         left.isValid() ? 0 : 1,
                         wage,
                         integrated,
                         mailbox + QLatin1Char('@') + QString::fromLatin1(c.mailDomain)});
        }
    }
    return rows.result();
}
