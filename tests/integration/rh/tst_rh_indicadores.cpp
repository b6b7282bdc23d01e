// The HR indicators on the demo database: the months of a year and their 23
// columns checked against the IMSS movements, incidents and payroll lines;
// the breakdowns by cost centre, leaving reason, age, salary level and
// occupation adding up to the month's figures; the chart kind and the years.

#include "support/TestSession.h"

#include "gateway/TSQLQuery.h"

#include <QTest>

#include <cmath>
#include <map>

namespace {

// Month names in the order of the months; the expected label of month m is the two-digit number, a
// space, then kMonths[m - 1], so month 3 gives "03 Marzo".
const char *const kMonths[] = {"Enero",      "Febrero", "Marzo",     "Abril",
                               "Mayo",       "Junio",   "Julio",     "Agosto",
                               "Septiembre", "Octubre", "Noviembre", "Diciembre"};

// The columns that add up over cost centres (1-based, as the browse tags them).
const QList<int> kAdditive = {2, 3, 4, 5, 6, 9, 10, 11, 12, 13, 14, 16, 17, 19, 21, 23};

// Joins the company numbers with commas for an SQL "in (...)" list, so {1, 2, 3} gives "1,2,3".
QString inList(const QList<int> &companies)
{
    QStringList out;
    for (const int c : companies)
        out.append(QString::number(c));
    return out.join(QLatin1Char(','));
}

// Figures of one month computed apart from the procedure: head counts and
// movements from the IMSS movements, payroll figures from the receipts of the
// month.
struct Expected
{
    // Employees whose latest hire, re-entry or leaving before the month's first day is not a
    // leaving.
    int headStart = 0;
    int hires = 0;
    int leavings = 0;
    int salaryChanges = 0;
    int integratedChanges = 0;
    // Days of incident concept 108 in the operating month.
    qint64 absences = 0;
    // Days of incident concepts 109, 110 and 111 in the operating month.
    qint64 incapacities = 0;
    // Units of payroll concept 1 on the month's receipts; salariesCents is the amount of the same
    // lines.
    qint64 workedDays = 0;
    qint64 salariesCents = 0;
    qint64 overtimeCents = 0;
    // Units of payroll concepts 5 and 6; overtimeCents is their amount.
    qint64 overtimeHours = 0;
    // Amount of payroll concept 8; restDays holds its units.
    qint64 restDayCents = 0;
    qint64 restDays = 0;
};

// Builds one month's expected figures with queries of its own, independent of the procedure under
// test, so a fault in the procedure cannot also hide in the expectation.
Expected expected(const TestSession &s, const QList<int> &companies, int year, int month)
{
    Expected e;
    const QDate first(year, month, 1);
    // Last day of the month: for February 2024, first is 2024-02-01, one month on is 2024-03-01
    // and a day back gives 2024-02-29.
    const QDate last = first.addMonths(1).addDays(-1);
    // Each employee's hires, re-entries and leavings, in order: employed on the
    // first day when the latest of them before that day is a hire.
    std::map<std::pair<qlonglong, qlonglong>, QString> latest;
    // Ordering by company, code, date and rowid makes the map end up holding each employee's last
    // movement before the month, with rowid settling movements of the same day.
    for (const Row &m : s.stored(QStringLiteral("select empresa, codigo, fecha, movimiento, "
                                              "cambia_sueldo from movimientos_imss where empresa "
                                              "in (%1) order by empresa, codigo, fecha, rowid")
                                   .arg(inList(companies)))) {
        const QDate day = QDate::fromString(m.at(2).toString(), Qt::ISODate);
        const QString kind = m.at(3).toString();
        // "MS" movements never overwrite an employee's latest entry, so a salary notice after a
        // leaving still leaves that employee counted as gone.
        if (day < first && kind != QLatin1String("MS"))
            latest[{m.at(0).toLongLong(), m.at(1).toLongLong()}] = kind;
        // Only movements dated inside the month feed the counters below.
        if (day < first || day > last)
            continue;
        // Inside the month "A" and "RI" count as hires and "B" as leavings; any other kind counts
        // as a salary change when cambia_sueldo is 1, otherwise as an integrated change.
        if (kind == QLatin1String("A") || kind == QLatin1String("RI"))
            ++e.hires;
        else if (kind == QLatin1String("B"))
            ++e.leavings;
        else if (m.at(4).toInt() == 1)
            ++e.salaryChanges;
        else
            ++e.integratedChanges;
    }
    // Counts employees by their latest movement; one whose latest is "B" is not employed on the
    // first day.
    for (const auto &[who, kind] : latest)
        e.headStart += kind != QLatin1String("B") ? 1 : 0;

    // Selects the receipts of the chosen companies by operating year and month, not by payment
    // date.
    const QString where = QStringLiteral("r.empresa in (%1) and r.ayo_operacion = %2 and "
                                         "r.mes_operacion = %3")
                              .arg(inList(companies))
                              .arg(year)
                              .arg(month);
    // Sums one expression over the payroll lines joined to their receipt on all six key columns;
    // coalesce makes a month without lines give 0 instead of null.
    const auto sum = [&](const QString &what, const QString &concepts) {
        return s
            .storedValue(QStringLiteral("select coalesce(sum(%1), 0) from nomina_lineas as l join "
                                   "recibos as r on r.empresa = l.empresa and r.tipo_nomina = "
                                   "l.tipo_nomina and r.ayo_operacion = l.ayo_operacion and "
                                   "r.periodo = l.periodo and r.nomina = l.nomina and r.codigo = "
                                   "l.codigo where %2 and l.concepto in (%3)")
                        .arg(what, where, concepts))
            .toLongLong();
    };
    e.workedDays = sum(QStringLiteral("l.unidades"), QStringLiteral("1"));
    e.salariesCents = sum(QStringLiteral("l.importe_cent"), QStringLiteral("1"));
    e.overtimeCents = sum(QStringLiteral("l.importe_cent"), QStringLiteral("5, 6"));
    e.overtimeHours = sum(QStringLiteral("l.unidades"), QStringLiteral("5, 6"));
    e.restDayCents = sum(QStringLiteral("l.importe_cent"), QStringLiteral("8"));
    e.restDays = sum(QStringLiteral("l.unidades"), QStringLiteral("8"));
    // Only %1 to %3 are filled here; %4 stays open so each of the two calls below can supply its
    // own concept list.
    const QString incidents = QStringLiteral("select coalesce(sum(dias), 0) from incidencias where "
                                             "empresa in (%1) and ayo_operacion = %2 and "
                                             "mes_operacion = %3 and concepto in (%4)")
                                  .arg(inList(companies))
                                  .arg(year)
                                  .arg(month);
    e.absences = s.storedValue(incidents.arg(QStringLiteral("108"))).toLongLong();
    e.incapacities = s.storedValue(incidents.arg(QStringLiteral("109, 110, 111"))).toLongLong();
    return e;
}

// Rounds half away from zero at the given number of decimals, as the expected columns need:
// rounded(5.102040, 4) scales to 51020.40, rounds to 51020 and gives 5.1020.
double rounded(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

} // namespace

// Integration tests of the HR indicator calls of mdlRH, each checked against queries of the
// session's data.
class TestRhIndicadores : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestSession> m_session;
    // Records the messages the code under test raises; cleanup fails a test that raised any.
    ScopedMessageRecorder m_messages;

    mdlRH &rh() { return m_session->rh(); }

private slots:
    // Opens one session for every test; tests that need companies choose them themselves.
    void initTestCase()
    {
        m_session = std::make_unique<TestSession>();
        QVERIFY(m_session->connected());
    }

    // Runs after each test function and each data row, so a message raised by any call fails that
    // row.
    void cleanup() { QCOMPARE(m_messages.entries(), QList<MessageRecorder::Entry>()); }

    void cleanupTestCase() { m_session.reset(); }

    // The months of a year up to the latest operating month of the chosen companies.
    void months_data()
    {
        QTest::addColumn<QList<int>>("companies");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("months");

        QTest::newRow("every company, a closed year") << QList<int>{1, 2, 3} << 2023 << 12;
        QTest::newRow("every company, the open year: company 2 is in July")
            << QList<int>{1, 2, 3} << 2024 << 7;
        QTest::newRow("company 3 alone is in May") << QList<int>{3} << 2024 << 5;
        QTest::newRow("a year without payroll") << QList<int>{1, 2, 3} << 2019 << 0;
        QTest::newRow("no company chosen") << QList<int>{} << 2023 << 0;
    }

    // Companies are inserted one by one through the stored procedure under the session number
    // passed to choose; with none inserted the indicator has no rows.
    void months()
    {
        QFETCH(QList<int>, companies);
        QFETCH(int, year);
        QFETCH(int, months);
        QVERIFY(m_session->choose(500, {}));
        for (const int c : companies)
            QVERIFY(m_session->source().Execute(
                QStringLiteral("exec QuelvaroInsertaEmpresasSeleccionadas 500, %1").arg(c)));
        const RowSet rows = rh().obtenIndicadorMensual(year, "Pantalla", 1).rows;
        // The row count is the number of months up to the latest operating month of the chosen
        // companies, 0 for a year without payroll.
        QCOMPARE(rows.size(), months);
        for (int m = 1; m <= months; ++m) {
            const Row &row = rows.at(m - 1);
            // 23 indicator columns plus the three chart columns checked in chartColumn.
            QCOMPARE(row.size(), 26);
            QCOMPARE(row.at(0).toString(),
                     QStringLiteral("%1 %2").arg(m, 2, 10, QLatin1Char('0')).arg(kMonths[m - 1]));
        }
    }

    // Every column of every month of two years, against the payroll data.
    void monthlyColumns_data()
    {
        QTest::addColumn<QList<int>>("companies");
        QTest::addColumn<int>("year");
        QTest::newRow("every company, 2022") << QList<int>{1, 2, 3} << 2022;
        QTest::newRow("every company, 2024") << QList<int>{1, 2, 3} << 2024;
        QTest::newRow("company 2, 2023") << QList<int>{2} << 2023;
    }

    // Walks every month the procedure returns and compares each column with the figures of
    // expected(); col(n) reads the 1-based column n.
    void monthlyColumns()
    {
        QFETCH(QList<int>, companies);
        QFETCH(int, year);
        QVERIFY(m_session->choose(501, {}));
        for (const int c : companies)
            QVERIFY(m_session->source().Execute(
                QStringLiteral("exec QuelvaroInsertaEmpresasSeleccionadas 501, %1").arg(c)));
        const RowSet rows = rh().obtenIndicadorMensual(year, "Pantalla", 1).rows;
        QVERIFY(!rows.isEmpty());
        int leavingsOfTheYear = 0;
        for (int m = 1; m <= rows.size(); ++m) {
            const Row &r = rows.at(m - 1);
            const Expected e = expected(*m_session, companies, year, m);
            const auto col = [&r](int n) { return r.at(n - 1); };
            QCOMPARE(col(2).toInt(), e.headStart);
            QCOMPARE(col(5).toInt(), e.hires);
            QCOMPARE(col(6).toInt(), e.leavings);
            // Closing head count is the opening one plus hires minus leavings: 100 + 4 - 6 gives
            // 98.
            QCOMPARE(col(3).toInt(), e.headStart + e.hires - e.leavings);
            // Column 4 is the opening head count plus the hires, leavings not taken off.
            QCOMPARE(col(4).toInt(), e.headStart + e.hires);
            // The head count at the end of a month is the next month's at its start.
            if (m < rows.size())
                QCOMPARE(col(3).toInt(), rows.at(m).at(1).toInt());
            const double average = (col(2).toInt() + col(3).toInt()) / 2.0;
            // Leavings as a percent of the month's average head count: 5 leavings over an average
            // of 98 gives 500 / 98 = 5.1020 at four decimals; an average of 0 must give 0.
            QCOMPARE(col(7).toDouble(),
                     average > 0 ? rounded(e.leavings * 100.0 / average, 4) : 0.0);
            // The mean of hires and leavings as a percent of the average head count: 4 hires and 6
            // leavings over 98 give 5 * 100 / 98 = 5.1020.
            QCOMPARE(col(8).toDouble(),
                     average > 0 ? rounded((e.hires + e.leavings) / 2.0 * 100.0 / average, 4)
                                 : 0.0);
            QCOMPARE(col(9).toInt(), e.salaryChanges);
            QCOMPARE(col(10).toInt(), e.integratedChanges);
            QCOMPARE(col(11).toLongLong(), e.absences);
            QCOMPARE(col(12).toLongLong(), e.incapacities);
            QCOMPARE(col(13).toLongLong(), e.absences + e.incapacities);
            QCOMPARE(col(14).toLongLong(), e.workedDays);
            // Days lost are absences plus incapacities; column 15 is their share of lost plus
            // worked days, at five decimals, so 3 lost and 297 worked give 1.0.
            const qint64 lost = e.absences + e.incapacities;
            QCOMPARE(col(15).toDouble(), lost + e.workedDays > 0
                                             ? rounded(lost * 100.0 / (lost + e.workedDays), 5)
                                             : 0.0);
            QCOMPARE(cents(col(16)), e.overtimeCents);
            QCOMPARE(cents(col(17)), e.salariesCents);
            // Overtime amount as a percent of the salaries at three decimals, 0 when there are no
            // salaries.
            QCOMPARE(col(18).toDouble(), e.salariesCents > 0
                                             ? rounded(e.overtimeCents * 100.0 / e.salariesCents, 3)
                                             : 0.0);
            QCOMPARE(col(19).toLongLong(), e.overtimeHours);
            // Overtime hours divided by 208 at two decimals: 52 hours give 0.25.
            QCOMPARE(col(20).toDouble(), rounded(e.overtimeHours / 208.0, 2));
            QCOMPARE(cents(col(21)), e.restDayCents);
            QCOMPARE(col(22).toDouble(), e.salariesCents > 0
                                             ? rounded(e.restDayCents * 100.0 / e.salariesCents, 4)
                                             : 0.0);
            // Column 23 is the units of concept 8 times 8.
            QCOMPARE(col(23).toLongLong(), e.restDays * 8);
            leavingsOfTheYear += e.leavings;
        }
        // The demo data is of use only when its months carry some of everything.
        QVERIFY(leavingsOfTheYear > 0);
    }

    // Head counts agree with the employees' own hiring and leaving dates.
    void headCountsAgreeWithEmployees()
    {
        // Column 2 is compared with a count over the whole employees table, hired before the first
        // of the month and not left before it.
        QVERIFY(m_session->choose(502, {1, 2, 3}));
        const RowSet rows = rh().obtenIndicadorMensual(2023, "Pantalla", 1).rows;
        QCOMPARE(rows.size(), 12);
        for (int m = 1; m <= 12; ++m) {
            const QString first = QDate(2023, m, 1).toString(Qt::ISODate);
            QCOMPARE(rows.at(m - 1).at(1).toLongLong(),
                     m_session
                         ->storedValue(QStringLiteral("select count(*) from empleados where "
                                                 "fecha_ingreso < '%1' and (fecha_baja is null "
                                                 "or fecha_baja >= '%1')")
                                      .arg(first))
                         .toLongLong());
        }
    }

    // The chart's columns after the 23: the number, heading and value of the column to chart.
    void chartColumn_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("heading");
        QTest::newRow("absences") << 11 << "Faltas";
        QTest::newRow("head count at the start") << 2 << "Empleados IM";
        QTest::newRow("rest days worked, percent") << 22 << "% Lab. Día Descanso";
        QTest::newRow("the month cannot be charted") << 1 << "";
    }

    // The report call returns a query instead of rows; its fields are read 1-based, while the rows
    // from allRows() are read 0-based.
    void chartColumn()
    {
        QFETCH(int, column);
        QFETCH(QString, heading);
        QVERIFY(m_session->choose(503, {1, 2, 3}));
        const mdlRH::Query query =
            std::move(rh().obtenIndicadorMensual(2023, "Reporte", column).query);
        QVERIFY(query);
        QCOMPARE(query->RecCount(), 12);
        QCOMPARE(query->FieldCount(), 26);
        QCOMPARE(query->FieldName(1), QStringLiteral("renglon"));
        QCOMPARE(query->FieldName(11), QStringLiteral("faltas"));
        QCOMPARE(query->FieldName(26), QStringLiteral("valor_graficar"));
        // FieldGet reads the query's current row, which is still the first after the call.
        QCOMPARE(query->FieldGet(1).toString(), QStringLiteral("01 Enero")); // on its first row
        for (const Row &row : query->allRows()) {
            // Index 23 is column 24, the number of the column charted, repeated on each row.
            QCOMPARE(row.at(23).toInt(), column);
            QCOMPARE(row.at(24).toString(), heading);
            // Column 26 is the charted column's value as a double; for column 1, the month label,
            // it is null.
            QCOMPARE(row.at(25),
                     column == 1 ? QVariant() : QVariant(row.at(column - 1).toDouble()));
        }
    }

    // Summed over the cost centres, a month's figures are the month's row.
    void costCentres_data()
    {
        QTest::addColumn<QList<int>>("companies");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::newRow("every company, March 2023") << QList<int>{1, 2, 3} << 2023 << 3;
        QTest::newRow("every company, December 2022") << QList<int>{1, 2, 3} << 2022 << 12;
        QTest::newRow("company 2, February 2024") << QList<int>{2} << 2024 << 2;
        QTest::newRow("company 1, the open month") << QList<int>{1} << 2024 << 6;
    }

    // The month's row and the cost-centre rows come from the same chosen companies, so the
    // additive columns of the centres must sum to the month's.
    void costCentres()
    {
        QFETCH(QList<int>, companies);
        QFETCH(int, year);
        QFETCH(int, month);
        QVERIFY(m_session->choose(504, {}));
        for (const int c : companies)
            QVERIFY(m_session->source().Execute(
                QStringLiteral("exec QuelvaroInsertaEmpresasSeleccionadas 504, %1").arg(c)));
        // value() yields an empty row when the month is beyond the returned months, so the size
        // check fails instead of reading out of range.
        const Row monthly = rh().obtenIndicadorMensual(year, "Pantalla", 1).rows.value(month - 1);
        QCOMPARE(monthly.size(), 26);
        const RowSet centres = rh().obtenIndicadorPorCentroCostos(year, month, "Pantalla", 1).rows;
        const RowSet catalogue = m_session->stored(
            QStringLiteral("select empresa || '-' || centro || ' ' || descripcion from "
                           "centros_costo where empresa in (%1) order by empresa, centro")
                .arg(inList(companies)));
        // One row per cost centre of the chosen companies, even a centre with nothing in the
        // month, in the catalogue's order by company and centre.
        QCOMPARE(centres.size(), catalogue.size());
        for (int i = 0; i < centres.size(); ++i) {
            // Cost-centre rows carry 29 columns, labelled "company-centre description".
            QCOMPARE(centres.at(i).size(), 29);
            QCOMPARE(centres.at(i).at(0).toString(), catalogue.at(i).at(0).toString());
        }
        // Only the columns of kAdditive are summed; counts and amounts alike are compared through
        // cents().
        for (const int column : kAdditive) {
            qint64 sum = 0;
            for (const Row &centre : centres)
                sum += cents(centre.at(column - 1));
            QCOMPARE(sum, cents(monthly.at(column - 1)));
        }
    }

    // For every month of three years, the leavings by reason must add up to column 6 of that
    // month's indicator row; note that this call takes the month before the year.
    void reasonsForLeaving()
    {
        QVERIFY(m_session->choose(505, {1, 2, 3}));
        int months = 0;
        for (const int year : {2022, 2023, 2024}) {
            const RowSet monthly = rh().obtenIndicadorMensual(year, "Pantalla", 1).rows;
            for (int m = 1; m <= monthly.size(); ++m) {
                const RowSet reasons = rh().obtenIndicadorMotivosBaja(m, year, "Pantalla").rows;
                int leavings = 0;
                for (const Row &reason : reasons) {
                    QCOMPARE(reason.size(), 3);
                    QCOMPARE(reason.at(1).toString(),
                             m_session
                                 ->storedValue(QStringLiteral("select descripcion from motivos_baja "
                                                         "where motivo = '%1'")
                                              .arg(reason.at(0).toString()))
                                 .toString());
                    // A reason appears only when it has at least one leaving.
                    QVERIFY(reason.at(2).toInt() > 0);
                    leavings += reason.at(2).toInt();
                }
                QCOMPARE(leavings, monthly.at(m - 1).at(5).toInt());
                months += reasons.isEmpty() ? 0 : 1;
            }
        }
        // Requires leavings in more than ten of the months walked, so the sums are not all checked
        // at zero.
        QVERIFY(months > 10);
        const mdlRH::Query report =
            std::move(rh().obtenIndicadorMotivosBaja(3, 2023, "Reporte").query);
        QVERIFY(report);
        // The report query carries the same three columns as the screen rows.
        QCOMPARE(report->FieldNames(), (QStringList{"motivo", "descripcion", "bajas"}));
    }

    void ages_data()
    {
        QTest::addColumn<QList<int>>("companies");
        QTest::newRow("every company") << QList<int>{1, 2, 3};
        QTest::newRow("company 3") << QList<int>{3};
    }

    // The age brackets cover the active employees of the chosen companies; each bracket's total is
    // column 3 plus column 4, and its order key in column 5 rises strictly from row to row.
    void ages()
    {
        QFETCH(QList<int>, companies);
        QVERIFY(m_session->choose(506, {}));
        for (const int c : companies)
            QVERIFY(m_session->source().Execute(
                QStringLiteral("exec QuelvaroInsertaEmpresasSeleccionadas 506, %1").arg(c)));
        const RowSet brackets = rh().obtenIndicadorEdades("Pantalla").rows;
        QVERIFY(brackets.size() > 3);
        int employees = 0;
        int men = 0;
        int previous = 0;
        for (const Row &b : brackets) {
            QCOMPARE(b.size(), 5);
            QCOMPARE(b.at(2).toInt() + b.at(3).toInt(), b.at(1).toInt());
            QVERIFY(b.at(4).toInt() > previous);
            previous = b.at(4).toInt();
            employees += b.at(1).toInt();
            men += b.at(2).toInt();
        }
        const QString active = QStringLiteral("select count(*) from empleados where activo = 1 "
                                              "and empresa in (%1)")
                                   .arg(inList(companies));
        QCOMPARE(employees, m_session->storedValue(active).toInt());
        // Column 3 is counted as the men, the employees with sexo 'H'.
        QCOMPARE(men, m_session->storedValue(active + QStringLiteral(" and sexo = 'H'")).toInt());
    }

    // The salary levels and the positions of the employees at the end of a month.
    void endOfMonthBreakdowns_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::newRow("March 2023") << 2023 << 3;
        QTest::newRow("January 2022") << 2022 << 1;
        QTest::newRow("April 2024") << 2024 << 4;
    }

    // Both breakdowns describe the head count at the end of the month, index 2 of the month's
    // indicator row.
    void endOfMonthBreakdowns()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QVERIFY(m_session->choose(507, {1, 2, 3}));
        const int headCount =
            rh().obtenIndicadorMensual(year, "Pantalla", 1).rows.value(month - 1).value(2).toInt();
        // Guards that the month has enough employees to spread over several levels and positions.
        QVERIFY(headCount > 200);

        const RowSet levels = rh().obtenIndicadorNivelSalarial(month, year, "Pantalla").rows;
        int byLevel = 0;
        int previous = 0;
        for (const Row &l : levels) {
            QCOMPARE(l.size(), 4);
            // Levels come in strictly ascending order of their number in column 4.
            QVERIFY(l.at(3).toInt() > previous);
            previous = l.at(3).toInt();
            byLevel += l.at(1).toInt();
        }
        QCOMPARE(byLevel, headCount);

        const RowSet positions = rh().obtenIndicadorOcupacion(month, year, "Pantalla").rows;
        int byPosition = 0;
        qint64 percent = 0;
        for (const Row &p : positions) {
            QCOMPARE(p.size(), 3);
            byPosition += p.at(1).toInt();
            percent += cents(p.at(2));
        }
        QCOMPARE(byPosition, headCount);
        // The percents of the positions, read through cents(), must land within one unit per row
        // of 10000, allowing each row's rounding to drift by one.
        QVERIFY(qAbs(percent - 10000) <= positions.size());
        // The occupation dialog sends the month text of the indicator row.
        const QString monthText =
            QStringLiteral("%1 %2").arg(month, 2, 10, QLatin1Char('0')).arg(kMonths[month - 1]);
        // The occupation dialog's overload takes the label of the indicator row, such as "03
        // Marzo", and must give the same rows as the month number.
        QCOMPARE(rh().obtenIndicadorOcupacion(monthText, year, "Pantalla").rows, positions);
    }

    // Each level's average wage lies within the level, in minimum wages of the year;
    // those who earn the minimum wage make the lowest level.
    void salaryLevelBounds_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::newRow("June 2022") << 2022 << 6;
        QTest::newRow("April 2024") << 2024 << 4;
    }

    // Each level's average daily wage in column 3 must lie in the level's band of minimum wages of
    // that year, read from the minimum-wage table in cents and turned into currency.
    void salaryLevelBounds()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QVERIFY(m_session->choose(508, {1, 2, 3}));
        const double minimum =
            m_session
                ->storedValue(QStringLiteral("select salario_minimo_cent from salarios_minimos where "
                                        "ayo = %1")
                             .arg(year))
                .toDouble() /
            100.0;
        // Level n spans bounds[n - 1] to bounds[n] minimum wages; with a minimum of 200, level 3
        // must average above 400 and at most 600.005.
        const double bounds[] = {0, 1, 2, 3, 5, 10, 1e9};
        const QStringList names = {"Hasta 1 salario mínimo",     "De 1 a 2 salarios mínimos",
                                   "De 2 a 3 salarios mínimos",  "De 3 a 5 salarios mínimos",
                                   "De 5 a 10 salarios mínimos", "Más de 10 salarios mínimos"};
        const RowSet levels = rh().obtenIndicadorNivelSalarial(month, year, "Pantalla").rows;
        QVERIFY(levels.size() >= 3);
        // The lowest level must be present, filled by those who earn the minimum wage.
        QCOMPARE(levels.first().at(3).toInt(), 1);
        for (const Row &l : levels) {
            const int level = l.at(3).toInt();
            QVERIFY(level >= 1 && level <= 6);
            QCOMPARE(l.at(0).toString(), names.at(level - 1));
            QVERIFY(l.at(2).toDouble() > bounds[level - 1] * minimum);
            // The 0.005 allows for a rounded average exactly on the band's top.
            QVERIFY(l.at(2).toDouble() <= bounds[level] * minimum + 0.005);
        }
        const mdlRH::Query report =
            std::move(rh().obtenIndicadorNivelSalarial(month, year, "Reporte").query);
        QVERIFY(report);
        QCOMPARE(report->allRows(), levels);
    }

    // The chart kind is kept per chosen company: with company 1 the call gives {1, 3}, with
    // company 3 nothing until cabiaTipoGrafica stores one, and with two companies the first value
    // is 0.
    void chartKind()
    {
        QVERIFY(m_session->choose(509, {1}));
        QCOMPARE(rh().ObtenTipoGrafica(), (RowSet{{1, 3}}));
        QVERIFY(m_session->choose(509, {3}));
        QCOMPARE(rh().ObtenTipoGrafica(), RowSet());
        // Stores kind 4 for the chosen company; the next read must return it, and a second change
        // must replace it instead of adding a row.
        rh().cabiaTipoGrafica(4);
        QCOMPARE(rh().ObtenTipoGrafica(), (RowSet{{3, 4}}));
        rh().cabiaTipoGrafica(2);
        QCOMPARE(rh().ObtenTipoGrafica(), (RowSet{{3, 2}}));
        QVERIFY(m_session->choose(509, {1, 2}));
        QCOMPARE(rh().ObtenTipoGrafica(), (RowSet{{0, 3}}));
    }

    void years_data()
    {
        QTest::addColumn<QList<int>>("companies");
        QTest::newRow("one company") << QList<int>{2};
        QTest::newRow("several companies") << QList<int>{1, 3};
    }

    // The years come from appData().oEmpresa, not from the chosen companies: one company is
    // written right-aligned in eight characters, so 2 becomes "       2", and several as "0".
    void years()
    {
        QFETCH(QList<int>, companies);
        QVERIFY(m_session->choose(510, {}));
        appData().oEmpresa = companies.size() == 1 ? QStringLiteral("%1").arg(companies.first(), 8)
                                                   : QStringLiteral("0");
        // The years are expected newest first.
        QCOMPARE(
            rh().ObtenAyosPeriodos(),
            (RowSet{{QStringLiteral("2024")}, {QStringLiteral("2023")}, {QStringLiteral("2022")}}));
    }
};

QTEST_GUILESS_MAIN(TestRhIndicadores)
#include "tst_rh_indicadores.moc"
