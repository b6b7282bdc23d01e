// The payroll reports folder's procedures on the demo database: each report's
// rows, their filters, and how their totals agree with the receipts.

#include "support/TestSession.h"

#include "gateway/TSQLQuery.h"

#include <QTest>

namespace {

// The rows of a query by column name.
struct Named
{
    // All rows read from the query; empty when the query is null.
    RowSet rows;
    // Column names in query order; at() uses them to find a column by name.
    QStringList names;

    // A null query leaves both lists empty, so size() is 0 and sum() is 0.
    Named(const std::unique_ptr<TSQLQuery> &query)
    {
        if (query) {
            rows = query->allRows();
            names = query->FieldNames();
        }
    }
    int size() const { return int(rows.size()); }
    // Finds the column by its position in names, then reads that column of the given row.
    QVariant at(int row, const QString &name) const { return rows.at(row).at(names.indexOf(name)); }
    // Adds a column across all rows as whole cents, through cents(); an empty set gives 0.
    qint64 sum(const QString &name) const
    {
        qint64 total = 0;
        for (int i = 0; i < size(); ++i)
            total += cents(at(i, name));
        return total;
    }
};

} // namespace

// One session chosen for companies 1 and 2; the receipts and lines helpers use that same pair, so
// the reports and the stored sums cover the same scope.
class TestNominaReportes : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestSession> m_session;
    ScopedMessageRecorder m_messages;

    mdlNomina &nomina() { return m_session->nomina(); }
    // Runs one SQL value through the session and reads it as a 64-bit integer.
    qint64 scalar(const QString &sql) { return m_session->storedValue(sql).toLongLong(); }

    // Receipts of companies 1 and 2 matching a condition.
    qint64 receipts(const QString &what, const QString &where)
    {
        // coalesce turns a NULL aggregate over zero matching receipts into 0; e.g.
        // receipts("sum(r.neto_cent)", "r.periodo = 12").
        return scalar("SELECT coalesce(" + what +
                      ", 0) FROM recibos AS r WHERE r.empresa IN (1, 2) AND " + where);
    }
    qint64 lines(const QString &where)
    {
        // Sums line amounts in cents, joining each line to its receipt on all six key columns so a
        // line is counted only under its own receipt.
        return scalar("SELECT coalesce(sum(l.importe_cent), 0) FROM recibos AS r JOIN "
                      "nomina_lineas AS l USING (empresa, tipo_nomina, ayo_operacion, periodo, "
                      "nomina, codigo) WHERE r.empresa IN (1, 2) AND " +
                      where);
    }

private slots:
    void initTestCase()
    {
        m_session = std::make_unique<TestSession>();
        QVERIFY(m_session->connected());
        // Key 1212 with companies 1 and 2, the pair the helper queries filter on.
        QVERIFY(m_session->choose(1212, {1, 2}));
    }

    void cleanup() { QCOMPARE(m_messages.entries(), QList<MessageRecorder::Entry>()); }

    void cleanupTestCase() { m_session.reset(); }

    void absences_data()
    {
        QTest::addColumn<int>("period");
        QTest::addColumn<int>("reportType");
        // Period 0 stands for the whole year; report type 1 groups by company and 2 by department.
        QTest::newRow("the year, by company") << 0 << 1;
        QTest::newRow("the year, by department") << 0 << 2;
        QTest::newRow("one period") << 10 << 1;
    }

    void absences()
    {
        QFETCH(int, period);
        QFETCH(int, reportType);
        const Named rows(nomina().obtenReportesAusentismos(1, period, 2023, reportType));
        // The report must have one row per absence incident, concepts 108 to 111, restricted to
        // the period when one is given.
        QCOMPARE(qint64(rows.size()),
                 scalar("SELECT count(*) FROM incidencias WHERE empresa IN (1, 2) AND "
                        "tipo_nomina = 1 AND ayo_operacion = 2023 AND concepto IN (108, 109, 110, "
                        "111)" +
                        (period ? QStringLiteral(" AND periodo = %1").arg(period) : QString())));
        QVERIFY(rows.size() > 0);
        for (int i = 0; i < rows.size(); ++i) {
            QVERIFY(rows.at(i, "concepto").toInt() >= 108);
            if (period)
                QCOMPARE(rows.at(i, "periodo").toInt(), period);
            // Within one company, rows ascend by department in type 2 and by employee code in type
            // 1.
            if (i > 0 && rows.at(i, "empresa") == rows.at(i - 1, "empresa")) {
                const QString key = reportType == 2 ? "departamento" : "codigo";
                QVERIFY(rows.at(i, key).toInt() >= rows.at(i - 1, key).toInt());
            }
        }
        // The "grupo" column carries the department description in type 2 and the company name in
        // type 1.
        QCOMPARE(rows.at(0, "grupo").toString(),
                 reportType == 2 ? rows.at(0, "descripcion_departamento").toString()
                                 : rows.at(0, "nombre_empresa").toString());
    }

    // The state payroll tax: the tax provisioned on the receipts, at the state's rate.
    void statePayrollTax_data()
    {
        QTest::addColumn<int>("period");
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("where");
        QTest::newRow("the year") << 0 << ""
                                  << "";
        QTest::newRow("one period") << 7 << ""
                                    << " AND r.periodo = 7";
        // The month is padded as the filter list holds it, "  5 ", and must still select operating
        // month 5.
        QTest::newRow("a month, as the list holds it") << 0 << "  5 "
                                                       << " AND r.mes_operacion = 5";
    }

    void statePayrollTax()
    {
        QFETCH(int, period);
        QFETCH(QString, month);
        QFETCH(QString, where);
        // Payroll type 1, year 2023, with the period or month given by the row.
        const Named rows(nomina().obtenReportesImpuestoEstatal(1, period, 2023, month));
        QVERIFY(rows.size() > 0);
        const QString scope = "r.tipo_nomina = 1 AND r.ayo_operacion = 2023" + where;
        // The base is the receipts' earnings and the tax is their concept 302 lines, over the same
        // scope.
        QCOMPARE(rows.sum("base"), receipts("sum(r.percepciones_cent)", scope));
        QCOMPARE(rows.sum("impuesto"), lines(scope + " AND l.concepto = 302"));
        for (int i = 0; i < rows.size(); ++i) {
            // Company 1's rate is 2.3 and company 2's is 3.0; a base of 100000 cents at 2.3 gives
            // qRound64(2300) = 2300 cents.
            const double rate = rows.at(i, "empresa").toInt() == 1 ? 2.3 : 3.0;
            QCOMPARE(rows.at(i, "tasa").toDouble(), rate);
            // Rounded receipt by receipt: within a centavo per employee.
            QVERIFY(qAbs(cents(rows.at(i, "impuesto")) -
                         qRound64(cents(rows.at(i, "base")) * rate / 100)) <=
                    rows.at(i, "empleados").toInt() * 2);
            // When a month is given, every row must belong to operating month 5.
            if (!month.isEmpty())
                QCOMPARE(rows.at(i, "mes_operacion").toInt(), 5);
        }
    }

    void employees()
    {
        // Employees of type-1 report on the January 2024 window.
        const Named january(
            nomina().obtenReportesEmpleados(QDate(2024, 1, 1), QDate(2024, 1, 31), 1));
        // An employee counts when hired by 31 January and not gone before 1 January, so those who
        // left during the month are included.
        QCOMPARE(qint64(january.size()),
                 scalar("SELECT count(*) FROM empleados WHERE empresa IN (1, 2) AND fecha_ingreso "
                        "<= '2024-01-31' AND (fecha_baja IS NULL OR fecha_baja >= '2024-01-01')"));
        int left = 0;
        for (int i = 0; i < january.size(); ++i) {
            // Adds 1 for each row whose status is "Baja"; at least one such row must appear.
            left += january.at(i, "estado").toString() == QLatin1String("Baja");
            // Each CURP is 18 characters long.
            QCOMPARE(january.at(i, "curp").toString().size(), 18);
        }
        QVERIFY(left > 0);
        // Type 2 gives the same rows as type 1, ordered by department within each company.
        const Named byDepartment(
            nomina().obtenReportesEmpleados(QDate(2024, 1, 1), QDate(2024, 1, 31), 2));
        QCOMPARE(byDepartment.size(), january.size());
        for (int i = 1; i < byDepartment.size(); ++i) {
            if (byDepartment.at(i, "empresa") == byDepartment.at(i - 1, "empresa"))
                QVERIFY(byDepartment.at(i, "departamento").toInt() >=
                        byDepartment.at(i - 1, "departamento").toInt());
        }
    }

    // Earnings are taxable plus exempt; the tax is what the receipts withheld.
    void taxableAndExempt()
    {
        // Payroll type 4, the whole year 2023, no month.
        const Named rows(nomina().obtenReportesGravableExentoISR(4, 0, 2023, ""));
        QVERIFY(rows.size() > 20);
        for (int i = 0; i < rows.size(); ++i)
            QCOMPARE(cents(rows.at(i, "percepciones")),
                     cents(rows.at(i, "gravado")) + cents(rows.at(i, "exento")));
        const QString scope = QStringLiteral("r.tipo_nomina = 4 AND r.ayo_operacion = 2023");
        QCOMPARE(rows.sum("isr"), receipts("sum(r.isr_cent)", scope));
        QCOMPARE(rows.sum("percepciones"), receipts("sum(r.percepciones_cent)", scope));
        QVERIFY(rows.sum("exento") > 0);
        // Month "5" must narrow the ISR total to receipts of operating month 5.
        const Named may(nomina().obtenReportesGravableExentoISR(4, 0, 2023, "5"));
        QCOMPARE(may.sum("isr"), receipts("sum(r.isr_cent)", scope + " AND r.mes_operacion = 5"));
    }

    // Earnings by cost centre: only the payroll kinds listed, in any order.
    void costCentres_data()
    {
        QTest::addColumn<QStringList>("kinds");
        QTest::addColumn<QString>("where");
        QTest::newRow("ordinary and settlements") << QStringList{"ORD", "FIN"}
                                                  << "r.nomina IN ('ORD', 'FIN')";
        QTest::newRow("the same kinds in the other order") << QStringList{"FIN", "ORD"}
                                                           << "r.nomina IN ('ORD', 'FIN')";
        QTest::newRow("profit sharing") << QStringList{"PTU"}
                                        << "r.nomina = 'PTU'";
        // A where of "1" is true for every row, so all kinds are included.
        QTest::newRow("every kind")
            << QStringList{"ORD", "FIN", "VAC", "VAL", "PTU", "AGI", "OTR"} << "1";
    }

    void costCentres()
    {
        QFETCH(QStringList, kinds);
        QFETCH(QString, where);
        // Grouped by month with month "5"; the kinds list chooses which payroll kinds are summed.
        const Named rows(nomina().obtenReportesSabanaCentros(1, 0, 2023, "5", "MES", kinds));
        QVERIFY(rows.size() > 0);
        const QString scope =
            "r.tipo_nomina = 1 AND r.ayo_operacion = 2023 AND r.mes_operacion = 5 "
            "AND " +
            where;
        qint64 earnings = 0;
        qint64 deductions = 0;
        // Only P and D rows are added up; rows of any other type are ignored.
        for (int i = 0; i < rows.size(); ++i) {
            const QString kind = rows.at(i, "tipo").toString();
            if (kind == QLatin1String("P"))
                earnings += cents(rows.at(i, "importe"));
            else if (kind == QLatin1String("D"))
                deductions += cents(rows.at(i, "importe"));
        }
        QCOMPARE(earnings, receipts("sum(r.percepciones_cent)", scope));
        QCOMPARE(deductions, receipts("sum(r.deducciones_cent)", scope));
        // By period instead of by month: period 20 only.
        const Named period(nomina().obtenReportesSabanaCentros(1, 20, 2023, "", "PER", kinds));
        qint64 periodEarnings = 0;
        for (int i = 0; i < period.size(); ++i)
            periodEarnings += period.at(i, "tipo").toString() == QLatin1String("P")
                                  ? cents(period.at(i, "importe"))
                                  : 0;
        QCOMPARE(periodEarnings,
                 receipts("sum(r.percepciones_cent)",
                          "r.tipo_nomina = 1 AND r.ayo_operacion = 2023 AND r.periodo = 20 AND " +
                              where));
    }

    void overtime()
    {
        // Payroll type 1, 2023, month "3"; each row must show a positive total.
        const Named rows(nomina().obtenReportesTiempoExtraEmpleado(1, 0, 2023, "3", 1));
        QVERIFY(rows.size() > 20);
        for (int i = 0; i < rows.size(); ++i) {
            // The total is the four overtime amounts together, in cents.
            QCOMPARE(cents(rows.at(i, "total")), cents(rows.at(i, "importe_dobles")) +
                                                     cents(rows.at(i, "importe_triples")) +
                                                     cents(rows.at(i, "importe_descanso")) +
                                                     cents(rows.at(i, "importe_prima_dominical")));
            QVERIFY(cents(rows.at(i, "total")) > 0);
        }
        const QString march =
            "r.tipo_nomina = 1 AND r.ayo_operacion = 2023 AND r.mes_operacion = 3";
        // Double hours match concept 5 lines and triple hours concept 6 lines, in March.
        QCOMPARE(rows.sum("importe_dobles"), lines(march + " AND l.concepto = 5"));
        QCOMPARE(rows.sum("importe_triples"), lines(march + " AND l.concepto = 6"));

        // The yearly report must hold more rows than the March one.
        const Named year(nomina().obtenReportesTiempoExtraAnual(0, 0, 2023, 2));
        QVERIFY(year.size() > rows.size());
        for (int i = 0; i < year.size(); ++i) {
            double months = 0;
            for (int m = 1; m <= 12; ++m)
                months += year.at(i, QStringLiteral("horas_%1").arg(m, 2, 10, QLatin1Char('0')))
                              .toDouble();
            // Both sides are rounded to hundredths before comparison, so floating-point drift from
            // adding twelve doubles cannot fail the test.
            QCOMPARE(qRound64(months * 100), qRound64(year.at(i, "total_horas").toDouble() * 100));
        }
        // Compared with concepts 5 and 6 over every ordinary receipt of 2023, with no payroll type
        // filter.
        QCOMPARE(year.sum("importe_total"),
                 lines("r.ayo_operacion = 2023 AND r.nomina = 'ORD' AND l.concepto IN (5, 6)"));
    }

    // The latest ordinary payroll against the one before, concept by concept.
    void comparison()
    {
        // With the second argument 2, every row has department 0; with 1 the same amounts are
        // split by department.
        const Named general(nomina().obtenReportesComparativo(1, 2));
        QVERIFY(general.size() > 0);
        for (int i = 0; i < general.size(); ++i) {
            const int company = general.at(i, "empresa").toInt();
            // Encodes year and period as year * 100 + period, e.g. 2024 and period 11 give 202411,
            // so max finds the latest period across years.
            const qint64 latest = scalar(QStringLiteral("SELECT max(ayo_operacion * 100 + periodo) "
                                                        "FROM recibos WHERE empresa = %1 AND "
                                                        "tipo_nomina = 1 AND nomina = 'ORD'")
                                             .arg(company));
            // The report's current payroll must be that latest ordinary period of the row's
            // company.
            QCOMPARE(general.at(i, "ayo_actual").toInt() * 100 +
                         general.at(i, "periodo_actual").toInt(),
                     int(latest));
            QCOMPARE(cents(general.at(i, "diferencia")),
                     cents(general.at(i, "importe_actual")) -
                         cents(general.at(i, "importe_anterior")));
            QCOMPARE(general.at(i, "departamento").toInt(), 0);
            // For concept 1 the current amount must equal that company's concept 1 lines in the
            // latest period.
            if (general.at(i, "concepto").toInt() == 1)
                QCOMPARE(
                    cents(general.at(i, "importe_actual")),
                    lines(QStringLiteral("r.empresa = %1 AND r.tipo_nomina = 1 AND r.nomina = "
                                         "'ORD' AND r.ayo_operacion * 100 + r.periodo = %2 AND "
                                         "l.concepto = 1")
                              .arg(company)
                              .arg(latest)));
        }
        // Broken down by department, the amounts add up to the same.
        const Named departments(nomina().obtenReportesComparativo(1, 1));
        // The department split needs more rows, but its totals must equal the general ones in both
        // columns.
        QVERIFY(departments.size() > general.size());
        QCOMPARE(departments.sum("importe_actual"), general.sum("importe_actual"));
        QCOMPARE(departments.sum("importe_anterior"), general.sum("importe_anterior"));
    }

    void lastSalaryChange()
    {
        const Named rows(nomina().obtenReportesUltimoMS(1, 2023));
        // More than 50 rows, each with its last salary change dated in 2023.
        QVERIFY(rows.size() > 50);
        QSet<QString> seen;
        for (int i = 0; i < rows.size(); ++i) {
            QCOMPARE(rows.at(i, "fecha_ultima_ms").toDate().year(), 2023);
            // The increase is the new salary less the old and must be positive.
            QCOMPARE(cents(rows.at(i, "incremento")),
                     cents(rows.at(i, "sueldo_actual")) - cents(rows.at(i, "sueldo_anterior")));
            QVERIFY(cents(rows.at(i, "incremento")) > 0);
            const QString employee =
                rows.at(i, "empresa").toString() + "/" + rows.at(i, "codigo").toString();
            // Each employee appears once, keyed by company and code.
            QVERIFY(!seen.contains(employee));
            seen.insert(employee);
        }
    }

    // The voucher balances, company by company and department by department.
    void voucher_data()
    {
        QTest::addColumn<int>("reportType");
        QTest::addColumn<QString>("month");
        QTest::newRow("general, a period") << 1 << "";
        QTest::newRow("by department, a month") << 2 << "6";
    }

    void voucher()
    {
        QFETCH(int, reportType);
        QFETCH(QString, month);
        // Without a month the report covers period 12; with month "6" the period is 0 and the
        // month chooses.
        const Named rows(nomina().obtenReportesPoliza(1, month.isEmpty() ? 12 : 0, 2023, month,
                                                      {"ORD", "VAL"}, reportType));
        QVERIFY(rows.size() > 5);
        QMap<QString, qint64> balance;
        qint64 payable = 0;
        for (int i = 0; i < rows.size(); ++i) {
            const QString key =
                rows.at(i, "empresa").toString() + "/" + rows.at(i, "departamento").toString();
            // Debits less credits are summed per company and department; each sum must come to 0.
            balance[key] += cents(rows.at(i, "cargo")) - cents(rows.at(i, "abono"));
            // Credits to account 2105-001 are totalled and must equal the receipts' net in the
            // same scope.
            if (rows.at(i, "cuenta").toString() == QLatin1String("2105-001"))
                payable += cents(rows.at(i, "abono"));
            if (reportType == 1)
                QCOMPARE(rows.at(i, "departamento").toInt(), 0);
        }
        for (auto it = balance.cbegin(); it != balance.cend(); ++it)
            QCOMPARE(it.value(), qint64(0));
        // The general report balances as exactly two keys, one per company with department 0; the
        // department report has more than four.
        QVERIFY(reportType == 1 ? balance.size() == 2 : balance.size() > 4);
        const QString scope = "r.tipo_nomina = 1 AND r.ayo_operacion = 2023 AND r.nomina IN "
                              "('ORD', 'VAL') AND " +
                              (month.isEmpty() ? QStringLiteral("r.periodo = 12")
                                               : QStringLiteral("r.mes_operacion = 6"));
        QCOMPARE(payable, receipts("sum(r.neto_cent)", scope));
    }

    // The register's totals are the sums of its receipts; total rows carry the marker.
    void register15x11_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("where");
        QTest::newRow("by employee, periods 5 to 8") << "E" << 5 << 8 << ""
                                                     << "r.periodo BETWEEN 5 AND 8";
        QTest::newRow("by cost centre, one period") << "C" << 5 << 5 << ""
                                                    << "r.periodo = 5";
        QTest::newRow("by period, a month") << "P" << 0 << 0 << "3"
                                            << "r.mes_operacion = 3";
        // A where of "1" covers every ordinary receipt of the year.
        QTest::newRow("the whole year") << "E" << 0 << 0 << ""
                                        << "1";
    }

    void register15x11()
    {
        QFETCH(QString, kind);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, month);
        QFETCH(QString, where);
        // Payroll type 1, periods from and to, year 2023, grouping kind, ordinary kind only,
        // month, and last argument 1.
        auto query = nomina().QuelvaroObtenNomina15x11(1, from, to, 2023, kind, {"ORD"}, month, 1);
        QVERIFY(query);
        const Named rows(query);
        // Five fixed columns come first, then the concept columns starting at "0001 Sueldo".
        QCOMPARE(rows.names.mid(0, 5),
                 (QStringList{"grupo", "nombre", "codigo", "empresa", "dias"}));
        QCOMPARE(rows.names.at(5), QStringLiteral("0001 Sueldo"));
        QVERIFY(rows.names.contains("1999Total Percepciones"));
        QVERIFY(rows.names.contains("2999Total Deducciones"));
        QVERIFY(rows.names.contains("3999Neto"));
        QVERIFY(rows.names.contains("4999Total Provisiones"));
        // 5 + 15 + 1 + 11 + 2 + 2 + 1 makes 37 columns in all.
        QCOMPARE(rows.names.size(), 5 + 15 + 1 + 11 + 2 + 2 + 1);

        const QString scope =
            "r.tipo_nomina = 1 AND r.ayo_operacion = 2023 AND r.nomina = 'ORD' AND " + where;
        // The last row is the grand total, marked by name and by code 999999999.
        const int last = rows.size() - 1;
        QCOMPARE(rows.at(last, "nombre").toString(), QStringLiteral("TOTAL GENERAL"));
        QCOMPARE(rows.at(last, "codigo").toInt(), 999999999);
        QCOMPARE(cents(rows.at(last, "3999Neto")), receipts("sum(r.neto_cent)", scope));
        QCOMPARE(cents(rows.at(last, "1999Total Percepciones")),
                 receipts("sum(r.percepciones_cent)", scope));
        // Column "0201 ISR" on the grand total equals the ISR withheld on those receipts.
        QCOMPARE(cents(rows.at(last, "0201 ISR")), receipts("sum(r.isr_cent)", scope));

        qint64 employeesNet = 0;
        qint64 groupsNet = 0;
        int groups = 0;
        // Every row before the last must have net equal to earnings less deductions, group totals
        // included.
        for (int i = 0; i < last; ++i) {
            const bool total = rows.at(i, "codigo").toInt() == 999999999;
            QCOMPARE(cents(rows.at(i, "3999Neto")), cents(rows.at(i, "1999Total Percepciones")) -
                                                        cents(rows.at(i, "2999Total Deducciones")));
            if (total) {
                ++groups;
                groupsNet += cents(rows.at(i, "3999Neto"));
                QVERIFY(rows.at(i, "nombre").toString().startsWith(QStringLiteral("TOTAL ")));
                // A group total must be followed by another group or company, or by the grand
                // total.
                QVERIFY(rows.at(i + 1, "grupo") != rows.at(i, "grupo") ||
                        rows.at(i + 1, "empresa") != rows.at(i, "empresa") || i + 1 == last);
            } else {
                employeesNet += cents(rows.at(i, "3999Neto"));
            }
        }
        // The employee rows alone add up to the grand total; group totals are kept apart so
        // nothing is counted twice.
        QCOMPARE(employeesNet, cents(rows.at(last, "3999Neto")));
        if (kind == QLatin1String("E")) {
            // Kind "E" groups nothing, so it has no total rows but the last.
            QCOMPARE(groups, 0);
        } else {
            // Other kinds need more than one group, and the group totals must add up to the same
            // net.
            QVERIFY(groups > 1);
            QCOMPARE(groupsNet, employeesNet);
        }
    }

    void registerOfTheOpenPeriodIsEmpty()
    {
        // Periods 0 to 0 of 2024 with last argument 2 give no query.
        QVERIFY(!nomina().QuelvaroObtenNomina15x11(1, 0, 0, 2024, "E", {"ORD"}, "", 2));
        auto added = nomina().QuelvaroObtenNomina15x11(1, 20, 20, 2024, "E", {"ORD"}, "", 3);
        auto closed = nomina().QuelvaroObtenNomina15x11(1, 20, 20, 2024, "E", {"ORD"}, "", 1);
        QVERIFY(added && closed);
        // For period 20 of 2024, last arguments 3 and 1 must return identical rows.
        QCOMPARE(added->allRows(), closed->allRows());
    }
};

QTEST_GUILESS_MAIN(TestNominaReportes)
#include "tst_nomina_reportes.moc"
