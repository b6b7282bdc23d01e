// Labour liability on the demo database: the operating-month comparison the
// folder checks first, and the liability as the Federal Labour Law computes it.

#include "support/TestSession.h"

#include "gateway/TSQLQuery.h"

#include <QTest>

#include <cmath>
#include <tuple>

namespace {

// The rows of a liability query by column name.
struct Liability
{
    // Like Named, but filled by liability() from an aggregate initialiser; the default object has
    // no rows.
    RowSet rows;
    QStringList names;

    QVariant at(int row, const char *name) const
    {
        return rows.at(row).at(names.indexOf(QLatin1String(name)));
    }
};

// Calls the model through appData().oNomina and copies its rows and column names; a null query
// becomes a Liability with no rows, so size checks fail instead of crashing.
Liability liability(const QString &date, const QString &type, const QString &premium,
                    const QString &twenty, const QString &indemnity, const QString &days,
                    const QString &salary, int order, const QString &time)
{
    auto query = appData().oNomina->obtenPasivoLaboral(date, type, premium, twenty, indemnity, days,
                                                       salary, order, time);
    if (!query)
        return {};
    return {query->allRows(), query->FieldNames()};
}

} // namespace

class TestNominaPasivo : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestSession> m_session;
    // Every slot must finish without recorded messages; cleanup checks this after each one.
    ScopedMessageRecorder m_messages;

    mdlNomina &nomina() { return m_session->nomina(); }

private slots:
    void initTestCase()
    {
        m_session = std::make_unique<TestSession>();
        QVERIFY(m_session->connected());
        // Operating months of 2024: company 1 June, company 2 July, company 3 May.
        QVERIFY(m_session->choose(4471, {1, 2, 3}));
    }

    void cleanup() { QCOMPARE(m_messages.entries(), QList<MessageRecorder::Entry>()); }

    void cleanupTestCase() { m_session.reset(); }

    // One row per chosen company; "S" from its operating month on.
    void operatingMonths_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("applies");
        QTest::newRow("before every operating month") << "20240415"
                                                      << "NNN";
        QTest::newRow("in company 1's month, before company 2's") << "20240615"
                                                                  << "SNS";
        QTest::newRow("the first day of company 2's month") << "20240701"
                                                            << "SSS";
        QTest::newRow("the year before") << "20231231"
                                         << "NNN";
        QTest::newRow("a later year, whatever its month") << "20250110"
                                                          << "SSS";
    }

    void operatingMonths()
    {
        QFETCH(QString, date);
        QFETCH(QString, applies);
        // One row comes back per chosen company, in company order, with six columns: company,
        // operating month, the date's month, 2024, the date's year and an S/N flag.
        const RowSet rows = nomina().obtenComparaParaPasivo(date);
        QCOMPARE(rows.size(), 3);
        QString flags;
        // The date is yyyyMMdd, so "20240615" gives month 6 and year 2024.
        const int month = date.mid(4, 2).toInt();
        const int year = date.left(4).toInt();
        for (int i = 0; i < rows.size(); ++i) {
            const Row &row = rows.at(i);
            QCOMPARE(row.size(), 6);
            QCOMPARE(row.at(0).toInt(), i + 1);
            // The operating months of companies 1, 2 and 3 are 6, 7 and 5.
            QCOMPARE(row.at(1).toInt(), QList<int>({6, 7, 5}).at(i));
            QCOMPARE(row.at(2).toInt(), month);
            QCOMPARE(row.at(3).toInt(), 2024);
            QCOMPARE(row.at(4).toInt(), year);
            flags += row.at(5).toString();
        }
        // For example, 20240615 gives S for company 1 (June), N for company 2 (July) and S for
        // company 3 (May), which is "SNS".
        QCOMPARE(flags, applies);
    }

    void operatingMonthsOfAnotherKey()
    {
        // A key that chose no companies must give an empty comparison; the key is set back to the
        // one initTestCase chose, so later slots see the same companies.
        appData().oLlaveTemporal = QStringLiteral(" 9999");
        QVERIFY(nomina().obtenComparaParaPasivo("20240615").isEmpty());
        appData().oLlaveTemporal = QStringLiteral(" 4471");
    }

    // Each part as the law computes it, on the chosen salary basis.
    void law_data()
    {
        QTest::addColumn<QString>("salary");
        QTest::addColumn<QString>("days");
        QTest::addColumn<QString>("premium");
        QTest::addColumn<QString>("twenty");
        QTest::addColumn<QString>("indemnity");
        QTest::newRow("wage, 30.4 days, every part") << "1"
                                                     << "30.4"
                                                     << "S"
                                                     << "S"
                                                     << "S";
        QTest::newRow("SDI, 30 days") << "2"
                                      << "30"
                                      << "S"
                                      << "S"
                                      << "S";
        QTest::newRow("labour salary, no indemnity") << "4"
                                                     << "30.4"
                                                     << "S"
                                                     << "S"
                                                     << "N";
        QTest::newRow("premium only") << "1"
                                      << "30"
                                      << "S"
                                      << "N"
                                      << "N";
        QTest::newRow("nothing") << "1"
                                 << "30.4"
                                 << "N"
                                 << "N"
                                 << "N";
    }

    void law()
    {
        QFETCH(QString, salary);
        QFETCH(QString, days);
        QFETCH(QString, premium);
        QFETCH(QString, twenty);
        QFETCH(QString, indemnity);
        const Liability l =
            liability("20240615", "0", premium, twenty, indemnity, days, salary, 1, "F");
        QVERIFY(l.rows.size() > 250);
        const double month = days.toDouble();
        int capped = 0;
        for (int i = 0; i < l.rows.size(); ++i) {
            const int served = l.at(i, "dias_antiguedad").toInt();
            // Years of service are the days served over 12 months of the chosen length; with 30.4,
            // 3648 days give 10.0 years.
            const double years = served / (12 * month);
            // fecha_antiguedad lies exactly the days served before 15 June 2024.
            QCOMPARE(QDate(2024, 6, 15).daysTo(l.at(i, "fecha_antiguedad").toDate()),
                     qint64(-served));
            QVERIFY(std::abs(l.at(i, "anios_antiguedad").toDouble() - years) < 0.0001);
            const qint64 daily = cents(l.at(i, "salario_diario"));
            QCOMPARE(cents(l.at(i, "salario_minimo")), qint64(24893));
            QCOMPARE(cents(l.at(i, "tope_prima")), qint64(2 * 24893));
            // The seniority premium is paid on the daily salary capped at twice the minimum.
            const qint64 capSalary = std::min(daily, qint64(2 * 24893));
            QCOMPARE(cents(l.at(i, "salario_prima")), capSalary);
            capped += daily > capSalary;
            // The monthly salary is the daily salary times the days per month, rounded.
            QCOMPARE(cents(l.at(i, "sueldo_mensual")), qRound64(daily * month));
            // Worked example: with a daily salary of 60000, 10 years and a cap of 49786, the
            // premium is 5974320, the twenty days 12000000 and the indemnity 5400000, for a total
            // of 23374320.
            const qint64 premiumPay = premium == "S" ? qRound64(12 * years * capSalary) : 0;
            const qint64 twentyPay = twenty == "S" ? qRound64(20 * years * daily) : 0;
            // The indemnity is 90 days, with no dependence on seniority.
            const qint64 indemnityPay = indemnity == "S" ? 90 * daily : 0;
            QCOMPARE(cents(l.at(i, "prima_antiguedad")), premiumPay);
            QCOMPARE(cents(l.at(i, "veinte_dias")), twentyPay);
            QCOMPARE(cents(l.at(i, "indemnizacion")), indemnityPay);
            QCOMPARE(cents(l.at(i, "total_pasivo")), premiumPay + twentyPay + indemnityPay);
            QCOMPARE(l.at(i, "dias_indemnizacion").toInt(), indemnity == "S" ? 90 : 0);
        }
        // The cap has to bite on several rows; otherwise salario_prima would never be tested
        // against the minimum.
        QVERIFY(capped > 10); // office staff earn more than twice the minimum wage
        // Every row shares one basis, so the first row's label is enough; basis "1" is labelled
        // Sueldo.
        QCOMPARE(l.at(0, "tipo_salario").toString(), salary == "2"   ? QStringLiteral("Integrado")
                                                     : salary == "4" ? QStringLiteral("Laboral")
                                                                     : QStringLiteral("Sueldo"));
    }

    // The salary basis: the wage, the SDI the wage integrates to, and the labour
    // salary, which adds the ordinary benefits to the wage.
    void salaryBasis()
    {
        const Liability wage = liability("20240615", "0", "S", "S", "S", "30.4", "1", 1, "F");
        const Liability sdi = liability("20240615", "0", "S", "S", "S", "30.4", "2", 1, "F");
        const Liability labour = liability("20240615", "0", "S", "S", "S", "30.4", "4", 1, "F");
        QCOMPARE(sdi.rows.size(), wage.rows.size());
        QCOMPARE(labour.rows.size(), wage.rows.size());
        int higher = 0;
        for (int i = 0; i < wage.rows.size(); ++i) {
            const qint64 w = cents(wage.at(i, "salario_diario"));
            // The SDI is the wage times 1.0493, rounded half up in integers; for example, a wage
            // of 100 gives (1049300 + 5000) / 10000 = 105.
            QCOMPARE(cents(sdi.at(i, "salario_diario")), (w * 10493 + 5000) / 10000);
            // The labour salary may fall below the wage, but never under 90 % of it, and it
            // exceeds the wage for more than 50 employees.
            QVERIFY(cents(labour.at(i, "salario_diario")) >= w * 9 / 10);
            higher += cents(labour.at(i, "salario_diario")) > w;
        }
        QVERIFY(higher > 50);
        // Under order 1 the first row belongs to company 1, so its wage is checked against that
        // company's stored daily wage.
        const QVariant code = wage.at(0, "codigo");
        QCOMPARE(cents(wage.at(0, "salario_diario")),
                 m_session
                     ->storedValue("SELECT sueldo_diario_cent FROM empleados WHERE empresa = 1 "
                              "AND codigo = " +
                              code.toString())
                     .toLongLong());
    }

    // The labour salary of a few employees on 15 July 2024, worked out here from
    // their receipts: the earnings of the ordinary concepts and the days paid of
    // every receipt of the thirty days up to the last ordinary payment (company 1
    // code 1124 was paid twelve days of vacations apart), per day, rounded half
    // a centavo away from zero (code 1104 comes to 389.655); then the three parts
    // as the law computes them on it.
    void labourSalaryFromReceipts_data()
    {
        QTest::addColumn<int>("company");
        QTest::addColumn<int>("code");
        QTest::addColumn<qint64>("earnings"); // centavos
        QTest::addColumn<int>("daysPaid");
        QTest::addColumn<qint64>("daily");
        QTest::newRow("1/1124 vacations paid apart")
            << 1 << 1124 << qint64(2278758) << 30 << qint64(75959);
        QTest::newRow("1/1001 above the premium's cap")
            << 1 << 1001 << qint64(13062388) << 30 << qint64(435413);
        QTest::newRow("1/1104 half a centavo")
            << 1 << 1104 << qint64(1168965) << 30 << qint64(38966);
        QTest::newRow("2/1011 grocery vouchers apart")
            << 2 << 1011 << qint64(1078590) << 30 << qint64(35953);
    }

    void labourSalaryFromReceipts()
    {
        QFETCH(int, company);
        QFETCH(int, code);
        QFETCH(qint64, earnings);
        QFETCH(int, daysPaid);
        QFETCH(qint64, daily);

        const QString employee =
            QStringLiteral("r.empresa = %1 AND r.codigo = %2").arg(company).arg(code);
        // The last ordinary payment on or before 15 July 2024 anchors the window.
        const QString last =
            m_session
                ->storedValue("SELECT max(fecha_pago) FROM recibos AS r WHERE " + employee +
                         " AND r.nomina = 'ORD' AND r.fecha_pago <= '2024-07-15'")
                .toString();
        // The thirty days end on that payment; the start is excluded, so a payment exactly 30 days
        // earlier falls outside.
        const QString window = employee + QStringLiteral(" AND r.fecha_pago > date('%1', "
                                                         "'-30 days') AND r.fecha_pago <= '%1'")
                                              .arg(last);
        // The ordinary earnings are the lines of concepts 1, 7, 30, 31, 45 and 46 within the
        // window.
        QCOMPARE(m_session
                     ->storedValue("SELECT sum(l.importe_cent) FROM recibos AS r JOIN nomina_lineas "
                              "AS l USING (empresa, tipo_nomina, ayo_operacion, periodo, "
                              "nomina, codigo) WHERE l.concepto IN (1, 7, 30, 31, 45, 46) AND " +
                              window)
                     .toLongLong(),
                 earnings);
        QCOMPARE(m_session->storedValue("SELECT sum(r.dias_pagados) FROM recibos AS r WHERE " + window)
                     .toInt(),
                 daysPaid);
        // Integer rounding half away from zero; for 1124, (4557516 + 30) / 60 = 75959, and 2278758
        // / 30 is about 75958.6.
        QCOMPARE((2 * earnings + daysPaid) / (2 * daysPaid), daily);

        // Basis "4" on 15 July, with every part included and 30.4 days a month.
        const Liability l = liability("20240715", "0", "S", "S", "S", "30.4", "4", 1, "F");
        int row = -1;
        for (int i = 0; i < l.rows.size() && row < 0; ++i) {
            if (l.at(i, "empresa").toInt() == company && l.at(i, "codigo").toInt() == code)
                row = i;
        }
        QVERIFY(row >= 0);
        // The seniority date is read back as ISO text, so the years here come from the stored
        // value rather than from the model.
        const QDate seniority = QDate::fromString(
            m_session
                ->storedValue(QStringLiteral("SELECT fecha_antiguedad FROM empleados WHERE empresa = "
                                        "%1 AND codigo = %2")
                             .arg(company)
                             .arg(code))
                .toString(),
            Qt::ISODate);
        const double years = seniority.daysTo(QDate(2024, 7, 15)) / (12 * 30.4);
        const qint64 minimum = 24893; // 2024
        // The premium uses the same cap of twice the minimum as the law slot; the twenty days and
        // the indemnity use the uncapped daily salary.
        const qint64 premium = qRound64(12 * years * std::min(daily, 2 * minimum));
        const qint64 twenty = qRound64(20 * years * daily);
        QCOMPARE(cents(l.at(row, "salario_diario")), daily);
        QCOMPARE(cents(l.at(row, "salario_prima")), std::min(daily, 2 * minimum));
        QCOMPARE(cents(l.at(row, "prima_antiguedad")), premium);
        QCOMPARE(cents(l.at(row, "veinte_dias")), twenty);
        QCOMPARE(cents(l.at(row, "indemnizacion")), 90 * daily);
        QCOMPARE(cents(l.at(row, "total_pasivo")), premium + twenty + 90 * daily);
    }

    // A past date takes the salary then in effect; the employed are those of that date.
    void pastDate()
    {
        // Time "A" with a 2022 date; the count compares against employees across all companies,
        // hired by then and not yet gone.
        const Liability past = liability("20220301", "0", "S", "S", "S", "30.4", "1", 1, "A");
        QVERIFY(!past.rows.isEmpty());
        QCOMPARE(QVariant(qlonglong(past.rows.size())),
                 m_session->storedValue("SELECT count(*) FROM empleados WHERE fecha_ingreso <= "
                                   "'2022-03-01' AND (fecha_baja IS NULL OR fecha_baja >= "
                                   "'2022-03-01')"));
        int raisedSince = 0;
        for (int i = 0; i < past.rows.size(); ++i) {
            const QString employee = QStringLiteral("empresa = %1 AND codigo = %2")
                                         .arg(past.at(i, "empresa").toInt())
                                         .arg(past.at(i, "codigo").toInt());
            // The salary then in effect is the latest non-leaving movement on or before the date,
            // with rowid breaking ties on the same day.
            const QVariant then = m_session->storedValue(
                "SELECT sueldo_diario_cent FROM movimientos_imss WHERE " + employee +
                " AND movimiento <> 'B' AND fecha <= '2022-03-01' ORDER BY fecha DESC, rowid "
                "DESC LIMIT 1");
            QCOMPARE(cents(past.at(i, "salario_diario")), then.toLongLong());
            // Counting employees whose current wage differs shows that the past salary is not
            // simply today's.
            raisedSince += then != m_session->storedValue("SELECT sueldo_diario_cent FROM empleados "
                                                     "WHERE " +
                                                     employee);
        }
        QVERIFY(raisedSince > 100);
    }

    // Everybody, the unionised or the trusted staff; by code or by cost centre.
    void selectionAndOrder()
    {
        const Liability all = liability("20240615", "0", "S", "S", "S", "30.4", "1", 1, "F");
        // Type "2" returns the unionised and "1" the trusted staff; together they must make up
        // type "0" exactly.
        const Liability unionised = liability("20240615", "2", "S", "S", "S", "30.4", "1", 1, "F");
        const Liability trusted = liability("20240615", "1", "S", "S", "S", "30.4", "1", 1, "F");
        QCOMPARE(unionised.rows.size() + trusted.rows.size(), all.rows.size());
        QVERIFY(!unionised.rows.isEmpty());
        for (int i = 0; i < unionised.rows.size(); ++i)
            QCOMPARE(unionised.at(i, "tipo_empleado").toString(), QStringLiteral("Sindicalizado"));
        for (int i = 0; i < trusted.rows.size(); ++i)
            QCOMPARE(trusted.at(i, "tipo_empleado").toString(), QStringLiteral("Confianza"));

        // Sort key: company, then centre when ordering by centre, then code; strict < also rules
        // out duplicate rows.
        const auto key = [](const Liability &l, int i, bool byCentre) {
            return std::tuple(l.at(i, "empresa").toInt(), byCentre ? l.at(i, "centro").toInt() : 0,
                              l.at(i, "codigo").toInt());
        };
        // Order 2 sorts by cost centre within each company, and returns the same number of rows as
        // order 1.
        const Liability centres = liability("20240615", "0", "S", "S", "S", "30.4", "1", 2, "F");
        QCOMPARE(centres.rows.size(), all.rows.size());
        for (int i = 1; i < all.rows.size(); ++i) {
            QVERIFY(key(all, i - 1, false) < key(all, i, false));
            QVERIFY(key(centres, i - 1, true) < key(centres, i, true));
        }
    }

    void nothingForAnotherKey()
    {
        // With a key that chose no companies the liability query is null, not merely empty; the
        // key is then set back for later slots.
        appData().oLlaveTemporal = QStringLiteral(" 9999");
        QVERIFY(!nomina().obtenPasivoLaboral("20240615", "0", "S", "S", "S", "30.4", "1", 1, "F"));
        appData().oLlaveTemporal = QStringLiteral(" 4471");
    }
};

QTEST_GUILESS_MAIN(TestNominaPasivo)
#include "tst_nomina_pasivo.moc"
