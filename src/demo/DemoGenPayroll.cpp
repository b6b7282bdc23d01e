/*
 * Builds the payroll demo data in a SQLite database. It reads companies, periods and employees
 * back from the base tables, writes the catalogues, draws each employee's payroll attributes and
 * IMSS movement history, and computes receipts for closed periods and special payrolls. It then
 * writes their CFDI stamps, a monthly IMSS settlement, system accesses and one mail configuration
 * row. Generator::run fixes the order of these steps, and each named random stream is consumed in
 * a fixed sequence, so moving or adding a draw changes every later value. Writer keeps a key for
 * every receipt for the stamping step, and the settlement reads back the incidents inserted during
 * the ordinary payroll.
 */
#include "demo/DemoAreas.h"

#include "demo/DemoInserter.h"
#include "demo/DemoRandom.h"
#include "demo/DemoReader.h"
#include "demo/Sqlite.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QTime>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

// The demo data of payroll: what the payroll system computed and paid for the
// employees of the base tables, period by period. Everything is derived from
// the base rows and from random streams of this area, in a fixed order.
namespace {

// First year for which vacation plans, special payrolls, IMSS settlements and system accesses are
// generated; the ordinary payroll instead follows whatever closed periods the base tables hold.
constexpr int kFirstYear = 2022;

// --- catalogues ---------------------------------------------------------------------------

enum Concept {
    // The numbers are the concept keys stored in conceptos and nomina_lineas; a concept's kind
    // comes from kConcepts through conceptKind, not from this enum.
    kSueldo = 1,
    kExtraDoble = 5,
    kExtraTriple = 6,
    kPrimaDominical = 7,
    kDescansoLaborado = 8,
    kVacaciones = 30,
    kPrimaVacacional = 31,
    kAguinaldo = 40,
    kPtu = 41,
    kVales = 45,
    kFondoEmpresa = 46,
    kRetiroFondo = 47,
    kBono = 50,
    kIndemnizacion = 60,
    kPrimaAntiguedad = 61,
    kFaltas = 108,
    kEnfermedad = 109,
    kRiesgoTrabajo = 110,
    kMaternidad = 111,
    kIsr = 201,
    kImss = 202,
    kInfonavit = 203,
    kFondoAhorro = 204,
    kCuotaSindical = 205,
    kPrestamo = 206,
    kFonacot = 207,
    kPension = 208,
    kComedor = 209,
    kSeguroMedico = 210,
    kAnticipo = 211,
    kCuotasPatronales = 301,
    kImpuestoNomina = 302,
};

// One catalogue row. Its kind letter decides which Receipt total a line counts toward, and only
// the two provisions carry a liability account.
struct ConceptRow
{
    int number;
    const char *name;
    char kind; // P earning, D deduction, O provision, I incident
    const char *sat;
    const char *account;
    const char *accountName;
    const char *liability;
};

// Fifteen earnings and eleven deductions: the columns of the 15x11 register.
const ConceptRow kConcepts[] = {
    {kSueldo, "Sueldo", 'P', "001", "6100-001", "Sueldos y salarios", ""},
    {kExtraDoble, "Tiempo extra doble", 'P', "019", "6100-002", "Tiempo extra", ""},
    {kExtraTriple, "Tiempo extra triple", 'P', "019", "6100-002", "Tiempo extra", ""},
    {kPrimaDominical, "Prima dominical", 'P', "020", "6100-003", "Prima dominical", ""},
    {kDescansoLaborado, "Descanso laborado", 'P', "038", "6100-004", "Descanso laborado", ""},
    {kVacaciones, "Vacaciones", 'P', "001", "6100-005", "Vacaciones", ""},
    {kPrimaVacacional, "Prima vacacional", 'P', "021", "6100-006", "Prima vacacional", ""},
    {kAguinaldo, "Aguinaldo", 'P', "002", "6100-007", "Aguinaldo", ""},
    {kPtu, "PTU", 'P', "003", "6100-008", "Participación de utilidades", ""},
    {kVales, "Vales de despensa", 'P', "029", "6100-009", "Vales de despensa", ""},
    {kFondoEmpresa, "Fondo de ahorro empresa", 'P', "005", "6100-010", "Fondo de ahorro", ""},
    {kRetiroFondo, "Retiro de fondo de ahorro", 'P', "005", "2110-001", "Fondo de ahorro por pagar",
     ""},
    {kBono, "Bono de productividad", 'P', "038", "6100-011", "Bonos y gratificaciones", ""},
    {kIndemnizacion, "Indemnización", 'P', "025", "6100-012", "Indemnizaciones", ""},
    {kPrimaAntiguedad, "Prima de antigüedad", 'P', "022", "6100-013", "Prima de antigüedad", ""},
    {kFaltas, "Faltas", 'I', "000", "", "", ""},
    {kEnfermedad, "Incapacidad por enfermedad general", 'I', "000", "", "", ""},
    {kRiesgoTrabajo, "Incapacidad por riesgo de trabajo", 'I', "000", "", "", ""},
    {kMaternidad, "Incapacidad por maternidad", 'I', "000", "", "", ""},
    {kIsr, "ISR", 'D', "002", "2120-001", "ISR retenido por pagar", ""},
    {kImss, "IMSS", 'D', "001", "2120-002", "Cuotas obreras IMSS por pagar", ""},
    {kInfonavit, "Crédito Infonavit", 'D', "010", "2120-003", "Créditos Infonavit por pagar", ""},
    {kFondoAhorro, "Fondo de ahorro", 'D', "018", "2110-001", "Fondo de ahorro por pagar", ""},
    {kCuotaSindical, "Cuota sindical", 'D', "019", "2120-004", "Cuotas sindicales por pagar", ""},
    {kPrestamo, "Préstamo personal", 'D', "004", "1150-001", "Préstamos al personal", ""},
    {kFonacot, "Crédito Fonacot", 'D', "011", "2120-005", "Fonacot por pagar", ""},
    {kPension, "Pensión alimenticia", 'D', "007", "2120-006", "Pensiones alimenticias por pagar",
     ""},
    {kComedor, "Comedor", 'D', "004", "4200-001", "Ingresos por comedor", ""},
    {kSeguroMedico, "Seguro de gastos médicos", 'D', "004", "2120-007", "Seguros por pagar", ""},
    {kAnticipo, "Anticipo de sueldo", 'D', "012", "1150-002", "Anticipos de sueldo", ""},
    {kCuotasPatronales, "Cuotas patronales IMSS, SAR e Infonavit", 'O', "000", "6200-001",
     "Cuotas patronales de seguridad social", "2130-001"},
    {kImpuestoNomina, "Impuesto sobre nóminas", 'O', "000", "6200-002", "Impuesto sobre nóminas",
     "2130-002"},
};

// Both amounts are daily and in centavos, as they are written to the uma_cent and
// salario_minimo_cent columns.
struct YearValues
{
    int year;
    qint64 minimumWage; // daily, centavos
    qint64 uma;
};

// Rows must stay in ascending year order without gaps, because yearValues clamps to the first and
// last rows.
const YearValues kYearValues[] = {
    {2019, 10268, 8449}, {2020, 12368, 8687},  {2021, 14167, 8962},
    {2022, 17287, 9622}, {2023, 20744, 10374}, {2024, 24893, 10857},
};

// Linear lookup by year. A year outside the table takes the nearest end, so 2018 uses the 2019 row
// and 2025 uses the 2024 row.
const YearValues &yearValues(int year)
{
    for (const YearValues &v : kYearValues) {
        if (v.year == year)
            return v;
    }
    return year < kYearValues[0].year ? kYearValues[0] : std::end(kYearValues)[-1];
}

// What IMSS takes as the daily contribution base: the integrated daily salary
// up to its ceiling of 25 UMA of the year (Social Security Law, art. 28).
qint64 contributionBase(qint64 sdi, const YearValues &year)
{
    // Example for 2024: with uma 10857 the ceiling is 25 × 10857 = 271425 centavos, so an SDI of
    // 300000 is cut to 271425 while an SDI of 250000 passes unchanged.
    return std::min(sdi, 25 * year.uma);
}

// The centre ties a department to an employee's centre; attributes chooses among the departments
// of the same company and centre.
struct Department
{
    int company;
    int number;
    const char *name;
    int centre;
};

const Department kDepartments[] = {
    {1, 10, "Dirección", 100},
    {1, 11, "Contabilidad", 110},
    {1, 12, "Tesorería", 110},
    {1, 13, "Personal y Nóminas", 120},
    {1, 20, "Ventas de Mostrador", 200},
    {1, 21, "Ventas a Mayoreo", 200},
    {1, 30, "Almacén", 300},
    {1, 31, "Reparto", 300},
    {2, 10, "Dirección", 100},
    {2, 11, "Contabilidad", 110},
    {2, 12, "Compras", 110},
    {2, 13, "Personal y Nóminas", 120},
    {2, 20, "Corte y Doblez", 200},
    {2, 21, "Soldadura", 200},
    {2, 22, "Ensamble", 200},
    {2, 25, "Mantenimiento", 210},
    {2, 26, "Calidad", 220},
    {2, 30, "Almacén", 300},
    {3, 10, "Dirección", 100},
    {3, 11, "Administración", 110},
    {3, 13, "Personal y Nóminas", 120},
    {3, 20, "Recepción", 200},
    {3, 21, "Ama de Llaves", 210},
    {3, 22, "Restaurante", 220},
    {3, 23, "Cocina", 220},
    {3, 24, "Mantenimiento", 230},
};

// Hours per day of the shift. Timetable 1 is the one given to staff, and 2 to 4 are drawn for
// workers.
struct Timetable
{
    int number;
    const char *name;
    const char *from;
    const char *to;
    double hours;
};

const Timetable kTimetables[] = {
    {1, "Oficina", "09:00", "18:00", 8.0},
    {2, "Matutino", "07:00", "15:00", 8.0},
    {3, "Vespertino", "15:00", "22:30", 7.5},
    {4, "Nocturno", "22:30", "06:00", 7.5},
};

// Code and description of each leaving reason. history draws only from a subset, and settlementOf
// treats codes "6" and "8" as dismissals.
const char *const kLeavingReasons[][2] = {
    {"1", "Término de contrato"},
    {"2", "Separación voluntaria"},
    {"3", "Abandono de empleo"},
    {"4", "Defunción"},
    {"5", "Clausura"},
    {"6", "Otras causas"},
    {"7", "Ausentismo"},
    {"8", "Rescisión de contrato"},
    {"9", "Jubilación"},
    {"A", "Pensión"},
};

// Per-company rates used by addProvisions (payroll tax, risk premium) and by the May
// profit-sharing receipts (ptuDays).
struct CompanyFacts
{
    int number;
    double payrollTax;     // state payroll tax, percent
    const char *riskClass; // IMSS work-risk class
    double riskPremium;    // its premium
    int ptuDays;           // profit-sharing days of wage of the year
};

const CompanyFacts kCompanyFacts[] = {
    {1, 2.3, "II", 0.0113065, 18},
    {2, 3.0, "IV", 0.0465325, 25},
    {3, 2.0, "II", 0.0113065, 12},
};

// Unknown company numbers fall back to the first row rather than failing.
const CompanyFacts &companyFacts(int company)
{
    for (const CompanyFacts &c : kCompanyFacts) {
        if (c.number == company)
            return c;
    }
    return kCompanyFacts[0];
}

// systems is read two characters at a time by executive, so it must have an even length or its
// last character is ignored.
struct User
{
    int company;
    const char *name;
    const char *role;
    // Concatenated two-letter codes with no separator, for example four characters meaning two
    // systems.
    const char *systems; // two-letter codes, joined
};

const User kUsers[] = {
    {1, "MGARCIA", "Nóminas", "NOUS"},
    {1, "LHERNANDEZ", "Nóminas", "NO"},
    {1, "AROMERO", "Recursos Humanos", "RHCA"},
    {1, "JTORRES", "Capacitación", "CA"},
    {1, "SISTEMAS", "Administrador", "USNORHCA"},
    {1, "CPEREZ", "Contraloría", "NO"},
    {1, "VLUNA", "Reclutamiento", "RH"},
    {2, "RSALAZAR", "Nóminas", "NOUS"},
    {2, "EGUZMAN", "Nóminas", "NO"},
    {2, "PCASTRO", "Recursos Humanos", "RHCA"},
    {2, "DORTEGA", "Capacitación", "CA"},
    {2, "ADMINISTRADOR", "Administrador", "USNORHCA"},
    {2, "MIBARRA", "Seguridad e Higiene", "RHCA"},
    {3, "FNAVARRO", "Nóminas", "NOUS"},
    {3, "GRIOS", "Recursos Humanos", "RHCA"},
    {3, "SOPORTE", "Administrador", "USNORHCA"},
    {3, "KMEDINA", "Capacitación", "CA"},
    {3, "LACOSTA", "Contraloría", "NO"},
};

// --- reading back the base tables ---------------------------------------------------------

using DemoReader::dateAt;
using DemoReader::eachRow;
using DemoReader::textAt;

// Filled by read; staffPayroll is set from the director's payroll type and stays 0 if the company
// has no director.
struct Company
{
    int number;
    int year;  // operating year
    int month; // operating month
    QString postalCode;
    int staffPayroll = 0;
};

// Only closed periods get receipts; type 6 is the December special payroll, which only special
// handles.
struct Period
{
    int company;
    int type;
    int year;
    int number;
    int month;
    QDate start;
    QDate end;
    QDate pay;
    bool closed;

    // Inclusive at both ends, so a date equal to the start or the end belongs to the period.
    bool contains(const QDate &d) const { return d >= start && d <= end; }
};

// One IMSS movement. The previous fields hold the wage and SDI in force before it, and changesWage
// is false for SDI-only corrections and for leavings.
struct Move
{
    QDate date;
    QString kind; // A, B, MS, RI
    qint64 wage = 0;
    qint64 sdi = 0;
    qint64 previousWage = 0;
    qint64 previousSdi = 0;
    bool changesWage = true;
    QString reason;
    QDate notice;
};

// Starts with the columns read from empleados; the remaining fields are drawn in attributes and
// history.
struct Employee
{
    int company;
    int code;
    bool female;
    int type;
    int centre;
    bool unionised;
    QDate born;
    QDate hired;
    // Invalid both while still employed and when the column was empty, so every check tests
    // isValid first.
    QDate left; // invalid while employed
    qint64 wage;
    QString email;
    bool director;
    // Set in read by comparing the payroll type with the company's staffPayroll.
    bool staff; // office staff and director: the company's staff payroll
    // Payroll attributes drawn here.
    int department = 0;
    int timetable = 1;
    // Code of the supervising employee; 1001 is the fallback attributes uses for the director's
    // place.
    int supervisor = 0;
    QDate seniority;
    // Three states are written as they are: null, empty text, or the employee's email.
    QVariant receiptMail;
    QString housingCredit;
    bool imss = true;
    bool onPayroll = true;
    // 'D' for workers in centres numbered 200 and above, 'I' for everyone else.
    char labour = 'I';
    // Monthly grocery voucher amount in centavos; nonzero only in company 2.
    qint64 vouchers = 0;
    QString leavingReason;
    std::vector<Move> moves;

    // Inclusive of both the hiring and the leaving day.
    bool employedOn(const QDate &d) const { return hired <= d && (!left.isValid() || left >= d); }
    // The wage and SDI in effect on a date, from the salary history.
    std::pair<qint64, qint64> salaryOn(const QDate &d) const
    {
        // Fallback when there are no non-leaving moves: the current wage with its integrated SDI.
        std::pair<qint64, qint64> out{wage, (wage * 10493 + 5000) / 10000};
        bool found = false;
        for (const Move &m : moves) {
            // Leaving moves are skipped, so a date after leaving still gets the last wage in
            // force.
            if (m.kind == QLatin1String("B"))
                continue;
            // Takes the latest move dated on or before d. If d precedes every move, the first move
            // is used instead. Example: an A move on 2022-03-01 at 30000 and an MS on 2023-01-10
            // at 33000 give 30000 for 2022-12-31, 33000 for 2024-01-01, and 30000 for 2021-06-01.
            if (m.date <= d || !found) {
                out = {m.wage, m.sdi};
                found = true;
            }
            if (m.date > d)
                break;
        }
        return out;
    }
};

// Factor 1.0493 with integer rounding: 20000 gives (209860000 + 5000) / 10000 = 20986.
qint64 integrated(qint64 wage)
{
    // The minimum benefits' integration factor, as the base table integrates.
    return (wage * 10493 + 5000) / 10000;
}

// --- taxes --------------------------------------------------------------------------------

// Monthly income tax tariff (article 96), limits and fixed parts in centavos,
// rates in hundredths of a percent.
qint64 monthlyIsr(qint64 base)
{
    struct Row
    {
        qint64 lower;
        qint64 fixed;
        qint64 rate;
    };
    // The rows must stay in ascending order of lower limit for the selection loop to find the
    // right bracket.
    static const Row rows[] = {
        {1, 0, 192},
        {74606, 1432, 640},
        {633206, 37183, 1088},
        {1112802, 89363, 1600},
        {1293584, 118288, 1792},
        {1548772, 164018, 2136},
        {3123651, 500412, 2352},
        {4923302, 923689, 3000},
        {9399392, 2266517, 3200},
        {12532522, 3269118, 3400},
        {37597563, 11791232, 3500},
    };
    // Zero or negative income pays no tax and never reaches the table.
    if (base <= 0)
        return 0;
    const Row *row = &rows[0];
    for (const Row &r : rows) {
        if (base >= r.lower)
            row = &r;
    }
    return row->fixed + ((base - row->lower) * row->rate + 5000) / 10000;
}

// The tax of a period's taxable income: the monthly tariff on the income
// brought to a month, brought back to the period.
qint64 periodIsr(qint64 taxable, double periodDays)
{
    // Example for 15 days: taxable 150000 becomes a monthly 304000, which is taxed 16113; scaled
    // back, 16113 × 15 / 30.4 rounds to 7950. periodDays must not be zero, and every caller passes
    // nominalDays or 30.4.
    if (taxable <= 0)
        return 0;
    const qint64 monthly = std::llround(double(taxable) * 30.4 / periodDays);
    return std::llround(double(monthlyIsr(monthly)) * periodDays / 30.4);
}

// Payroll types 1 to 4 map to 7, 10, 14 and 15 days; every other type, including monthly payrolls,
// uses 30.4 days.
double nominalDays(int type)
{
    switch (type) {
    case 1:
        return 7;
    case 2:
        return 10;
    case 3:
        return 14;
    case 4:
        return 15;
    default:
        return 30.4;
    }
}

// Amounts are already in centavos, so this only rounds a double result half away from zero to a
// whole centavo.
qint64 cents(double amount)
{
    return std::llround(amount);
}

// --- receipts -----------------------------------------------------------------------------

struct Line
{
    int item;
    // Days, hours or Sundays depending on the concept; 0 when the concept has no unit.
    double units;
    qint64 amount;
    // Kept within 0 and amount by Receipt::add.
    qint64 taxable;
};

// An unknown concept counts as an incident, so it is left out of the earning, deduction and
// provision totals.
char conceptKind(int item)
{
    for (const ConceptRow &c : kConcepts) {
        if (c.number == item)
            return c.kind;
    }
    return 'I';
}

// period and employee point into Generator's vectors, which read fills once before any receipt
// exists, so the pointers stay valid. kind is the payroll kind written to the nomina column, such
// as ORD, VAC, FIN, PTU, OTR, VAL, AGI or FDO.
struct Receipt
{
    const Period *period;
    QString kind;
    const Employee *employee;
    double days = 0;
    qint64 wage = 0;
    qint64 sdi = 0;
    std::vector<Line> lines;

    // Drops earnings, deductions and provisions of zero or negative amount, but keeps incidents.
    // The taxable part is clamped to 0..amount; for example, a vacation premium of 5000 with an
    // exemption of 15 × 10857 gives a negative value, stored as 0.
    void add(int item, double units, qint64 amount, qint64 taxable)
    {
        if (amount <= 0 && conceptKind(item) != 'I')
            return;
        lines.push_back({item, units, amount, std::clamp<qint64>(taxable, 0, amount)});
    }
    // Incident lines have kind 'I', so absences and leaves appear on the receipt without changing
    // its earnings or net.
    qint64 total(char kind) const
    {
        qint64 sum = 0;
        for (const Line &l : lines) {
            if (conceptKind(l.item) == kind)
                sum += l.amount;
        }
        return sum;
    }
    // Only earnings contribute to the taxable income that addIsr taxes.
    qint64 taxable() const
    {
        qint64 sum = 0;
        for (const Line &l : lines) {
            if (conceptKind(l.item) == 'P')
                sum += l.taxable;
        }
        return sum;
    }
    // Returns the first line of that concept, or 0 if none; each receipt adds sueldo, ISR and IMSS
    // at most once.
    qint64 amountOf(int item) const
    {
        for (const Line &l : lines) {
            if (l.item == item)
                return l.amount;
        }
        return 0;
    }
};

// Everything the area writes, prepared once.
class Writer
{
public:
    // Prepares the two insert statements once; the bound values in write must follow the column
    // order of these statements.
    explicit Writer(sqlite3 *db)
        : m_receipts(db, "INSERT INTO recibos (empresa, tipo_nomina, ayo_operacion, periodo, "
                         "nomina, codigo, mes_operacion, fecha_inicio, fecha_fin, fecha_pago, "
                         "dias_pagados, sueldo_diario_cent, sdi_cent, sueldo_cent, "
                         "percepciones_cent, deducciones_cent, isr_cent, imss_cent, "
                         "provisiones_cent, neto_cent) "
                         "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
          m_lines(db, "INSERT INTO nomina_lineas (empresa, tipo_nomina, ayo_operacion, periodo, "
                      "nomina, codigo, concepto, unidades, importe_cent, gravado_cent) "
                      "VALUES (?,?,?,?,?,?,?,?,?,?)")
    {
    }

    // Net is earnings minus deductions; provisions are employer costs and do not reduce it. Every
    // call appends a key, whether or not the insert succeeded, and cfdi stamps exactly these keys
    // in write order.
    void write(const Receipt &r)
    {
        const Period &p = *r.period;
        const Employee &e = *r.employee;
        const qint64 earnings = r.total('P');
        const qint64 deductions = r.total('D');
        m_receipts.insert({p.company,
                           p.type,
                           p.year,
                           p.number,
                           r.kind,
                           e.code,
                           p.month,
                           p.start,
                           p.end,
                           p.pay,
                           r.days,
                           r.wage,
                           r.sdi,
                           r.amountOf(kSueldo),
                           earnings,
                           deductions,
                           r.amountOf(kIsr),
                           r.amountOf(kImss),
                           r.total('O'),
                           earnings - deductions});
        for (const Line &l : r.lines)
            m_lines.insert({p.company, p.type, p.year, p.number, r.kind, e.code, l.item, l.units,
                            l.amount, l.taxable});
        m_written.push_back({&p, r.kind, &e});
    }

    // Identifies a written receipt by period, kind and employee for the stamping pass.
    struct Key
    {
        const Period *period;
        QString kind;
        const Employee *employee;
    };
    const std::vector<Key> &written() const { return m_written; }

    // Reports the receipt statement's error before the lines statement's.
    Result<void> result() const
    {
        if (Result<void> r = m_receipts.result(); !r)
            return r;
        return m_lines.result();
    }

private:
    DemoInserter m_receipts;
    DemoInserter m_lines;
    std::vector<Key> m_written;
};

// Wraps a reader's error text under a fixed user-facing message.
Result<void> failure(const QString &detail)
{
    return Error{QStringLiteral("No se pudo generar la base de datos de demostración."), detail};
}

// A loan or another recurring deduction: an amount per week from a date, for a while.
struct Recurring
{
    // A concept number from the deduction range, such as kPrestamo or kPension.
    int item = 0;
    QDate from;
    QDate to;
    // Centavos per week; 0 for pensions, whose amount ordinary computes as a share of the base.
    qint64 weekly = 0;
};

struct Incident
{
    // An incident concept, or kVacaciones for a planned vacation.
    int item;
    QDate start;
    int days;
    QString justification;
};

// Two letters followed by six zero-padded digits, for example "KM004217".
QString folio(DemoRandom &rng)
{
    static const char letters[] = "ABCDEFGHJKLMNPRSTUVWXYZ";
    QString out;
    // sizeof includes the terminating null, so sizeof - 2 is the index of the last letter.
    out += QLatin1Char(letters[rng.between(0, int(sizeof letters) - 2)]);
    out += QLatin1Char(letters[rng.between(0, int(sizeof letters) - 2)]);
    out += QStringLiteral("%1").arg(rng.between(0, 999999), 6, 10, QLatin1Char('0'));
    return out;
}

class Generator
{
public:
    // Does not own the database handle; it must stay open for the whole run.
    explicit Generator(sqlite3 *db) : m_db(db) {}

    // Order matters: history and plans use the staff flag set by read, the moves depend on
    // history, ordinary fills the savings fund that special and settlementOf read, incidents must
    // be inserted before settlement reads them back, and cfdi needs every receipt written. The
    // first failing step stops the run.
    Result<void> run()
    {
        if (Result<void> r = read(); !r)
            return r;
        if (Result<void> r = catalogues(); !r)
            return r;
        attributes();
        history();
        if (Result<void> r = writeEmployees(); !r)
            return r;
        if (Result<void> r = writeMoves(); !r)
            return r;
        plans();
        Writer writer(m_db);
        DemoInserter incidents(m_db,
                               "INSERT INTO incidencias (empresa, codigo, concepto, fecha_inicio, "
                               "dias, tipo_nomina, ayo_operacion, periodo, mes_operacion, "
                               "justificacion) VALUES (?,?,?,?,?,?,?,?,?,?)");
        // ordinary and special return nothing; insert errors surface through writer.result and
        // incidents.result below.
        ordinary(writer, incidents);
        special(writer);
        if (Result<void> r = writer.result(); !r)
            return r;
        if (Result<void> r = incidents.result(); !r)
            return r;
        if (Result<void> r = cfdi(writer); !r)
            return r;
        if (Result<void> r = settlement(); !r)
            return r;
        if (Result<void> r = executive(); !r)
            return r;
        return mailSettings();
    }

private:
    // Each query runs only if the previous one returned no error. The ORDER BY clauses make the
    // employee order, and with it the order the random streams are consumed, reproducible.
    Result<void> read()
    {
        QString error =
            eachRow(m_db,
                    "SELECT empresa, ayo_operacion, mes_operacion, codigo_postal FROM empresas "
                    "ORDER BY empresa",
                    [this](sqlite3_stmt *st) {
                        m_companies.push_back({sqlite3_column_int(st, 0), sqlite3_column_int(st, 1),
                                               sqlite3_column_int(st, 2), textAt(st, 3)});
                    });
        if (error.isEmpty())
            error = eachRow(m_db,
                            "SELECT empresa, tipo_nomina, ayo_operacion, periodo, mes_operacion, "
                            "fecha_inicio, fecha_fin, fecha_pago, cerrado FROM periodos "
                            "ORDER BY empresa, tipo_nomina, ayo_operacion, periodo",
                            [this](sqlite3_stmt *st) {
                                m_periods.push_back(
                                    {sqlite3_column_int(st, 0), sqlite3_column_int(st, 1),
                                     sqlite3_column_int(st, 2), sqlite3_column_int(st, 3),
                                     sqlite3_column_int(st, 4), dateAt(st, 5), dateAt(st, 6),
                                     dateAt(st, 7), sqlite3_column_int(st, 8) != 0});
                            });
        if (error.isEmpty())
            error = eachRow(m_db,
                            "SELECT empresa, codigo, sexo, tipo_nomina, centro, sindicalizado, "
                            "fecha_nacimiento, fecha_ingreso, fecha_baja, sueldo_diario_cent, "
                            "email, puesto FROM empleados ORDER BY empresa, codigo",
                            [this](sqlite3_stmt *st) {
                                Employee e;
                                e.company = sqlite3_column_int(st, 0);
                                e.code = sqlite3_column_int(st, 1);
                                // Sex code "M" marks a woman.
                                e.female = textAt(st, 2) == QLatin1String("M");
                                e.type = sqlite3_column_int(st, 3);
                                e.centre = sqlite3_column_int(st, 4);
                                e.unionised = sqlite3_column_int(st, 5) != 0;
                                e.born = dateAt(st, 6);
                                e.hired = dateAt(st, 7);
                                e.left = dateAt(st, 8);
                                e.wage = sqlite3_column_int64(st, 9);
                                e.email = textAt(st, 10);
                                // The director is recognised by the exact position text.
                                e.director = textAt(st, 11) == QLatin1String("Director General");
                                m_employees.push_back(e);
                            });
        if (!error.isEmpty())
            return failure(error);
        // The director's payroll type is that of the office staff; the other types are
        // the workers'.
        for (Company &c : m_companies) {
            for (const Employee &e : m_employees) {
                if (e.company == c.number && e.director)
                    c.staffPayroll = e.type;
            }
        }
        for (Employee &e : m_employees)
            e.staff = e.type == company(e.company).staffPayroll;
        return {};
    }

    // Falls back to the first company for an unknown number, so m_companies must not be empty.
    const Company &company(int number) const
    {
        for (const Company &c : m_companies) {
            if (c.number == number)
                return c;
        }
        return m_companies.front();
    }

    // Every statement is run to the end, and the errors are checked afterward in the listed order.
    // The facts update reuses DemoInserter with an UPDATE, binding rate, class and company in that
    // order.
    Result<void> catalogues()
    {
        DemoInserter concepts(m_db, "INSERT INTO conceptos (concepto, descripcion, tipo, "
                                    "clave_sat, cuenta, descripcion_cuenta, cuenta_pasivo) "
                                    "VALUES (?,?,?,?,?,?,?)");
        for (const ConceptRow &c : kConcepts)
            concepts.insert({c.number, QString::fromUtf8(c.name), QString(QLatin1Char(c.kind)),
                             QString::fromLatin1(c.sat), QString::fromLatin1(c.account),
                             QString::fromUtf8(c.accountName), QString::fromLatin1(c.liability)});
        DemoInserter years(m_db, "INSERT INTO salarios_minimos (ayo, salario_minimo_cent, "
                                 "uma_cent) VALUES (?,?,?)");
        for (const YearValues &v : kYearValues)
            years.insert({v.year, v.minimumWage, v.uma});
        DemoInserter reasons(m_db, "INSERT INTO motivos_baja (motivo, descripcion) VALUES (?,?)");
        for (const auto &r : kLeavingReasons)
            reasons.insert({QString::fromLatin1(r[0]), QString::fromUtf8(r[1])});
        DemoInserter departments(m_db, "INSERT INTO departamentos (empresa, departamento, "
                                       "descripcion, centro) VALUES (?,?,?,?)");
        for (const Department &d : kDepartments)
            departments.insert({d.company, d.number, QString::fromUtf8(d.name), d.centre});
        DemoInserter timetables(m_db, "INSERT INTO horarios (empresa, horario, descripcion, "
                                      "entrada, salida, horas_dia) VALUES (?,?,?,?,?,?)");
        // Every company gets the same four timetables.
        for (const Company &c : m_companies) {
            for (const Timetable &t : kTimetables)
                timetables.insert({c.number, t.number, QString::fromUtf8(t.name),
                                   QString::fromLatin1(t.from), QString::fromLatin1(t.to),
                                   t.hours});
        }
        DemoInserter facts(m_db,
                           "UPDATE empresas SET tasa_isn = ?, clase_riesgo = ? WHERE empresa = ?");
        for (const CompanyFacts &f : kCompanyFacts)
            facts.insert({f.payrollTax, QString::fromLatin1(f.riskClass), f.number});
        for (const DemoInserter *i :
             {&concepts, &years, &reasons, &departments, &timetables, &facts}) {
            if (Result<void> r = i->result(); !r)
                return r;
        }
        return {};
    }

    // Department, timetable, supervisor, seniority, mail, credits and flags.
    void attributes()
    {
        // Every employee consumes this stream in table order; adding or removing a draw shifts the
        // values of all later employees.
        DemoRandom rng = DemoRandom::stream("nomina_empleados");
        for (Employee &e : m_employees) {
            QList<int> departments;
            for (const Department &d : kDepartments) {
                if (d.company == e.company && d.centre == e.centre)
                    departments.append(d.number);
            }
            // QList::value yields 0 when the drawn index falls outside the list.
            e.department = departments.value(rng.between(0, int(departments.size()) - 1));
            // Staff keep the office timetable; company 1 workers draw 2–3, and the others draw
            // 2–4, which includes the night shift.
            e.timetable = e.staff ? 1 : rng.between(2, e.company == 1 ? 3 : 4);
            e.seniority = e.hired;
            // chance takes a percent, so about one employee in twelve gets seniority counted from
            // an earlier date, never before their 18th birthday.
            if (!e.director && rng.chance(8)) {
                const QDate earlier = e.hired.addYears(-rng.between(1, 6));
                e.seniority = std::max(earlier, e.born.addYears(18));
            }
            // The director always receives mail. The others get null below 6, empty text below 12,
            // and their address otherwise, roughly 6%, 6% and 88%.
            const int mail = e.director ? 99 : rng.between(0, 99);
            e.receiptMail = mail < 6    ? QVariant()
                            : mail < 12 ? QVariant(QString())
                                        : QVariant(e.email);
            // About 18% get a ten-character housing credit number starting with "14".
            if (rng.chance(18))
                e.housingCredit = QStringLiteral("14%1").arg(rng.between(10000000, 99999999));
            // Only non-director staff can be left out of IMSS (about 8%) or off the payroll (about
            // 6%); workers and the director always contribute and are paid.
            e.imss = e.director || !e.staff || !rng.chance(8);
            e.onPayroll = e.director || !e.staff || !rng.chance(6);
            e.labour = !e.staff && e.centre >= 200 ? 'D' : 'I';
            if (e.company == 2)
                e.vouchers = e.staff ? 200000 : 150000;
        }
        // The supervisor of a centre is its best-paid office employee still employed;
        // theirs, and that of a centre without one, is the director.
        for (Employee &e : m_employees) {
            if (e.director)
                continue;
            // Starts at 1001, the director's place, and is replaced by the best-paid staff member
            // of the same centre who is still employed.
            int boss = 1001;
            qint64 best = 0;
            for (const Employee &o : m_employees) {
                if (o.company == e.company && o.centre == e.centre && o.staff && !o.director &&
                    !o.left.isValid() && o.wage > best) {
                    best = o.wage;
                    boss = o.code;
                }
            }
            // The best-paid staff member is not their own supervisor; they report to 1001.
            e.supervisor = boss == e.code ? 1001 : boss;
        }
    }

    // IMSS movements: hire (or an earlier stint and a re-entry), yearly raises
    // worked back from the current wage, a few SDI notices in error with their
    // correction, and the leaving.
    void history()
    {
        // Builds the movement list in date order: optional earlier stint (A and B), the hire (A or
        // RI), the raises (MS, possibly with an SDI correction), and the leaving (B).
        DemoRandom rng = DemoRandom::stream("nomina_movimientos");
        // Reason "2" appears three times and "8" twice, so those are drawn more often.
        const char *const reasons[] = {"1", "2", "2", "2", "3", "6", "8", "8"};
        // SDI corrections must fall on or before this day.
        const QDate lastDay(2024, 4, 30);
        for (Employee &e : m_employees) {
            struct Raise
            {
                QDate date;
                double rate;
                qint64 after;
            };
            std::vector<Raise> raises;
            // Who earns the minimum wage now has earned it all along: it rises every
            // 1 January with the minimum itself.
            const bool atMinimum = e.wage == yearValues(2024).minimumWage;
            // The draws happen every year whether or not a raise is kept, so the stream advances
            // the same way for every employee with the same years.
            for (int year = std::max(e.hired.year() + 1, 2019); year <= 2024; ++year) {
                const bool raised = rng.chance(e.staff ? 85 : 75);
                const QDate drawn = QDate(year, 1, 1).addDays(rng.between(1, 20));
                const double rate = rng.between(300, 1000) / 10000.0;
                const QDate date = atMinimum ? QDate(year, 1, 1) : drawn;
                // A raise is kept only if it comes more than 30 days after hiring and before any
                // leaving.
                if ((raised || atMinimum) && date > e.hired.addDays(30) &&
                    (!e.left.isValid() || date < e.left))
                    raises.push_back({date, rate, 0});
            }
            // Back from the current wage; no wage below the minimum of its year.
            qint64 wage = e.wage;
            // Works backward from the current wage, undoing each raise by its rate but not below
            // the previous year's minimum. Example: a current wage of 30000 with a 5% raise in
            // 2024 gives 28571, above the 2023 minimum of 20744. For a minimum earner, the step
            // before a 2024 raise is the 2023 minimum.
            for (auto it = raises.rbegin(); it != raises.rend(); ++it) {
                it->after = wage;
                const qint64 minimum = yearValues(it->date.year() - 1).minimumWage;
                const qint64 before =
                    atMinimum
                        ? minimum
                        : std::max(minimum, qint64(std::llround(double(wage) / (1 + it->rate))));
                // Keeps the wage from rising when going back, for example when the previous year's
                // minimum exceeds the later wage.
                wage = std::min(before, wage);
            }
            const qint64 hireWage = wage;

            // About 20% of non-directors hired from March 2022 get an earlier stint. It ends
            // 90–400 days before hiring but no later than 2021-12-15 and lasts one to three years.
            // The stint dates are drawn even when unused, to keep the stream aligned.
            const bool reentry = !e.director && e.hired >= QDate(2022, 3, 1) && rng.chance(20);
            const QDate stintEnd =
                std::min(e.hired.addDays(-rng.between(90, 400)), QDate(2021, 12, 15));
            const QDate stintStart = stintEnd.addDays(-rng.between(365, 1100));
            // A stint is recorded only if the employee was already 18 when it began.
            if (reentry && stintStart >= e.born.addYears(18)) {
                // The earlier stint's wage is the hiring wage divided by 1.05 and rounded.
                const qint64 earlier = std::llround(double(hireWage) / 1.05);
                e.moves.push_back({stintStart, QStringLiteral("A"), earlier, integrated(earlier), 0,
                                   0, true, QString(), stintStart.addDays(rng.between(0, 4))});
                e.moves.push_back({stintEnd, QStringLiteral("B"), earlier, integrated(earlier),
                                   earlier, integrated(earlier), false, QStringLiteral("2"),
                                   stintEnd.addDays(rng.between(0, 4))});
            }
            // moves holds something here only if a stint was added, so the hire becomes a re-entry
            // carrying the stint's leaving wage and SDI as its previous values.
            const bool isReentry = !e.moves.empty();
            e.moves.push_back({e.hired, isReentry ? QStringLiteral("RI") : QStringLiteral("A"),
                               hireWage, integrated(hireWage), isReentry ? e.moves.back().wage : 0,
                               isReentry ? e.moves.back().sdi : 0, true, QString(),
                               e.hired.addDays(rng.between(0, 4))});
            for (size_t i = 0; i < raises.size(); ++i) {
                const Raise &r = raises[i];
                const Move &previous = e.moves.back();
                // Skips raises that would not increase the last recorded wage, which happens when
                // the backward clamping made two wages equal.
                if (r.after <= previous.wage)
                    continue;
                Move raise{r.date,
                           QStringLiteral("MS"),
                           r.after,
                           integrated(r.after),
                           previous.wage,
                           previous.sdi,
                           true,
                           QString(),
                           r.date.addDays(rng.between(0, 4))};
                // Now and then the notice carries last year's integration; a later
                // notice corrects the SDI and leaves the wage alone.
                const QDate fix = r.date.addDays(rng.between(20, 70));
                // About 7% of raises from 2022 get a wrong SDI, but only if the correction date
                // stays within lastDay, before the next raise and before leaving, so the moves
                // stay in date order. Because of short-circuiting, the chance draw happens only
                // for raises from 2022, while the fix date is drawn for every raise.
                const bool wrong = r.date.year() >= 2022 && rng.chance(7) && fix <= lastDay &&
                                   (i + 1 == raises.size() || fix < raises[i + 1].date) &&
                                   (!e.left.isValid() || fix < e.left);
                if (wrong)
                    raise.sdi = (r.after * 10452 + 5000) / 10000;
                e.moves.push_back(raise);
                if (wrong)
                    e.moves.push_back({fix, QStringLiteral("MS"), r.after, integrated(r.after),
                                       r.after, raise.sdi, false, QString(),
                                       fix.addDays(rng.between(0, 4))});
            }
            // The leaving repeats the last wage and SDI as both current and previous values, with
            // the drawn reason.
            if (e.left.isValid()) {
                e.leavingReason = QString::fromLatin1(rng.pick(reasons));
                const Move &last = e.moves.back();
                e.moves.push_back({e.left, QStringLiteral("B"), last.wage, last.sdi, last.wage,
                                   last.sdi, false, e.leavingReason,
                                   e.left.addDays(rng.between(0, 4))});
            }
        }
    }

    // The supervisor is null for the director and the housing credit is null when empty;
    // receiptMail keeps its null, empty or address state.
    Result<void> writeEmployees()
    {
        DemoInserter rows(m_db, "UPDATE empleados SET departamento = ?, horario = ?, "
                                "supervisor = ?, fecha_antiguedad = ?, email_recibos = ?, "
                                "credito_infonavit = ?, cotiza_imss = ?, en_nomina = ?, "
                                "mano_obra = ?, vales_cent = ? WHERE empresa = ? AND codigo = ?");
        for (const Employee &e : m_employees)
            rows.insert(
                {e.department, e.timetable, e.director ? QVariant() : QVariant(e.supervisor),
                 e.seniority, e.receiptMail,
                 e.housingCredit.isEmpty() ? QVariant() : QVariant(e.housingCredit), e.imss,
                 e.onPayroll, QString(QLatin1Char(e.labour)), e.vouchers, e.company, e.code});
        return rows.result();
    }

    // Moves are written in list order per employee; an empty leaving reason is stored as null.
    Result<void> writeMoves()
    {
        DemoInserter rows(m_db, "INSERT INTO movimientos_imss (empresa, codigo, fecha, "
                                "movimiento, sueldo_diario_cent, sdi_cent, sueldo_anterior_cent, "
                                "sdi_anterior_cent, cambia_sueldo, motivo_baja, fecha_aviso) "
                                "VALUES (?,?,?,?,?,?,?,?,?,?,?)");
        for (const Employee &e : m_employees) {
            for (const Move &m : e.moves)
                rows.insert({e.company, e.code, m.date, m.kind, m.wage, m.sdi, m.previousWage,
                             m.previousSdi, m.changesWage,
                             m.reason.isEmpty() ? QVariant() : QVariant(m.reason), m.notice});
        }
        return rows.result();
    }

    // Yearly vacations, maternity leaves and recurring deductions, drawn ahead.
    void plans()
    {
        // Per employee, this draws a vacation start and a length of 6–12 days for each year from
        // kFirstYear to 2024, plus maternity leave for about 4% of women starting between
        // 2022-02-01 and 730 days later.
        DemoRandom rng = DemoRandom::stream("nomina_planes");
        for (const Employee &e : m_employees) {
            for (int year = kFirstYear; year <= 2024; ++year) {
                const QDate day = QDate(year, 1, 1).addDays(rng.between(0, 364));
                const int days = rng.between(6, 12);
                m_vacations[{e.company, e.code, year}] = {day, days};
            }
            if (e.female && rng.chance(4)) {
                const QDate start = QDate(2022, 2, 1).addDays(rng.between(0, 730));
                m_maternity[{e.company, e.code}] = start;
            }
            // operator[] creates an empty list, so every employee gets an entry even without
            // deductions.
            std::vector<Recurring> &recurring = m_recurring[{e.company, e.code}];
            // All four values are drawn before the chance is tested, so the stream moves the same
            // way whether or not the deduction is taken. The weekly amount is in whole pesos times
            // 100 centavos, running from a day within 800 days of 2022-01-01 for 12–52 weeks.
            const auto draw = [&](int item, int percent, int minWeekly, int maxWeekly) {
                const bool has = rng.chance(percent);
                const QDate from = QDate(2022, 1, 1).addDays(rng.between(0, 800));
                const int weeks = rng.between(12, 52);
                const qint64 weekly = rng.between(minWeekly, maxWeekly) * 100;
                if (has)
                    recurring.push_back({item, from, from.addDays(weeks * 7), weekly});
            };
            draw(kPrestamo, 8, 150, 600);
            draw(kFonacot, 5, 120, 400);
            // Cafeteria deductions apply only to company 2 workers (about 60%), and medical
            // insurance only to company 1 staff (about 25%).
            if (e.company == 2 && !e.staff)
                draw(kComedor, 60, 100, 150);
            if (e.company == 1 && e.staff)
                draw(kSeguroMedico, 25, 120, 250);
            // About 3% of men get a pension deduction spanning 2022–2024; ordinary sets its amount
            // at 20% of the base.
            if (!e.female && rng.chance(3))
                recurring.push_back({kPension, QDate(2022, 1, 1), QDate(2024, 12, 31), 0});
        }
    }

    // Counts the common days of two inclusive ranges: Jan 1–15 against Jan 10–20 gives 6, and
    // disjoint ranges give 0.
    static int overlapDays(const QDate &a1, const QDate &a2, const QDate &b1, const QDate &b2)
    {
        const QDate from = std::max(a1, b1);
        const QDate to = std::min(a2, b2);
        return from > to ? 0 : int(from.daysTo(to)) + 1;
    }

    // The days an employee is paid for in a period: the length of the period
    // (15 a fortnight, 30 a month), less the days before hiring or after leaving.
    static double daysInPeriod(const Period &p, const Employee &e)
    {
        // Days after leaving are excluded by clipping the employee's range to the leaving date.
        const QDate end = e.left.isValid() ? std::min(p.end, e.left) : p.end;
        const int overlap = overlapDays(p.start, p.end, e.hired, end);
        const int length = int(p.start.daysTo(p.end)) + 1;
        // Fortnights (type 4) and months (type 5) are paid on a nominal length. A whole 16-day
        // fortnight pays 15, and a whole February or 31-day month pays 30. A partial month with 12
        // days worked pays 12, and 31 days overlap on a shorter range is capped at 30.
        if (p.type == 4 || p.type == 5) {
            const int nominal = p.type == 4 ? 15 : 30;
            return overlap == length ? nominal : std::min(overlap, nominal);
        }
        return overlap;
    }

    // Employer IMSS costs are 20.4% of one UMA per day, 1.1% of the base above 3 UMA, and 13.65%
    // plus the company risk premium on the base, all times the contributed days. Example: company
    // 1 in 2024 with a base of 30000 over 15 days gives 33222.42 + 66512.93, which rounds to
    // 99735. The payroll tax is then taken on all earnings, so this must run after every earning
    // is added.
    void addProvisions(Receipt &r, double contributedDays) const
    {
        const Employee &e = *r.employee;
        const YearValues &year = yearValues(r.period->year);
        // Special receipts pass 0 contributed days, so they get only the payroll tax.
        if (e.imss && contributedDays > 0) {
            const qint64 base = contributionBase(r.sdi, year);
            const double excess = std::max<qint64>(0, base - 3 * year.uma);
            double employer =
                year.uma * 0.204 * contributedDays + excess * 0.011 * contributedDays +
                base * (0.1365 + companyFacts(e.company).riskPremium) * contributedDays;
            // The worker's share too, for whoever earns the minimum wage.
            if (r.wage <= year.minimumWage)
                employer += base * contributedDays * 0.02375 + excess * contributedDays * 0.004;
            r.add(kCuotasPatronales, contributedDays, cents(employer), 0);
        }
        const qint64 earnings = r.total('P');
        r.add(kImpuestoNomina, 0, cents(earnings * companyFacts(e.company).payrollTax / 100.0), 0);
    }

    void addIsr(Receipt &r, double periodDays) const
    {
        // Tax is computed on the receipt's taxable earnings over the given nominal days; a zero
        // result is dropped by add.
        const qint64 tax = periodIsr(r.taxable(), periodDays);
        r.add(kIsr, 0, tax, 0);
    }

    // The ordinary payroll of every closed period, with its incidents; vacations
    // paid apart (company 1) and the settlements of those who leave.
    void ordinary(Writer &writer, DemoInserter &incidents)
    {
        // Receipt amounts and incidents come from separate streams, so a change in one does not
        // shift the other's draws.
        DemoRandom rng = DemoRandom::stream("nomina_recibos");
        DemoRandom events = DemoRandom::stream("nomina_incidencias");
        for (const Period &p : m_periods) {
            // Open periods and the December special payroll are skipped; special handles type 6.
            if (!p.closed || p.type == 6)
                continue;
            const YearValues &year = yearValues(p.year);
            // Whole weeks in the period, at least 1: a 15-day fortnight gives 2 and a 7-day week
            // gives 1. This scales overtime hours and exemptions.
            const double weeks = std::max(1.0, std::floor((p.start.daysTo(p.end) + 1) / 7.0));
            for (const Employee &e : m_employees) {
                // Only employees of the period's company and payroll type who are on the payroll
                // are paid here.
                if (e.company != p.company || e.type != p.type || !e.onPayroll)
                    continue;
                const double days = daysInPeriod(p, e);
                if (days <= 0)
                    continue;
                // The days within the period during which the employee was employed; incident
                // start dates are drawn inside this range.
                const QDate from = std::max(p.start, e.hired);
                const QDate to = e.left.isValid() ? std::min(p.end, e.left) : p.end;

                // Incidents of the period.
                std::vector<Incident> found;
                int absent = 0;
                // Maternity leave covers 84 days from its start, and the days recorded in a period
                // are capped at the days paid there.
                if (const auto m = m_maternity.find({e.company, e.code}); m != m_maternity.end()) {
                    const QDate mEnd = m->second.addDays(83);
                    const int overlap = overlapDays(from, to, m->second, mEnd);
                    if (overlap > 0) {
                        found.push_back(
                            {kMaternidad, std::max(from, m->second), std::min(overlap, int(days)),
                             QStringLiteral("Incapacidad por maternidad, folio ") + folio(events)});
                        absent += found.back().days;
                    }
                }
                // Offset range for incident start days, so from.addDays(between(0, span)) stays
                // within from..to.
                const int span = int(from.daysTo(to));
                // About 2% of periods get 1–5 days of illness, only when there is no maternity
                // leave.
                if (absent == 0 && events.chance(2)) {
                    const int d = events.between(1, std::min(5, int(days)));
                    found.push_back({kEnfermedad, from.addDays(events.between(0, span)), d,
                                     QStringLiteral("Incapacidad IMSS, folio ") + folio(events)});
                    absent += d;
                }
                // Workers only, 5 in 1000, and only when there is no other leave.
                if (absent == 0 && !e.staff && events.between(0, 999) < 5) {
                    const int d = events.between(3, std::min(10, int(days)));
                    found.push_back({kRiesgoTrabajo, from.addDays(events.between(0, span)), d,
                                     QStringLiteral("Riesgo de trabajo, folio ") + folio(events)});
                    absent += d;
                }
                // One or two absence days, only when at least three days would remain after
                // existing leave; half of the justifications are unjustified absences.
                if (absent < days - 2 && events.chance(e.staff ? 1 : 4)) {
                    static const char *const why[] = {"Sin justificar",
                                                      "Sin justificar",
                                                      "Sin justificar",
                                                      "Justificada: cita médica",
                                                      "Justificada: asunto familiar",
                                                      "Justificada: trámite personal"};
                    const int d = events.between(1, 2);
                    found.push_back({kFaltas, from.addDays(events.between(0, span)), d,
                                     QString::fromUtf8(events.pick(why))});
                    absent += d;
                }
                int vacation = 0;
                // The plan of the period's year; operator[] inserts an empty entry for a year that
                // plans never filled.
                const auto &[vacationDay, vacationDays] = m_vacations[{e.company, e.code, p.year}];
                // Vacation is paid only if it starts within the period and the employed range, and
                // after the first year of service. At least one day is left for absences or
                // salary: 7 days with 12 planned gives 6, and 15 days with 2 absent and 10 planned
                // gives 10.
                if (p.contains(vacationDay) && vacationDay >= from && vacationDay <= to &&
                    e.hired.addYears(1) <= vacationDay) {
                    vacation = std::min(vacationDays, int(days) - absent - 1);
                    if (vacation > 0)
                        found.push_back({kVacaciones, vacationDay, vacation,
                                         QStringLiteral("Vacaciones autorizadas")});
                    else
                        vacation = 0;
                }
                // Vacations are recorded as incidents too, with every entry tied to this period.
                for (const Incident &i : found)
                    incidents.insert({e.company, e.code, i.item, i.start, i.days, p.type, p.year,
                                      p.number, p.month, i.justification});

                // The salary in force on the last employed day of the period.
                const auto [wage, sdi] = e.salaryOn(to);
                Receipt r{&p, QStringLiteral("ORD"), &e, 0, wage, sdi, {}};
                // Salary days are the days paid less absences, leave and vacation, never below 0.
                const double paid = std::max(0.0, days - absent - vacation);
                r.days = paid;
                r.add(kSueldo, paid, cents(wage * paid), cents(wage * paid));
                // Company 1 pays vacations on a separate VAC receipt; the others add them to the
                // ordinary one through the vacations reference.
                const bool vacationsApart = e.company == 1;
                Receipt v{&p, QStringLiteral("VAC"), &e, double(vacation), wage, sdi, {}};
                Receipt &vacations = vacationsApart ? v : r;
                if (vacation > 0) {
                    const qint64 pay = cents(wage * vacation);
                    // The premium is 25% of the vacation pay, taxable above 15 UMA; add clamps a
                    // negative taxable part to 0.
                    const qint64 premium = cents(pay * 0.25);
                    vacations.add(kVacaciones, vacation, pay, pay);
                    vacations.add(kPrimaVacacional, vacation, premium, premium - 15 * year.uma);
                    // With vacations on the same receipt, the days include them, so the IMSS and
                    // base calculations below count them.
                    if (!vacationsApart)
                        r.days += vacation;
                }
                // Leaves and absences become incident lines valued at wage × days; kind 'I' keeps
                // them out of every total.
                for (const Incident &i : found) {
                    if (i.item != kVacaciones)
                        r.add(i.item, i.days, cents(wage * i.days), 0);
                }
                // Overtime, Sunday premium and rest day worked apply only to workers who had
                // salary days.
                if (!e.staff && paid > 0) {
                    if (rng.chance(30)) {
                        // 2 to 9 hours per week at double the hourly wage (wage / 8). Half is
                        // exempt up to 5 UMA per week. Example: wage 30000 and 6 hours give pay
                        // 45000 and exempt min(22500, 108570) = 22500, so 22500 is taxable.
                        const int hours = rng.between(2, int(9 * weeks));
                        const qint64 pay = cents(hours * wage / 8.0 * 2);
                        const qint64 exempt =
                            std::min<qint64>(pay / 2, cents(5 * year.uma * weeks));
                        r.add(kExtraDoble, hours, pay, pay - exempt);
                        if (rng.chance(25)) {
                            // Triple hours are fully taxable.
                            const int triple = rng.between(1, int(4 * weeks));
                            const qint64 amount = cents(triple * wage / 8.0 * 3);
                            r.add(kExtraTriple, triple, amount, amount);
                        }
                    }
                    // Company 3 only: 25% of a day's wage per Sunday, with one UMA per Sunday
                    // exempt.
                    if (e.company == 3 && rng.chance(35)) {
                        const int sundays = rng.between(1, int(std::max(1.0, weeks)));
                        const qint64 pay = cents(wage * 0.25 * sundays);
                        r.add(kPrimaDominical, sundays, pay, pay - year.uma * sundays);
                    }
                    // About 5% of worker receipts add a rest day worked at double wage, fully
                    // taxable.
                    if (rng.chance(5)) {
                        const qint64 pay = cents(wage * 2.0);
                        r.add(kDescansoLaborado, 1, pay, pay);
                    }
                }
                // The base is wage times the receipt's days, vacation included when it is on the
                // same receipt; it feeds the savings fund, union fee and pension.
                const qint64 base = cents(wage * r.days);
                if (e.staff && base > 0) {
                    // Staff get 5% of the base as an untaxed employer earning, and twice that
                    // amount is deducted and accrued to the fund.
                    const qint64 fund = cents(base * 0.05);
                    r.add(kFondoEmpresa, 0, fund, 0);
                    r.add(kFondoAhorro, 0, 2 * fund, 0);
                    // Contributions of December go to the next year's fund.
                    const int fundYear = p.end.month() == 12 ? p.year + 1 : p.year;
                    m_fund[{e.company, e.code, fundYear}] += 2 * fund;
                }
                // The minimum wage is paid whole: no income tax is withheld from
                // it and the employer bears the worker's IMSS share.
                const bool minimumEarner = wage <= year.minimumWage;
                if (!minimumEarner)
                    addIsr(r, nominalDays(p.type));
                const double contributed = r.days;
                if (e.imss && contributed > 0 && !minimumEarner) {
                    const qint64 base = contributionBase(sdi, year);
                    const double excess = std::max<qint64>(0, base - 3 * year.uma);
                    // The worker's share is 2.375% of the capped base plus 0.4% of the excess over
                    // 3 UMA, per contributed day.
                    r.add(kImss, contributed,
                          cents(base * contributed * 0.02375 + excess * contributed * 0.004), 0);
                }
                // Deductions the law does not impose, while the pay allows them.
                const auto room = [&r](qint64 amount) {
                    return r.total('D') + amount <= r.total('P') * 8 / 10;
                };
                if (!e.housingCredit.isEmpty() && e.imss) {
                    // Infonavit is 20% of the uncapped SDI per contributed day.
                    const qint64 amount = cents(sdi * contributed * 0.20);
                    if (room(amount))
                        r.add(kInfonavit, contributed, amount, 0);
                }
                if (e.unionised) {
                    const qint64 amount = cents(base * 0.01);
                    if (room(amount))
                        r.add(kCuotaSindical, 0, amount, 0);
                }
                for (const Recurring &d : m_recurring[{e.company, e.code}]) {
                    // Applies if the deduction's range overlaps the period at all.
                    if (p.end < d.from || p.start > d.to)
                        continue;
                    // Pension is 20% of the base and cafeteria is per day paid. Other deductions
                    // scale the weekly amount to the calendar length: 30000 weekly over 15 days
                    // gives 64286.
                    const qint64 amount = d.item == kPension ? cents(base * 0.20)
                                          : d.item == kComedor
                                              ? cents(d.weekly / 7.0 * r.days)
                                              : cents(d.weekly * (p.start.daysTo(p.end) + 1) / 7.0);
                    if (room(amount))
                        r.add(d.item, d.item == kComedor ? r.days : 0, amount, 0);
                }
                // About 1% of receipts get a salary advance of 500 to 1500 pesos.
                if (rng.chance(1)) {
                    const qint64 amount = rng.between(500, 1500) * 100;
                    if (room(amount))
                        r.add(kAnticipo, 0, amount, 0);
                }
                // Provisions come last so the payroll tax sees every earning.
                addProvisions(r, contributed);
                // A receipt with no earnings, such as a period spent entirely on leave, is not
                // written.
                if (r.total('P') > 0)
                    writer.write(r);
                // The separate VAC receipt carries its own ISR and only the payroll tax, since its
                // days were not counted as contributed.
                if (vacationsApart && vacation > 0) {
                    addIsr(v, nominalDays(p.type));
                    addProvisions(v, 0);
                    writer.write(v);
                }
                // The planned vacation counts as taken only if it started before leaving and after
                // the first year of service.
                if (e.left.isValid() && p.contains(e.left))
                    writer.write(settlementOf(
                        p, e,
                        vacationDay < e.left && e.hired.addYears(1) <= vacationDay ? vacationDays
                                                                                   : 0));
            }
        }
    }

    // What a leaver is paid on leaving: the proportional year-end bonus and
    // vacations, the savings fund, and for a dismissal the indemnity and the
    // seniority premium.
    Receipt settlementOf(const Period &p, const Employee &e, int vacationTaken)
    {
        const YearValues &year = yearValues(p.year);
        const auto [wage, sdi] = e.salaryOn(e.left);
        Receipt r{&p, QStringLiteral("FIN"), &e, 0, wage, sdi, {}};
        const QDate yearStart(e.left.year(), 1, 1);
        // Days from 1 January of the leaving year, or from hiring if later, through the leaving
        // day inclusive.
        const int worked = int(std::max(yearStart, e.hired).daysTo(e.left)) + 1;
        const qint64 bonus = cents(15.0 * wage * worked / 365.0);
        // Units are rounded to hundredths of a day; 30 UMA of the bonus are exempt.
        r.add(kAguinaldo, std::round(1500.0 * worked / 365.0) / 100.0, bonus,
              bonus - 30 * year.uma);
        const double pending =
            std::max(0.0, std::round(1200.0 * worked / 365.0) / 100.0 - vacationTaken);
        const qint64 vacation = cents(wage * pending);
        r.add(kVacaciones, pending, vacation, vacation);
        r.add(kPrimaVacacional, pending, cents(vacation * 0.25),
              cents(vacation * 0.25) - 15 * year.uma);
        // Staff withdraw the fund accrued for the period's year, which excludes that year's
        // December contributions.
        if (e.staff)
            r.add(kRetiroFondo, 0, m_fund[{e.company, e.code, p.year}], 0);
        // Years counted from the seniority date, which may precede hiring.
        const double years = e.seniority.daysTo(e.left) / 365.25;
        const bool dismissed =
            e.leavingReason == QLatin1String("6") || e.leavingReason == QLatin1String("8");
        // The seniority premium is 12 days per year on a wage capped at twice the minimum, for
        // dismissals (reasons "6" and "8") or 15 years or more. Its exemption is 90 UMA per year,
        // at least one year, and what the premium leaves of it exempts the 90-day SDI indemnity
        // paid only for reason "6".
        if (dismissed || years >= 15) {
            const qint64 capped = std::min(wage, 2 * year.minimumWage);
            const double days = std::round(1200.0 * years) / 100.0;
            const qint64 premium = cents(capped * days);
            qint64 exempt = cents(90.0 * year.uma * std::max(1.0, years));
            r.add(kPrimaAntiguedad, days, premium, premium - exempt);
            exempt = std::max<qint64>(0, exempt - premium);
            if (e.leavingReason == QLatin1String("6")) {
                const qint64 indemnity = sdi * 90;
                r.add(kIndemnizacion, 90, indemnity, indemnity - exempt);
            }
        }
        // Settlement ISR is taken on a monthly basis.
        addIsr(r, 30.4);
        addProvisions(r, 0);
        return r;
    }

    // Returns the first period of that company and type containing the day, or nullptr when none
    // does.
    const Period *periodOn(int company, int type, const QDate &day) const
    {
        for (const Period &p : m_periods) {
            if (p.company == company && p.type == type && p.contains(day))
                return &p;
        }
        return nullptr;
    }

    // Profit sharing in May, a bonus in March, grocery vouchers each month
    // (company 2), the year-end bonus and the savings fund in December.
    void special(Writer &writer)
    {
        DemoRandom rng = DemoRandom::stream("nomina_especiales");
        for (const Company &c : m_companies) {
            for (int year = kFirstYear; year <= c.year; ++year) {
                const YearValues &values = yearValues(year);
                // PTU of the year before, paid in May to all but the director.
                const QDate may(year, 5, 10);
                for (const Employee &e : m_employees) {
                    // Profit sharing goes to employees on the payroll and employed on 10 May; the
                    // period containing that day must exist and be closed.
                    if (e.company != c.number || e.director || !e.onPayroll || !e.employedOn(may))
                        continue;
                    const Period *p = periodOn(c.number, e.type, may);
                    if (!p || !p->closed)
                        continue;
                    // Days worked in the previous year; fewer than 60 days earns no share.
                    const int worked = overlapDays(QDate(year - 1, 1, 1), QDate(year - 1, 12, 31),
                                                   e.hired, e.left.isValid() ? e.left : may);
                    if (worked < 60)
                        continue;
                    const auto [wage, sdi] = e.salaryOn(QDate(year - 1, 12, 31));
                    Receipt r{p, QStringLiteral("PTU"), &e, 0, wage, sdi, {}};
                    // Example: company 2 with 25 days, a wage of 40000 and 365 days worked gives
                    // 1000000, of which 15 UMA are exempt.
                    const qint64 amount =
                        cents(double(wage) * companyFacts(c.number).ptuDays * worked / 365.0);
                    r.add(kPtu, worked, amount, amount - 15 * values.uma);
                    addIsr(r, 30.4);
                    addProvisions(r, 0);
                    writer.write(r);
                }
                // A productivity bonus for the staff of companies 1 and 2 in March.
                const QDate march(year, 3, 15);
                for (const Employee &e : m_employees) {
                    // March bonus for staff of companies 1 and 2 only.
                    if (e.company != c.number || c.number == 3 || !e.staff || !e.onPayroll ||
                        !e.employedOn(march))
                        continue;
                    const Period *p = periodOn(c.number, e.type, march);
                    if (!p || !p->closed)
                        continue;
                    const auto [wage, sdi] = e.salaryOn(march);
                    Receipt r{p, QStringLiteral("OTR"), &e, 0, wage, sdi, {}};
                    const int days = rng.between(10, 20);
                    // 10 to 20 days of wage, fully taxable; both values are integers, so no
                    // rounding is needed.
                    r.add(kBono, days, wage * days, wage * days);
                    addIsr(r, 30.4);
                    addProvisions(r, 0);
                    writer.write(r);
                }
            }
            // Vouchers: the last closed period of each month of each payroll type.
            if (c.number == 2) {
                // A period gets vouchers only if no closed period of the same company, type, year
                // and month has a higher number.
                for (const Period &p : m_periods) {
                    if (p.company != c.number || p.type == 6 || !p.closed)
                        continue;
                    bool last = true;
                    for (const Period &q : m_periods) {
                        if (q.company == p.company && q.type == p.type && q.year == p.year &&
                            q.month == p.month && q.number > p.number && q.closed)
                            last = false;
                    }
                    if (!last)
                        continue;
                    for (const Employee &e : m_employees) {
                        if (e.company != c.number || e.type != p.type || !e.onPayroll ||
                            !e.employedOn(p.end))
                            continue;
                        const auto [wage, sdi] = e.salaryOn(p.end);
                        Receipt r{&p, QStringLiteral("VAL"), &e, 0, wage, sdi, {}};
                        // The voucher line is not taxable, so no ISR is added; the payroll tax is.
                        r.add(kVales, 1, e.vouchers, 0);
                        addProvisions(r, 0);
                        writer.write(r);
                    }
                }
            }
            // December: the special payroll's only period.
            for (const Period &p : m_periods) {
                // Only closed December special payrolls.
                if (p.company != c.number || p.type != 6 || !p.closed)
                    continue;
                const YearValues &values = yearValues(p.year);
                const QDate yearEnd(p.year, 12, 31);
                for (const Employee &e : m_employees) {
                    if (e.company != c.number || !e.onPayroll || !e.employedOn(p.start))
                        continue;
                    const auto [wage, sdi] = e.salaryOn(p.start);
                    // Days employed in the year up to 31 December, or up to leaving; the bonus is
                    // 15 days' wage prorated, with 30 UMA exempt.
                    const int worked = overlapDays(QDate(p.year, 1, 1), yearEnd, e.hired,
                                                   e.left.isValid() ? e.left : yearEnd);
                    Receipt bonus{&p, QStringLiteral("AGI"), &e, 0, wage, sdi, {}};
                    const qint64 amount = cents(15.0 * wage * worked / 365.0);
                    bonus.add(kAguinaldo, std::round(1500.0 * worked / 365.0) / 100.0, amount,
                              amount - 30 * values.uma);
                    addIsr(bonus, 30.4);
                    addProvisions(bonus, 0);
                    writer.write(bonus);
                    // operator[] yields 0 for an employee with no contributions, and no savings
                    // receipt is written then.
                    const qint64 fund = m_fund[{e.company, e.code, p.year}];
                    if (e.staff && fund > 0) {
                        Receipt savings{&p, QStringLiteral("FDO"), &e, 0, wage, sdi, {}};
                        savings.add(kRetiroFondo, 0, fund, 0);
                        writer.write(savings);
                    }
                }
            }
        }
    }

    // A CFDI for nearly every receipt, stamped the day it was paid, with marks.
    Result<void> cfdi(const Writer &writer)
    {
        // All seven values are drawn for every written receipt, even the roughly 3% left
        // unstamped, so the stream stays aligned with the receipts.
        DemoRandom rng = DemoRandom::stream("nomina_cfdi");
        DemoInserter rows(m_db, "INSERT INTO recibos_cfdi (empresa, tipo_nomina, ayo_operacion, "
                                "periodo, nomina, codigo, uuid, fecha_timbrado, impreso, "
                                "descargado, xmlDescargado, enviado) "
                                "VALUES (?,?,?,?,?,?,?,?,?,?,?,?)");
        for (const Writer::Key &k : writer.written()) {
            const Period &p = *k.period;
            const quint64 high = rng.next();
            const quint64 low = rng.next();
            const bool stamped = rng.chance(97);
            const int seconds = rng.between(9 * 3600, 18 * 3600);
            const bool printed = rng.chance(55);
            const bool downloaded = rng.chance(30);
            const bool xml = rng.chance(20);
            const bool sent = rng.chance(70);
            if (!stamped)
                continue;
            // Two 64-bit draws give 32 uppercase hex digits, zero-padded.
            const QString hex = QStringLiteral("%1%2")
                                    .arg(high, 16, 16, QLatin1Char('0'))
                                    .arg(low, 16, 16, QLatin1Char('0'))
                                    .toUpper();
            // A version 4 UUID: its version digit and variant bits as the standard sets them.
            const QString uuid = hex.mid(0, 8) + QLatin1Char('-') + hex.mid(8, 4) +
                                 QStringLiteral("-4") + hex.mid(13, 3) + QLatin1Char('-') +
                                 QString(QLatin1Char("89AB"[low % 4])) + hex.mid(17, 3) +
                                 QLatin1Char('-') + hex.mid(20, 12);
            // Stamped on the period's pay date at a time between 09:00:00 and 18:00:00.
            const QString stampedAt = p.pay.toString(Qt::ISODate) + QLatin1Char(' ') +
                                      QTime(0, 0).addSecs(seconds).toString(Qt::ISODate);
            rows.insert({p.company, p.type, p.year, p.number, k.kind, k.employee->code, uuid,
                         stampedAt, printed, downloaded, xml, sent});
        }
        return rows.result();
    }

    // The monthly IMSS settlement of every month up to the operating one, which the
    // payroll system keeps computed ahead of its close.
    Result<void> settlement()
    {
        // Days absent and on leave, by the month an incident began.
        std::map<std::tuple<int, int, int, int>, std::pair<int, int>> lost;
        const QString error =
            eachRow(m_db,
                    "SELECT empresa, codigo, fecha_inicio, concepto, dias FROM incidencias "
                    "WHERE concepto IN (108, 109, 110, 111)",
                    [&lost](sqlite3_stmt *st) {
                        const QDate start = dateAt(st, 2);
                        auto &[absences, leaves] =
                            lost[{sqlite3_column_int(st, 0), sqlite3_column_int(st, 1),
                                  start.year(), start.month()}];
                        (sqlite3_column_int(st, 3) == kFaltas ? absences : leaves) +=
                            sqlite3_column_int(st, 4);
                    });
        if (!error.isEmpty())
            return failure(error);
        DemoInserter rows(m_db, "INSERT INTO liquidacion_imss (empresa, ayo, mes, codigo, "
                                "dias_cotizados, ausencias, incapacidades, sueldo_diario_cent, "
                                "sdi_cent) VALUES (?,?,?,?,?,?,?,?,?)");
        for (const Company &c : m_companies) {
            // From January of kFirstYear through the company's operating month inclusive.
            for (QDate month(kFirstYear, 1, 1); month <= QDate(c.year, c.month, 1);
                 month = month.addMonths(1)) {
                const QDate monthEnd = month.addMonths(1).addDays(-1);
                for (const Employee &e : m_employees) {
                    // Only employees registered with IMSS appear.
                    if (e.company != c.number || !e.imss)
                        continue;
                    const int employed =
                        overlapDays(month, monthEnd, e.hired, e.left.isValid() ? e.left : monthEnd);
                    if (employed == 0)
                        continue;
                    const auto [absences, leaves] =
                        lost[{e.company, e.code, month.year(), month.month()}];
                    // Absences reduce the days by at most 7: 31 days employed with 9 absent and 3
                    // on leave gives 31 − 7 − 3 = 21, and the result never goes below 0.
                    const int days = std::max(0, employed - std::min(absences, 7) - leaves);
                    // Salary on the month's last day, or on the leaving day if earlier.
                    const QDate on = e.left.isValid() ? std::min(monthEnd, e.left) : monthEnd;
                    const auto [wage, sdi] = e.salaryOn(on);
                    // The stored SDI is capped at 25 UMA of the month's year.
                    rows.insert({c.number, month.year(), month.month(), e.code, days, absences,
                                 leaves, wage, contributionBase(sdi, yearValues(month.year()))});
                }
            }
        }
        return rows.result();
    }

    // The users' entries into the maker's systems, each at a working hour of a
    // day of the month, every month up to the operating one; the executive
    // summary counts them.
    Result<void> executive()
    {
        // Consumed in company, month, user and system order.
        DemoRandom rng = DemoRandom::stream("accesos_sistemas");
        DemoInserter accesses(m_db, "INSERT INTO accesos_sistemas (empresa, usuario, funcion, "
                                    "sistema, fecha) VALUES (?,?,?,?,?)");
        for (const Company &c : m_companies) {
            for (QDate month(kFirstYear, 1, 1); month <= QDate(c.year, c.month, 1);
                 month = month.addMonths(1)) {
                for (const User &u : kUsers) {
                    if (u.company != c.number)
                        continue;
                    const QString systems = QString::fromLatin1(u.systems);
                    // Each two-character slice is one system code; a trailing odd character is
                    // ignored.
                    for (int i = 0; i + 1 < systems.size(); i += 2) {
                        // 3 to 40 accesses per user, system and month, each on a random day at a
                        // random time between 08:00:00 and 18:59:59.
                        const int count = rng.between(3, 40);
                        for (int n = 0; n < count; ++n) {
                            const QDate day =
                                month.addDays(rng.between(0, month.daysInMonth() - 1));
                            const QTime time(rng.between(8, 18), rng.between(0, 59),
                                             rng.between(0, 59));
                            accesses.insert({c.number, QString::fromLatin1(u.name),
                                             QString::fromUtf8(u.role), systems.mid(i, 2),
                                             day.toString(Qt::ISODate) + QLatin1Char(' ') +
                                                 time.toString(QStringLiteral("HH:mm:ss"))});
                        }
                    }
                }
            }
        }
        return accesses.result();
    }

    // Writes a single fixed configuration row; its result is the last one run checks.
    Result<void> mailSettings()
    {
        DemoInserter row(m_db, "INSERT INTO configura_mail (servidor, mail, puerto, con_copia, "
                               "mail_user, mail_pwd, autenticacion, tipo_autenticacion, "
                               "nombre_mail, puesto_mail, ssl, tls, mail_rh) "
                               "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)");
        row.insert({QStringLiteral("smtp.valledelbajio.com.mx"),
                    QStringLiteral("nomina@valledelbajio.com.mx"), QStringLiteral("587"),
                    QStringLiteral("No"), QStringLiteral("nomina@valledelbajio.com.mx"),
                    QStringLiteral("Demo-2024"), QStringLiteral("Si"), QStringLiteral("AUTH LOGIN"),
                    QStringLiteral("Lic. Patricia Mendoza Ríos"), QStringLiteral("Jefa de Nóminas"),
                    QStringLiteral("No"), QStringLiteral("Si"),
                    QStringLiteral("rh@valledelbajio.com.mx")});
        return row.result();
    }

    // Borrowed handle, shared by every inserter and reader in the run.
    sqlite3 *m_db;
    std::vector<Company> m_companies;
    std::vector<Period> m_periods;
    std::vector<Employee> m_employees;
    // Company, employee and year, mapped to the planned vacation start and its number of days.
    std::map<std::tuple<int, int, int>, std::pair<QDate, int>> m_vacations;
    // Company and employee, mapped to the maternity leave's first day.
    std::map<std::pair<int, int>, QDate> m_maternity;
    std::map<std::pair<int, int>, std::vector<Recurring>> m_recurring;
    // Accrued by ordinary and read by settlementOf and special; keys are company, employee and
    // fund year.
    std::map<std::tuple<int, int, int>, qint64> m_fund; // savings fund by fund year
};

} // namespace

// Expects the base tables empresas, periodos and empleados to be filled already; runs a fresh
// generator and returns its first error.
Result<void> DemoAreas::payroll(sqlite3 *db)
{
    return Generator(db).run();
}
