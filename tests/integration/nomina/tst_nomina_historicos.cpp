// Incidents, the salary audit, the IMSS movement history, the IMSS excess
// contributions and the worked hours, on the demo database.

#include "support/TestSession.h"

#include "gateway/TSQLQuery.h"

#include <QTest>

namespace {

// Rounds hours to whole hundredths so that sums and products of doubles can be compared exactly;
// for example, 6 days at 7.5 hours is 45.0, which gives 4500.
qint64 hundredths(double value)
{
    return qRound64(value * 100);
}

// The rows of a query by column name.
struct Named
{
    // Rows as the query returned them, in its column order; left empty when the query is null.
    RowSet rows;
    QStringList names;

    // A null query leaves both lists empty, so the caller sees zero rows instead of dereferencing
    // nothing.
    explicit Named(const std::unique_ptr<TSQLQuery> &query)
    {
        if (query) {
            rows = query->allRows();
            names = query->FieldNames();
        }
    }
    // Finds the column by name on every call, so a test stays correct if the query reorders its
    // columns, as long as it keeps the names.
    QVariant at(int row, const char *name) const
    {
        return rows.at(row).at(names.indexOf(QLatin1String(name)));
    }
};

} // namespace

// One session is opened for all slots and shared by them; every slot reaches the payroll model
// through nomina().
class TestNominaHistoricos : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestSession> m_session;
    // Collects the messages raised while a slot runs; cleanup requires it to be empty after each
    // one.
    ScopedMessageRecorder m_messages;

    mdlNomina &nomina() { return m_session->nomina(); }

private slots:
    void initTestCase()
    {
        m_session = std::make_unique<TestSession>();
        QVERIFY(m_session->connected());
        // Key 808 with companies 1 and 3; the hand-written counts below filter on empresa IN (1,
        // 3) to match this choice.
        QVERIFY(m_session->choose(808, {1, 3}));
    }

    // Qt Test runs cleanup after each test function, so a message fails the slot that raised it
    // and not a later one.
    void cleanup() { QCOMPARE(m_messages.entries(), QList<MessageRecorder::Entry>()); }

    void cleanupTestCase() { m_session.reset(); }

    void incidentConcepts()
    {
        RowSet expected;
        // Only the first column is compared, in the order returned, so the other columns of the
        // concept list may change freely.
        for (const int item : {30, 108, 109, 110, 111})
            expected.append(Row{item});
        RowSet firstColumns;
        for (const Row &row : nomina().obtenConceptosDeIncidencias())
            firstColumns.append(Row{row.at(0)});
        QCOMPARE(firstColumns, expected);
    }

    // "0" means every year or every concept; the list's own texts carry their blanks.
    void incidentHistory_data()
    {
        // year and concepto are passed as the list texts, while where is the SQL fragment added to
        // an independent count of the same rows.
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("concepto");
        QTest::addColumn<QString>("where");
        QTest::newRow("everything") << "0"
                                    << "0"
                                    << "";
        QTest::newRow("one year") << " 2023"
                                  << "0"
                                  << " AND ayo_operacion = 2023";
        QTest::newRow("one concept") << "0"
                                     << "  108"
                                     << " AND concepto = 108";
        QTest::newRow("both") << " 2024"
                              << "  109"
                              << " AND ayo_operacion = 2024 AND concepto = 109";
        // " AND 0" makes the reference count zero, so a year without incidents must come back
        // empty and report isNothing.
        QTest::newRow("a year without data") << " 2014"
                                             << "0"
                                             << " AND 0";
    }

    void incidentHistory()
    {
        QFETCH(QString, year);
        QFETCH(QString, concepto);
        QFETCH(QString, where);
        static const QStringList months = {"Enero",      "Febrero", "Marzo",     "Abril",
                                           "Mayo",       "Junio",   "Julio",     "Agosto",
                                           "Septiembre", "Octubre", "Noviembre", "Diciembre"};
        // With false the incidents come back as rows for the screen; with true, at 119, as a
        // report query.
        const auto screen = nomina().obtenHistoricoDeIncidencias(year, concepto, false);
        // The count is taken straight from the table, so it checks the model's filters rather than
        // repeating them.
        const QVariant count =
            m_session->storedValue("SELECT count(*) FROM incidencias WHERE empresa IN (1, 3)" + where);
        QCOMPARE(QVariant(qlonglong(screen.rows.size())), count);
        // isNothing has to hold exactly when there are no rows, neither more nor less often.
        QCOMPARE(screen.isNothing(), count.toLongLong() == 0);
        for (const Row &row : screen.rows) {
            // Each row carries 13 columns: the company, a non-empty text, a code above 1000, a
            // Spanish month name, a count of at least 1, a QDate whose year matches column 6, and
            // one of the incident concepts.
            QCOMPARE(row.size(), 13);
            QVERIFY(row.at(0).toInt() == 1 || row.at(0).toInt() == 3);
            QVERIFY(!row.at(1).toString().isEmpty());
            QVERIFY(row.at(2).toInt() > 1000);
            QVERIFY(months.contains(row.at(4).toString()));
            QVERIFY(row.at(5).toInt() >= 1);
            QCOMPARE(row.at(7).typeId(), int(QMetaType::QDate));
            QCOMPARE(row.at(7).toDate().year(), row.at(6).toInt());
            QVERIFY(QList<int>({30, 108, 109, 110, 111}).contains(row.at(8).toInt()));
            QVERIFY(!row.at(10).toString().isEmpty());
        }
        const auto report = nomina().obtenHistoricoDeIncidencias(year, concepto, true);
        // A null report query counts as 0 rows, so a year without data still compares 0 with 0.
        QCOMPARE(report.query ? report.query->RecCount() : 0, int(screen.rows.size()));
    }

    // Salary changes between two dates, by wage or by SDI, with the employee filters.
    void salaryAudit()
    {
        const QDate from(2023, 1, 1);
        const QDate to(2023, 12, 31);
        // "S" audits the wage and "I", at 141, the SDI; the last argument "00" takes every value
        // of column 10, while "01", at 156, takes only 1.
        const auto wages = nomina().obtenAuditoriaDeSueldos("S", from, to, "T", "T", "2023", "00");
        QVERIFY(wages.rows.size() > 100);
        for (const Row &row : wages.rows) {
            QCOMPARE(row.size(), 11);
            const QString kind = row.at(4).toString();
            QVERIFY(kind == "ALTA" || kind == "REINGRESO" || kind == "MODIFICACION");
            QVERIFY(row.at(6).toDate() >= from && row.at(6).toDate() <= to);
            // A modification must raise the salary, so column 7 (new) exceeds column 5 (old); an
            // ALTA starts from 0; and column 8 is always new minus old.
            if (kind == QLatin1String("MODIFICACION"))
                QVERIFY(cents(row.at(7)) > cents(row.at(5)));
            if (kind == QLatin1String("ALTA"))
                QCOMPARE(cents(row.at(5)), qint64(0));
            QCOMPARE(cents(row.at(8)), cents(row.at(7)) - cents(row.at(5)));
        }
        const auto sdi = nomina().obtenAuditoriaDeSueldos("I", from, to, "T", "T", "2023", "00");
        int corrections = 0;
        for (const Row &row : sdi.rows)
            corrections += row.at(4).toString() == QLatin1String("CORRECCION SDI");
        // The SDI audit repeats every wage row and adds one row per SDI correction; for example,
        // 150 wage rows and 4 corrections give 154.
        QCOMPARE(sdi.rows.size(), wages.rows.size() + corrections);
        QVERIFY(corrections > 0);

        // With "N" and "C" each returned employee is checked one by one against empleados: it must
        // have a leaving date and sindicalizado = 0.
        const auto left = nomina().obtenAuditoriaDeSueldos("S", from, to, "N", "C", "2023", "00");
        for (const Row &row : left.rows)
            QCOMPARE(m_session->storedValue(QStringLiteral("SELECT fecha_baja IS NOT NULL AND "
                                                      "sindicalizado = 0 FROM empleados WHERE "
                                                      "empresa = %1 AND codigo = %2")
                                           .arg(row.at(0).toInt())
                                           .arg(row.at(2).toInt())),
                     QVariant(qlonglong(1)));
        const auto weekly = nomina().obtenAuditoriaDeSueldos("S", from, to, "T", "T", "2023", "01");
        QVERIFY(!weekly.rows.isEmpty());
        // The "01" filter has to drop rows, so it yields a non-empty strict subset of the "00"
        // audit.
        QVERIFY(weekly.rows.size() < wages.rows.size());
        for (const Row &row : weekly.rows)
            QCOMPARE(row.at(10).toInt(), 1);

        // The trailing true asks for a query instead of rows; it and the XLS query must reproduce
        // the screen rows exactly, in the same order.
        auto report = nomina().obtenAuditoriaDeSueldos("S", from, to, "T", "T", "2023", "00", true);
        QVERIFY(report.query);
        QCOMPARE(report.query->allRows(), wages.rows);
        auto sheet = nomina().obtenAuditoriaDeSueldosXLS("S", from, to, "T", "T", "2023", "00");
        QVERIFY(sheet);
        QCOMPARE(sheet->allRows(), wages.rows);
        // A reversed date range yields nothing rather than an error.
        QVERIFY(
            nomina().obtenAuditoriaDeSueldos("S", to, from, "T", "T", "2023", "00").isNothing());
    }

    // The movements of a period, by kind and by employee, as the IMSS was told.
    void movements_data()
    {
        // movement 1 is every kind, and 2 to 5 are A, B, MS and RI; employees 1 is everyone, 2 the
        // unionised and 3 the trusted staff; salaryOnly 1 keeps only the MS rows that change the
        // wage.
        QTest::addColumn<int>("movement");
        QTest::addColumn<int>("salaryOnly");
        QTest::addColumn<int>("employees");
        QTest::addColumn<QString>("where");
        QTest::newRow("all") << 1 << 0 << 1 << "";
        QTest::newRow("hires") << 2 << 0 << 1 << " AND m.movimiento = 'A'";
        QTest::newRow("leavings") << 3 << 0 << 1 << " AND m.movimiento = 'B'";
        QTest::newRow("salary modifications") << 4 << 0 << 1 << " AND m.movimiento = 'MS'";
        QTest::newRow("wage changes only")
            << 4 << 1 << 1 << " AND m.movimiento = 'MS' AND m.cambia_sueldo = 1";
        QTest::newRow("re-entries") << 5 << 0 << 1 << " AND m.movimiento = 'RI'";
        QTest::newRow("trusted staff") << 1 << 0 << 3 << " AND e.sindicalizado = 0";
        QTest::newRow("unionised leavings")
            << 3 << 0 << 2 << " AND m.movimiento = 'B' AND e.sindicalizado = 1";
    }

    void movements()
    {
        QFETCH(int, movement);
        QFETCH(int, salaryOnly);
        QFETCH(int, employees);
        QFETCH(QString, where);
        const QDate from(2022, 1, 1);
        const QDate to(2024, 6, 30);
        // Result kind 1 returns rows and must not also build a query.
        const auto rows =
            nomina().obtenHistoricoMovs(from, to, movement, salaryOnly, 1, 0, employees);
        QVERIFY(!rows.query);
        const QVariant count = m_session->storedValue(
            "SELECT count(*) FROM movimientos_imss AS m JOIN empleados AS e ON e.empresa = "
            "m.empresa AND e.codigo = m.codigo WHERE m.empresa IN (1, 3) AND m.fecha BETWEEN "
            "'2022-01-01' AND '2024-06-30'" +
            where);
        // A non-zero count keeps every data row from passing trivially on an empty period.
        QVERIFY(count.toLongLong() > 0);
        QCOMPARE(QVariant(qlonglong(rows.rows.size())), count);
        for (const Row &row : rows.rows) {
            QCOMPARE(row.size(), 14);
            QVERIFY(row.at(0).toDate() >= from && row.at(0).toDate() <= to);
            const QString kind = row.at(3).toString();
            // Column 7 is filled on leavings and only on them.
            QCOMPARE(row.at(7).toString().isEmpty(), kind != QLatin1String("B"));
            // With salaryOnly set, a salary modification must move column 4 above column 6.
            if (kind == QLatin1String("MS") && salaryOnly == 1)
                QVERIFY(cents(row.at(4)) > cents(row.at(6)));
            // On every movement, column 5 is at least column 4.
            QVERIFY(cents(row.at(5)) >= cents(row.at(4)));
        }
        // Result kind 2 asks for the query.
        const auto report =
            nomina().obtenHistoricoMovs(from, to, movement, salaryOnly, 2, 0, employees);
        QVERIFY(report.query);
        QCOMPARE(report.query->allRows(), rows.rows);
    }

    void noMovementsIsAnEmptyList()
    {
        // Both result kinds must report an empty range as nothing, not as a list with no rows.
        for (const int kind : {1, 2}) {
            // Before the demo companies had anyone on their books.
            const auto none = nomina().obtenHistoricoMovs(QDate(2004, 3, 5), QDate(2004, 3, 31), 1,
                                                          0, kind, 0, 1);
            QVERIFY(none.isNothing());
        }
    }

    // The excess of the SDI over three UMA, day by day, at 1.10 % and 0.40 %.
    void imssExcess()
    {
        // The dates are yyyyMMdd texts, and the result is a query, read here by column name.
        const Named rows(nomina().obtenExcedentesIMSS("20240101", "20240331"));
        QVERIFY(rows.rows.size() > 20);
        QSet<int> months;
        for (int i = 0; i < rows.rows.size(); ++i) {
            // Every row carries the same UMA value, and tres_umas is three times it.
            QCOMPARE(cents(rows.at(i, "uma")), qint64(10857));
            QCOMPARE(cents(rows.at(i, "tres_umas")), qint64(3 * 10857));
            // Worked example: an SDI of 40000 leaves 40000 - 32571 = 7429; over 30 days the base
            // is 222870, the employer share qRound64(2451.57) = 2452, the worker share
            // qRound64(891.48) = 891, and the total 3343.
            const qint64 excess = cents(rows.at(i, "sdi")) - 3 * 10857;
            // Only days whose SDI is above three UMA appear at all.
            QVERIFY(excess > 0);
            QCOMPARE(cents(rows.at(i, "excedente")), excess);
            const qint64 base = excess * rows.at(i, "dias_cotizados").toInt();
            QCOMPARE(cents(rows.at(i, "base_excedente")), base);
            QCOMPARE(cents(rows.at(i, "cuota_patronal")), qRound64(base * 0.011));
            QCOMPARE(cents(rows.at(i, "cuota_obrera")), qRound64(base * 0.004));
            QCOMPARE(cents(rows.at(i, "total")),
                     cents(rows.at(i, "cuota_patronal")) + cents(rows.at(i, "cuota_obrera")));
            QVERIFY(rows.at(i, "empresa").toInt() == 1 || rows.at(i, "empresa").toInt() == 3);
            QCOMPARE(rows.at(i, "ayo").toInt(), 2024);
            months.insert(rows.at(i, "mes").toInt());
        }
        // Each month of the range must contribute at least one row.
        QCOMPARE(months, (QSet<int>{1, 2, 3}));
        // A range within one month, and a range without a settlement.
        QVERIFY(Named(nomina().obtenExcedentesIMSS("20240210", "20240212")).rows.size() <
                rows.rows.size());
        // A range with no settlement returns a null query.
        QVERIFY(!nomina().obtenExcedentesIMSS("20190301", "20190331"));
    }

    // Worked hours: days at the timetable's hours plus overtime, per employee or
    // in totals that add up to the same.
    void workedHours()
    {
        // The fifth argument picks detail ("1") or totals ("2"), and the sixth picks order by code
        // ("1") or by name ("2"); the ninth, at 315, filters by centre.
        const Named detail(
            nomina().obtenHorasLaboradas("04", "1", "6", "2024", "1", "1", "S", "N", "", ""));
        QVERIFY(detail.rows.size() > 30);
        double hours = 0;
        qint64 pay = 0;
        for (int i = 0; i < detail.rows.size(); ++i) {
            const double days = detail.at(i, "dias_trabajados").toDouble();
            const double perDay = detail.at(i, "horas_dia").toDouble();
            // Only the two timetables of 8 and 7.5 hours a day occur in this data.
            QVERIFY(perDay == 8.0 || perDay == 7.5);
            QCOMPARE(hundredths(detail.at(i, "horas_ordinarias").toDouble()),
                     hundredths(days * perDay));
            // Total hours are the ordinary hours plus double and triple overtime; all terms are
            // rounded to hundredths first so that the double arithmetic agrees.
            QCOMPARE(hundredths(detail.at(i, "horas_totales").toDouble()),
                     hundredths(days * perDay + detail.at(i, "horas_extra_dobles").toDouble() +
                                detail.at(i, "horas_extra_triples").toDouble()));
            QCOMPARE(cents(detail.at(i, "importe_total")),
                     cents(detail.at(i, "importe_ordinario")) +
                         cents(detail.at(i, "importe_extra")));
            // In detail mode each row is a single employee, which lets the totals below be checked
            // against the number of detail rows.
            QCOMPARE(detail.at(i, "empleados").toInt(), 1);
            QVERIFY(detail.at(i, "codigo").toInt() > 1000);
            hours += detail.at(i, "horas_totales").toDouble();
            pay += cents(detail.at(i, "importe_total"));
            // Within one company, codes must strictly increase, so no employee appears twice.
            if (i > 0 && detail.at(i, "empresa") == detail.at(i - 1, "empresa"))
                QVERIFY(detail.at(i, "codigo").toInt() > detail.at(i - 1, "codigo").toInt());
        }
        const Named totals(
            nomina().obtenHorasLaboradas("04", "1", "6", "2024", "2", "1", "N", "N", "", ""));
        QVERIFY(totals.rows.size() < detail.rows.size());
        int employees = 0;
        double totalHours = 0;
        qint64 totalPay = 0;
        for (int i = 0; i < totals.rows.size(); ++i) {
            employees += totals.at(i, "empleados").toInt();
            totalHours += totals.at(i, "horas_totales").toDouble();
            totalPay += cents(totals.at(i, "importe_total"));
            QCOMPARE(totals.at(i, "codigo").toInt(), 0);
        }
        QCOMPARE(employees, int(detail.rows.size()));
        // Hours are compared in hundredths because summing doubles in a different order can change
        // the last bits.
        QCOMPARE(hundredths(totalHours), hundredths(hours));
        QCOMPARE(totalPay, pay);

        const Named byName(
            nomina().obtenHorasLaboradas("04", "1", "6", "2024", "1", "2", "S", "N", "", ""));
        // Order "2" sorts by name only within each company, so rows are compared only when the
        // company repeats.
        for (int i = 1; i < byName.rows.size(); ++i) {
            if (byName.at(i, "empresa") == byName.at(i - 1, "empresa"))
                QVERIFY(byName.at(i - 1, "nombre").toString() <= byName.at(i, "nombre").toString());
        }
        const Named centre(
            nomina().obtenHorasLaboradas("04", "1", "6", "2024", "1", "1", "S", "N", "210", ""));
        QVERIFY(!centre.rows.isEmpty());
        for (int i = 0; i < centre.rows.size(); ++i)
            QCOMPARE(centre.at(i, "centro").toInt(), 210);
        // Swapping the second and third arguments gives an empty range, and the call returns null.
        QVERIFY(!nomina().obtenHorasLaboradas("04", "6", "1", "2024", "1", "1", "S", "N", "", ""));
    }
};

QTEST_GUILESS_MAIN(TestNominaHistoricos)
#include "tst_nomina_historicos.moc"
