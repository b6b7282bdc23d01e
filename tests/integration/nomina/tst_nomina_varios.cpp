// The mail settings, the report header, the company RFCs and the SAT listing
// on the demo database.

#include "support/TestSession.h"

#include "gateway/TSQLQuery.h"

#include <QSet>
#include <QTest>

// Every slot shares one session with companies 1 and 2 chosen. Qt runs the slots in declaration
// order, so noMailSettings empties the mail row that the last mailSettings row left behind.
class TestNominaVarios : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestSession> m_session;
    // Collects the messages raised while a test runs; cleanup requires it to stay empty.
    ScopedMessageRecorder m_messages;

    mdlNomina &nomina() { return m_session->nomina(); }

private slots:
    void initTestCase()
    {
        m_session = std::make_unique<TestSession>();
        QVERIFY(m_session->connected());
        // Companies 1 and 2 are chosen under key 3030, and every SQL check below restricts itself
        // to empresa IN (1, 2) to match.
        QVERIFY(m_session->choose(3030, {1, 2}));
    }

    // Qt calls cleanup after each test function and after each data row, so a message raised by
    // any gateway call fails the row that caused it.
    void cleanup() { QCOMPARE(m_messages.entries(), QList<MessageRecorder::Entry>()); }

    void cleanupTestCase() { m_session.reset(); }

    // What is stored comes back as it was typed: blanks, quotes, an empty port.
    void mailSettings_data()
    {
        QTest::addColumn<QStringList>("values");
        QTest::newRow("the demo's own") << QStringList{"smtp.valledelbajio.com.mx",
                                                       "nomina@valledelbajio.com.mx",
                                                       "587",
                                                       "No",
                                                       "nomina@valledelbajio.com.mx",
                                                       "Demo-2024",
                                                       "Si",
                                                       "AUTH LOGIN",
                                                       "Lic. Patricia Mendoza Ríos",
                                                       "Jefa de Nóminas",
                                                       "No",
                                                       "Si",
                                                       "rh@valledelbajio.com.mx"};
        QTest::newRow("an empty port, blanks and quotes kept") << QStringList{
            " smtp.x.mx ", "o'brien@x.mx", "",   "Si", "o'brien", "pa'ss wo rd ", "Si", "PLAIN",
            "Ana O'Brien", "Nóminas",      "Si", "No", ""};
    }

    void mailSettings()
    {
        QFETCH(QStringList, values);
        // The demo's own row writes nothing and only proves the seeded values. The second row
        // first overwrites them and then reads them back, so the comparison covers outer blanks,
        // apostrophes and an empty port kept as an empty string.
        if (QTest::currentDataTag() != QLatin1String("the demo's own"))
            QVERIFY(nomina().updateConfiguraEmail(
                values[0], values[1], values[2], values[3], values[4], values[5], values[6],
                values[7], values[8], values[9], values[10], values[11], values[12]));
        const RowSet rows = nomina().obtenConfiguraEmail();
        // Exactly one settings row is expected, and its thirteen columns come back in the same
        // order as the update's arguments.
        QCOMPARE(rows.size(), 1);
        QStringList stored;
        for (const QVariant &value : rows.first())
            stored.append(value.toString());
        QCOMPARE(stored, values);
    }

    void noMailSettings()
    {
        // Once the table is emptied the read returns no rows, so the update must create the single
        // row rather than only change an existing one.
        QVERIFY(m_session->source().Execute(QStringLiteral("delete from configura_mail")));
        QVERIFY(nomina().obtenConfiguraEmail().isEmpty());
        QVERIFY(nomina().updateConfiguraEmail("h", "m", "25", "No", "", "", "No", "", "", "", "No",
                                              "No", ""));
        QCOMPARE(nomina().obtenConfiguraEmail().size(), 1);
    }

    // The stored header of several companies, saved trimmed.
    void reportHeader()
    {
        // The name keeps its apostrophe after trimming, so quoting in the saved text is checked
        // alongside the trimming.
        nomina().Guarda_QuelvaroEncabezados(1, "  Grupo Valle O'Neil  ", " GVO050314K2 ",
                                            " G2112345105");
        QCOMPARE(nomina().Obten_QuelvaroEncabezados(1),
                 (RowSet{{QStringLiteral("Grupo Valle O'Neil"), QStringLiteral("GVO050314K2"),
                          QStringLiteral("G2112345105")}}));
    }

    void companyRfcs()
    {
        auto query = nomina().QuelvaroObtenRFC();
        QVERIFY(query);
        // Two RFC rows for the two chosen companies: the first must equal company 1's stored RFC,
        // and the second is only checked to have 12 characters.
        QCOMPARE(query->RecCount(), 2);
        const RowSet rows = query->allRows();
        QCOMPARE(
            rows.at(0).at(0).toString(),
            m_session->storedValue("SELECT rfc_empresa FROM empresas WHERE empresa = 1").toString());
        QCOMPARE(rows.at(1).at(0).toString().size(), 12);
    }

    // Every active employee, or those of one company; the income mark at 400,000 a year.
    void satListing()
    {
        // First argument 2 with an empty RFC lists every chosen company. The expected count keeps
        // employees with no leaving date, or leaving after the last day of their company's
        // operating month. For example, operating month 2024-02 gives 2024-02-29, so a leaving
        // date of 2024-03-01 counts and 2024-02-29 does not.
        const RowSet all = nomina().QuelvaroObtenListadoSAT2(2, "");
        QCOMPARE(QVariant(qlonglong(all.size())),
                 m_session->storedValue("SELECT count(*) FROM empleados AS e JOIN empresas AS c USING "
                                   "(empresa) WHERE e.empresa IN (1, 2) AND (e.fecha_baja IS NULL "
                                   "OR e.fecha_baja > date(printf('%04d-%02d-01', "
                                   "c.ayo_operacion, c.mes_operacion), '+1 month', '-1 day'))"));
        int marked = 0;
        for (const Row &row : all) {
            QCOMPARE(row.size(), 13);
            QCOMPARE(row.at(3).toString().size(), 18);
            QVERIFY(
                QDate::fromString(row.at(4).toString(), QStringLiteral("dd/MM/yyyy")).isValid());
            // Column 5 times 365 is compared in centavos against 400,000.00. A value of 1095.89
            // gives 109589 × 365 = 39,999,985, so no mark. A value of 1095.90 gives 40,000,350,
            // which earns the mark X.
            const bool above = qRound64(row.at(5).toDouble() * 100) * 365 >= 40000000;
            QCOMPARE(row.at(10).toString(), above ? QStringLiteral("X") : QString());
            marked += above;
            QCOMPARE(row.at(11).toString(), QStringLiteral("S"));
            QCOMPARE(row.at(12).toString().size(), 13);
        }
        // Both outcomes must occur, so the mark is exercised on each side of the threshold.
        QVERIFY(marked > 0);
        QVERIFY(marked < all.size());

        const QString rfc =
            m_session->storedValue("SELECT rfc_empresa FROM empresas WHERE empresa = 2").toString();
        // The query form with company 2's RFC keeps only that company: column 0 is the company and
        // column 6 its RFC. The smaller count shows that company 1's rows were dropped.
        auto one = nomina().QuelvaroObtenListadoSAT(2, rfc);
        QVERIFY(one);
        for (const Row &row : one->allRows()) {
            QCOMPARE(row.at(0).toInt(), 2);
            QCOMPARE(row.at(6).toString(), rfc);
        }
        QVERIFY(one->RecCount() < all.size());

        // The hires of the month: those hired or re-entered in each company's operating
        // month and still employed at its end.
        const RowSet hires = nomina().QuelvaroObtenListadoSAT2(1, "");
        // First argument 1 lists the month's hires. They are counted where the year-month of
        // fecha_ingreso equals the company's operating year and month and there is no leaving
        // date.
        QCOMPARE(QVariant(qlonglong(hires.size())),
                 m_session->storedValue(
                     "SELECT count(*) FROM empleados AS e JOIN empresas AS c USING (empresa) "
                     "WHERE e.empresa IN (1, 2) AND strftime('%Y-%m', e.fecha_ingreso) = "
                     "printf('%04d-%02d', c.ayo_operacion, c.mes_operacion) AND "
                     "e.fecha_baja IS NULL"));
        QSet<int> companies;
        for (const Row &row : hires) {
            const int company = row.at(0).toInt();
            companies.insert(company);
            const QVariant month = m_session->storedValue(
                QStringLiteral("SELECT mes_operacion FROM empresas WHERE empresa = %1")
                    .arg(company));
            const QDate hired =
                QDate::fromString(row.at(4).toString(), QStringLiteral("dd/MM/yyyy"));
            // The year is fixed at 2024 for the demo companies; the month must be the operating
            // month of the row's own company.
            QCOMPARE(hired.year(), 2024);
            QCOMPARE(hired.month(), month.toInt());
        }
        // Both chosen companies must supply hires, so neither company's month goes untested.
        QCOMPARE(companies, (QSet<int>{1, 2}));
        // The same hires, narrowed by company 2's RFC, keep only that company's rows.
        auto secondHires = nomina().QuelvaroObtenListadoSAT(1, rfc);
        QVERIFY(secondHires);
        QVERIFY(secondHires->RecCount() > 0);
        for (const Row &row : secondHires->allRows())
            QCOMPARE(row.at(0).toInt(), 2);
    }
};

QTEST_GUILESS_MAIN(TestNominaVarios)
#include "tst_nomina_varios.moc"
