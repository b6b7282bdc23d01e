// The executive summaries on the demo database: the current period, each
// section for the month and for the year, the empty layouts, and how the
// figures agree with the payroll data.

#include "support/TestSession.h"

#include "gateway/TSQLQuery.h"

#include <QTest>

namespace {

// Thin wrapper over FieldNames, used to compare an empty layout's columns with a report's.
QStringList namesOf(const TSQLQuery &query)
{
    return query.FieldNames();
}

} // namespace

// One TestSession serves every test function. initTestCase records companies 1 and 2 under key 55,
// and any test that changes the current key sets it back to that one.
class TestNominaEjecutivo : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestSession> m_session;
    // cleanup compares the recorded entries with an empty list after each test function, so any
    // message raised by a query fails that test.
    ScopedMessageRecorder m_messages;

    mdlNomina &nomina() { return m_session->nomina(); }

private slots:
    void initTestCase()
    {
        m_session = std::make_unique<TestSession>();
        QVERIFY(m_session->connected());
        QVERIFY(m_session->choose(55, {1, 2}));
    }

    void cleanup() { QCOMPARE(m_messages.entries(), QList<MessageRecorder::Entry>()); }

    // The session is destroyed explicitly at the end of the run, before the test object itself
    // goes away.
    void cleanupTestCase() { m_session.reset(); }

    // The earliest operating month of the chosen companies.
    void currentPeriod_data()
    {
        // Each row uses its own key (56, 57 and 58), so its companies are recorded apart from
        // those of key 55 and of the other rows.
        QTest::addColumn<int>("key");
        QTest::addColumn<QList<int>>("companies");
        QTest::addColumn<int>("month");
        QTest::newRow("companies 1 and 2") << 56 << QList<int>{1, 2} << 6;
        QTest::newRow("with company 3") << 57 << QList<int>{1, 2, 3} << 5;
        QTest::newRow("company 2 alone") << 58 << QList<int>{2} << 7;
    }

    void currentPeriod()
    {
        QFETCH(int, key);
        QFETCH(QList<int>, companies);
        QFETCH(int, month);
        // Pads to five characters, e.g. 56 becomes "   56", the same form as the "   55" restored
        // further down.
        appData().oLlaveTemporal = QString::number(key).rightJustified(5);
        for (const int c : companies)
            QVERIFY(m_session->source().Execute(
                QStringLiteral("exec QuelvaroInsertaEmpresasSeleccionadas %1, %2")
                    .arg(key)
                    .arg(c)));
        // The result is a single row of year and month, and the month moves with the company set.
        QCOMPARE(nomina().obtenInformeEjecutivoMes(), (RowSet{{2024, month}}));
        // Puts the current key back to 55, without which the later tests would read this row's
        // companies.
        TestSession::useKey(55);
    }

    // Each section: one row for the month, one per month of the year for the
    // report, the query standing past its last row; and its empty layout.
    void sections_data()
    {
        // columns is the width of a section's row; monthColumn is the 1-based position of the
        // month, used as at(monthColumn - 1) on a row and directly in FieldGet.
        QTest::addColumn<QString>("section");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("monthColumn");
        QTest::newRow("Mopers") << "Mopers" << 8 << 2;
        QTest::newRow("PagosyDescuentos") << "PagosyDescuentos" << 7 << 2;
        // The two spellings of the same section, here and for Capa and CAPA, must give the same
        // layout.
        QTest::newRow("PagosYDescuentos") << "PagosYDescuentos" << 7 << 2;
        QTest::newRow("Trabajadores") << "Trabajadores" << 5 << 2;
        QTest::newRow("Variables") << "Variables" << 10 << 2;
        QTest::newRow("Capa") << "Capa" << 10 << 2;
        QTest::newRow("CAPA") << "CAPA" << 10 << 2;
        QTest::newRow("RH") << "RH" << 11 << 1;
    }

    void sections()
    {
        QFETCH(QString, section);
        QFETCH(int, columns);
        QFETCH(int, monthColumn);

        // The month form returns plain rows and no query; the true flag instead returns a query
        // that covers the months from January up to the requested one.
        const auto display = nomina().obtenInformeEjecutivo(2024, 6, section, false);
        QVERIFY(!display.query);
        QCOMPARE(display.rows.size(), 1);
        QCOMPARE(display.rows.first().size(), columns);
        QCOMPARE(display.rows.first().at(monthColumn - 1).toInt(), 6);

        const auto report = nomina().obtenInformeEjecutivo(2024, 6, section, true);
        QVERIFY(report.query);
        QVERIFY(report.rows.isEmpty());
        // Six records for June: one for each month from January. The query is left past its last
        // row, so GoTop is needed before FieldGet reads January's month.
        QCOMPARE(report.query->RecCount(), 6);
        QVERIFY(report.query->Eof());
        report.query->GoTop();
        QCOMPARE(report.query->FieldGet(monthColumn).toInt(), 1);
        // The year's last record must equal the month's single row, so both forms agree on June's
        // figures.
        QCOMPARE(report.query->allRows().last(), display.rows.first());

        // The empty layout is one record with the same field names as the full report.
        auto empty = nomina().obtenInformeEjecutivoVacio(section);
        QVERIFY(empty);
        QCOMPARE(empty->RecCount(), 1);
        QCOMPARE(namesOf(*empty), report.query->FieldNames());

        // Nothing at all for a key without companies.
        appData().oLlaveTemporal = QStringLiteral(" 9999");
        QVERIFY(nomina().obtenInformeEjecutivo(2024, 6, section, false).isNothing());
        QVERIFY(nomina().obtenInformeEjecutivo(2024, 6, section, true).isNothing());
        appData().oLlaveTemporal = QStringLiteral("   55");
    }

    // A month's head count is last month's plus its hires less its leavings,
    // and agrees with the employees' own dates.
    void movementsFollowTheHeadCount()
    {
        // Columns used: 2 insured, 3 hires, 4 leavings, 5 head count.
        for (const int year : {2022, 2023}) {
            const auto rows = nomina().obtenInformeEjecutivo(year, 12, "Mopers", true);
            QVERIFY(rows.query);
            const RowSet months = rows.query->allRows();
            QCOMPARE(months.size(), 12);
            int hires = 0;
            int leavings = 0;
            // The loop starts at February because January has no earlier month in the set. For
            // example, 100 in May with 3 hires and 1 leaving gives 102 in June.
            for (int m = 1; m < months.size(); ++m) {
                const Row &row = months.at(m);
                QCOMPARE(row.at(5).toInt() - months.at(m - 1).at(5).toInt(),
                         row.at(3).toInt() - row.at(4).toInt());
                QVERIFY(row.at(2).toInt() <= row.at(5).toInt()); // insured among the employed
                hires += row.at(3).toInt();
                leavings += row.at(4).toInt();
            }
            // Requiring hires and leavings makes sure the equations above were not met only by
            // zeros.
            QVERIFY(hires > 0);
            QVERIFY(leavings > 0);
            // December's head count must equal the employees of companies 1 and 2 hired by the
            // 31st and not left by then.
            const QString december = QStringLiteral("%1-12-31").arg(year);
            QCOMPARE(QVariant(qlonglong(months.last().at(5).toInt())),
                     m_session->storedValue("SELECT count(*) FROM empleados WHERE empresa IN (1, 2) "
                                       "AND fecha_ingreso <= '" +
                                       december + "' AND (fecha_baja IS NULL OR fecha_baja > '" +
                                       december + "')"));
        }
    }

    // The month's payments are the sums of its receipts, and the net is the
    // earnings less the deductions.
    void paymentsAreTheReceipts_data()
    {
        // December and May are included because their receipts carry extra payments, which the
        // sums must still match.
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::newRow("current") << 2024 << 6;
        QTest::newRow("December, with the year-end bonus") << 2023 << 12;
        QTest::newRow("May, with profit sharing") << 2023 << 5;
    }

    void paymentsAreTheReceipts()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        // With no year flag the section returns its single month row. Columns used: 2 earnings, 3
        // deductions, 4 provisions, 5 net and 6 the receipt count.
        const RowSet rows = nomina().obtenInformeEjecutivo(year, month, "PagosyDescuentos").rows;
        QCOMPARE(rows.size(), 1);
        const Row &row = rows.first();
        const QString where = QStringLiteral(" FROM recibos WHERE empresa IN (1, 2) AND "
                                             "ayo_operacion = %1 AND mes_operacion = %2")
                                  .arg(year)
                                  .arg(month);
        // Comparing through cents() against the stored integer-cent sums checks the money without
        // floating-point rounding.
        QCOMPARE(cents(row.at(2)),
                 m_session->storedValue("SELECT sum(percepciones_cent)" + where).toLongLong());
        QCOMPARE(cents(row.at(3)),
                 m_session->storedValue("SELECT sum(deducciones_cent)" + where).toLongLong());
        QCOMPARE(cents(row.at(4)),
                 m_session->storedValue("SELECT sum(provisiones_cent)" + where).toLongLong());
        QCOMPARE(cents(row.at(5)), cents(row.at(2)) - cents(row.at(3)));
        QCOMPARE(QVariant(qlonglong(row.at(6).toInt())),
                 m_session->storedValue("SELECT count(*)" + where));
    }

    void workers()
    {
        // Columns 2, 3 and 4 count active employees not on the payroll, not contributing to IMSS
        // and with an INFONAVIT credit. Active means hired by June 30 and not left by then.
        const Row row = nomina().obtenInformeEjecutivo(2024, 6, "Trabajadores").rows.value(0);
        const QString active = QStringLiteral(
            " FROM empleados WHERE empresa IN (1, 2) AND fecha_ingreso <= '2024-06-30' AND "
            "(fecha_baja IS NULL OR fecha_baja > '2024-06-30')");
        QCOMPARE(QVariant(qlonglong(row.at(2).toInt())),
                 m_session->storedValue("SELECT count(*)" + active + " AND en_nomina = 0"));
        QCOMPARE(QVariant(qlonglong(row.at(3).toInt())),
                 m_session->storedValue("SELECT count(*)" + active + " AND cotiza_imss = 0"));
        QCOMPARE(
            QVariant(qlonglong(row.at(4).toInt())),
            m_session->storedValue("SELECT count(*)" + active + " AND credito_infonavit IS NOT NULL"));
        // These lower bounds keep the comparisons above from passing on zeros alone.
        QVERIFY(row.at(2).toInt() > 0);
        QVERIFY(row.at(3).toInt() > 0);
        QVERIFY(row.at(4).toInt() > 20);
    }

    void incidentsAndOvertime()
    {
        // Columns used: 4 illness, 5 absences, 7 overtime, 8 double hours and 9 triple hours.
        auto year = nomina().obtenInformeEjecutivo(2023, 12, "Variables", true);
        QVERIFY(year.query);
        int illness = 0;
        int absences = 0;
        double triple = 0;
        for (const Row &row : year.query->allRows()) {
            // Overtime is the double and the triple hours.
            QCOMPARE(qRound(row.at(7).toDouble() * 100),
                     qRound((row.at(8).toDouble() + row.at(9).toDouble()) * 100));
            illness += row.at(4).toInt();
            absences += row.at(5).toInt();
            triple += row.at(9).toDouble();
        }
        QVERIFY(illness > 0);
        QVERIFY(absences > 0);
        QVERIFY(triple > 0);
        // The year's absences must equal the summed days of incidents under concept 108 for the
        // two companies.
        QCOMPARE(QVariant(qlonglong(absences)),
                 m_session->storedValue("SELECT sum(dias) FROM incidencias WHERE empresa IN (1, 2) AND "
                                   "ayo_operacion = 2023 AND concepto = 108"));
    }

    // Equipment lent is equipment returned and not returned, in number and in money.
    void humanResourcesAndTraining()
    {
        // Columns 4, 6 and 8 count equipment lent, returned and not returned; 5, 7 and 9 are their
        // amounts; 1 and 2 are applicants and interviews; 10 is the year.
        auto rh = nomina().obtenInformeEjecutivo(2023, 12, "RH", true);
        QVERIFY(rh.query);
        int lent = 0;
        for (const Row &row : rh.query->allRows()) {
            QCOMPARE(row.at(4).toInt(), row.at(6).toInt() + row.at(8).toInt());
            QCOMPARE(cents(row.at(5)), cents(row.at(7)) + cents(row.at(9)));
            QVERIFY(row.at(2).toInt() <= row.at(1).toInt()); // interviews of applicants
            QCOMPARE(row.at(10).toInt(), 2023);
            lent += row.at(4).toInt();
        }
        QVERIFY(lent > 0);
        // The training row holds the year in column 0, enrolled in 6 and attended in 7.
        const Row capa = nomina().obtenInformeEjecutivo(2023, 12, "Capa").rows.value(0);
        QCOMPARE(capa.value(0).toInt(), 2023);
        QVERIFY(capa.value(7).toInt() <= capa.value(6).toInt()); // attended of enrolled
        QVERIFY(capa.value(4).toInt() > 0);
    }

    // The integration check names each chosen company, its class and its errors.
    void integration()
    {
        // One row per chosen company, in company order. Column 2 is the company number, 3 its
        // class and 5 its name.
        const RowSet rows = nomina().obtenInformeEjecutivo(2024, 6, "Integracion").rows;
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).at(2).toInt(), 1);
        QCOMPARE(rows.at(0).at(3).toString(), QStringLiteral("II"));
        QCOMPARE(rows.at(1).at(3).toString(), QStringLiteral("IV"));
        QVERIFY(rows.at(0).at(5).toString().startsWith(QStringLiteral("Comercializadora")));
        int errors = 0;
        for (const int year : {2022, 2023}) {
            auto all = nomina().obtenInformeEjecutivo(year, 12, "Integracion", true);
            QVERIFY(all.query);
            // Twelve months for each of the two companies give 24 records per year.
            QCOMPARE(all.query->RecCount(), 24);
            for (const Row &row : all.query->allRows()) {
                // Column 4, the error count, never exceeds column 6, and errors are summed over
                // both years so that at least one is found.
                QVERIFY(row.at(4).toInt() <= row.at(6).toInt());
                errors += row.at(4).toInt();
            }
        }
        QVERIFY(errors > 0);
    }

    void accesses()
    {
        // Columns: 0 year, 1 company, 2 system name, 3 access count, 4 month.
        const RowSet rows = nomina().obtenInformeEjecutivoAccesos(2024, 6, false).rows;
        QCOMPARE(rows.size(), 8); // four systems in each of the two companies
        for (const Row &row : rows) {
            QCOMPARE(row.size(), 6);
            QCOMPARE(row.at(0).toInt(), 2024);
            QVERIFY(row.at(1).toInt() == 1 || row.at(1).toInt() == 2);
            QVERIFY(QStringList({"Capacitación", "Nómina", "Recursos Humanos", "Usuarios"})
                        .contains(row.at(2).toString()));
            QVERIFY(row.at(3).toInt() > 0);
            QCOMPARE(row.at(4).toInt(), 6);
        }
        auto year = nomina().obtenInformeEjecutivoAccesos(2024, 6, true);
        QVERIFY(year.query);
        // Eight company and system pairs over the six months from January to June give 48 records.
        QCOMPARE(year.query->RecCount(), 48);
        auto empty = nomina().obtenInformeEjecutivoAccesosVacio();
        QVERIFY(empty);
        QCOMPARE(empty->FieldNames(), year.query->FieldNames());
    }

    // The code and the name of a system give the same list, most accesses first.
    void topTen_data()
    {
        // Each system is given both as its two-letter code and as its name. The training system's
        // name is "CAPA".
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("payroll") << "NO"
                                 << "Nomina";
        QTest::newRow("users") << "US"
                               << "Usuarios";
        QTest::newRow("training") << "CA"
                                  << "CAPA";
        QTest::newRow("human resources") << "RH"
                                         << "RH";
    }

    void topTen()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        // Column 1 is the rank from 1, column 3 the access count, falling or level down the list,
        // and column 5 the system code even when the system is asked for by name.
        const RowSet rows = nomina().obtenInformeEjecutivoTop10(2024, 6, code, false).rows;
        QVERIFY(!rows.isEmpty());
        QVERIFY(rows.size() <= 10);
        for (int i = 0; i < rows.size(); ++i) {
            QCOMPARE(rows.at(i).at(1).toInt(), i + 1);
            QCOMPARE(rows.at(i).at(5).toString(), code);
            if (i > 0)
                QVERIFY(rows.at(i).at(3).toInt() <= rows.at(i - 1).at(3).toInt());
        }
        QCOMPARE(nomina().obtenInformeEjecutivoTop10(2024, 6, name, false).rows, rows);
        auto year = nomina().obtenInformeEjecutivoTop10(2024, 6, name, true);
        QVERIFY(year.query);
        // The year runs through June, so its top entry has at least the access count of June's top
        // entry.
        QVERIFY(year.query->allRows().first().at(3).toInt() >= rows.first().at(3).toInt());
        auto empty = nomina().obtenInformeEjecutivoTop10Vacio(name);
        QVERIFY(empty);
        QCOMPARE(empty->FieldNames(), year.query->FieldNames());
    }
};

// No widgets are used, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestNominaEjecutivo)
#include "tst_nomina_ejecutivo.moc"
