// The self-service administration and the issued receipts on the demo
// database: the site's options, its employees and their selection flags, the
// passwords given (scrambled, never in clear), the access log, the lists and
// report of receipts issued as CFDI, and the concept detail.

#include "support/TestSession.h"

#include "gateway/TSQLQuery.h"

#include <QTest>

#include <tuple>

namespace {

// The database keeps passwords as the program scrambles them.
QString scrambled(const QString &text)
{
    // Shifts each character code by 10 minus (position + 1) mod 3, wrapped at 256. Positions 0, 1
    // and 2 add 9, 8 and 10, so 'n' (110) at position 0 becomes 'w' (119).
    QString out = text;
    for (int i = 0; i < out.size(); ++i)
        out[i] = QChar((out.at(i).unicode() + 10 - (i + 1) % 3) % 256);
    return out;
}

// Takes the first column of each row, trimmed, so padded values from the gateways and from SQLite
// compare equal; an empty row set gives an empty list.
QStringList firstColumn(const RowSet &rows)
{
    QStringList out;
    for (const Row &row : rows)
        out.append(row.value(0).toString().trimmed());
    return out;
}

} // namespace

// Most slots re-choose companies under a key of their own (702 to 706), so their expectations rest
// on their own selection. The choice of the last slot that chose stays in force for those that do
// not.
class TestRhData : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestSession> m_session;
    // Collects the messages raised while a test runs; cleanup requires it to stay empty.
    ScopedMessageRecorder m_messages;

    mdlData &data() { return m_session->data(); }
    // Read-only access to the session for the checks made straight on the demo tables.
    const TestSession &db() const { return *m_session; }

private slots:
    void initTestCase()
    {
        m_session = std::make_unique<TestSession>();
        QVERIFY(m_session->connected());
        // Three companies are chosen under key 701 for the slots that run before any other choice.
        QVERIFY(m_session->choose(701, {1, 2, 3}));
    }

    void cleanup() { QCOMPARE(m_messages.entries(), QList<MessageRecorder::Entry>()); }

    void cleanupTestCase() { m_session.reset(); }

    void siteOptions_data()
    {
        QTest::addColumn<QString>("todas");
        QTest::addColumn<QString>("autoriza");
        QTest::newRow("every company, another module") << "S"
                                                       << "O";
        // Blanks around both flags must be trimmed away when stored.
        QTest::newRow("the active company, the payroll system, with blanks") << " N "
                                                                             << "A ";
    }

    void siteOptions()
    {
        QFETCH(QString, todas);
        QFETCH(QString, autoriza);
        // The options are a single row of two flags, so reading after saving proves each save
        // replaces what the previous data row stored.
        data().ModificaAdminDrelmoOtrasOpciones(todas, autoriza);
        QCOMPARE(data().ObtenAdminDrelmoOtrasOpciones(),
                 (RowSet{{todas.trimmed(), autoriza.trimmed()}}));
    }

    void siteEmployees_data()
    {
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("condition");
        // Filters 1, 2 and 3 correspond to active, inactive and all employees; each row's SQL
        // condition is the expectation for its filter.
        QTest::newRow("employed") << 1 << "activo = 1";
        QTest::newRow("left") << 2 << "activo = 0";
        QTest::newRow("all") << 3 << "1 = 1";
    }

    void siteEmployees()
    {
        QFETCH(int, filter);
        QFETCH(QString, condition);
        QVERIFY(m_session->choose(702, {2, 3}));
        const RowSet rows = data().ObtenAdminDrelmoEmpleadosActivos(filter);
        // The expected rows come straight from the tables for companies 2 and 3 only, ordered by
        // company and code, the order the gateway's rows must follow.
        const RowSet expected = db().stored(
            QStringLiteral("select e.empresa, e.codigo, e.nombre, d.seleccionado from empleados "
                           "as e join drelmo_empleados as d using (empresa, codigo) where "
                           "e.empresa in (2, 3) and %1 order by e.empresa, e.codigo")
                .arg(condition));
        QCOMPARE(rows.size(), expected.size());
        QVERIFY(!rows.isEmpty());
        for (int i = 0; i < rows.size(); ++i) {
            const Row &r = rows.at(i);
            QVERIFY(r.size() >= 5);
            QCOMPARE(r.at(0).toInt(), expected.at(i).at(0).toInt());
            QCOMPARE(r.at(1).toInt(), expected.at(i).at(1).toInt());
            QCOMPARE(r.at(2).toString(), expected.at(i).at(2).toString());
            // Column 3 is always an empty string, and column 4 carries the seleccionado flag,
            // which may only be S or N.
            QCOMPARE(r.at(3).toString(), QString());
            QCOMPARE(r.at(4).toString(), expected.at(i).at(3).toString());
            QVERIFY(r.at(4).toString() == QLatin1String("S") ||
                    r.at(4).toString() == QLatin1String("N"));
        }
        // Only the employed are waiting for a password.
        if (filter == 2) {
            for (const Row &r : rows)
                QCOMPARE(r.at(4).toString(), QStringLiteral("N"));
        }
    }

    // Giving a password: the RFC, or the scrambled password the program sends,
    // stored scrambled; the selection flags come back cleared.
    void passwords_data()
    {
        QTest::addColumn<QString>("password"); // as the program sends it
        QTest::addColumn<bool>("rfc");
        // The text Null asks for the RFC as password. The stored value must then be the trimmed
        // RFC, scrambled as above.
        QTest::newRow("the RFC as password") << "Null" << true;
        QTest::newRow("a scrambled password") << scrambled(QStringLiteral("nuevo2024")) << false;
    }

    void passwords()
    {
        QFETCH(QString, password);
        QFETCH(bool, rfc);
        // Only company 1 is chosen, so the update must touch company 1 alone.
        QVERIFY(m_session->choose(703, {1}));
        QStringList codes;
        for (const Row &r : data().ObtenAdminDrelmoEmpleadosActivos(1)) {
            // Takes the first three employees flagged S, giving a list such as 12,15,30 for the
            // update.
            if (r.at(4).toString() == QLatin1String("S") && codes.size() < 3)
                codes.append(QString::number(r.at(1).toInt()));
        }
        QCOMPARE(codes.size(), 3);
        // Rows of other companies with the same codes are read before the update, to be compared
        // after it.
        const QString elsewhere = QStringLiteral("select empresa, codigo, password, "
                                                 "fecha_password, seleccionado from "
                                                 "drelmo_empleados where empresa <> 1 and codigo "
                                                 "in (%1) order by empresa, codigo")
                                      .arg(codes.join(QLatin1Char(',')));
        const RowSet before = db().stored(elsewhere);
        QVERIFY(!before.isEmpty());
        data().ModificaAdminDrelmoPassword(codes.join(QLatin1Char(',')), password);
        // Every updated employee's flag must be reset to N.
        for (const Row &r : data().ObtenAdminDrelmoEmpleadosActivos(1)) {
            if (codes.contains(QString::number(r.at(1).toInt())))
                QCOMPARE(r.at(4).toString(), QStringLiteral("N"));
        }
        for (const QString &code : codes) {
            const Row stored =
                db().stored(QStringLiteral("select d.password, trim(e.rfc) from drelmo_empleados "
                                         "as d join empleados as e using (empresa, codigo) where "
                                         "d.empresa = 1 and d.codigo = %1")
                              .arg(code))
                    .value(0);
            QCOMPARE(stored.at(0).toString(), rfc ? scrambled(stored.at(1).toString()) : password);
            // The stored password must never equal the RFC in clear.
            QVERIFY(stored.at(0).toString() != stored.at(1).toString());
        }
        // The employees of companies not chosen that have those codes keep theirs.
        QCOMPARE(db().stored(elsewhere), before);
    }

    void accessLog()
    {
        // Dates go as yyyyMMdd text. February 2024 has 29 days, and the row count must equal every
        // access logged between those two dates.
        const mdlData::Query log = data().ObtenAdminDrelmoEmpleadosAccesos("20240201", "20240229");
        QVERIFY(log);
        QCOMPARE(log->RecCount(),
                 db().storedValue(QStringLiteral("select count(*) from drelmo_accesos where "
                                            "date(fecha) between '2024-02-01' and '2024-02-29'"))
                     .toInt());
        // Column 4 holds the access date, and each one must fall in February.
        for (const Row &row : log->allRows())
            QCOMPARE(row.at(4).toDate().month(), 2);
        // A range with no accesses yields a null query rather than an empty one.
        QVERIFY(!data().ObtenAdminDrelmoEmpleadosAccesos("20100101", "20100131"));
    }

    // The lists of the CFDI movements window cascade: types, years, periods, payrolls.
    void issuedLists()
    {
        // Companies 1 and 3 are chosen; the expected lists filter on the same two.
        QVERIFY(m_session->choose(704, {1, 3}));
        QCOMPARE(firstColumn(data().ObtieneQuelvaroRecibosImpresosTiposNom()),
                 firstColumn(db().stored(QStringLiteral(
                     "select distinct tipo_nomina from recibos_cfdi where empresa in (1, 3) "
                     "order by 1"))));
        // Payroll type 4 has receipts in three years, listed newest first.
        QCOMPARE(firstColumn(data().ObtieneQuelvaroRecibosImpresosEjercicios(4)),
                 (QStringList{"2024", "2023", "2022"}));
        const QStringList periods =
            firstColumn(data().ObtieneQuelvaroRecibosImpresosPeriodos(4, 2023));
        // Type 4 in 2023 holds 24 periods, listed from 1 to 24.
        QCOMPARE(periods.size(), 24);
        QCOMPARE(periods.first(), QStringLiteral("1"));
        QCOMPARE(periods.last(), QStringLiteral("24"));
        // Company 1 pays its vacations apart; the ordinary payroll comes first.
        const QStringList payrolls =
            firstColumn(data().ObtieneQuelvaroRecibosImpresosNominas(4, 2023, 24));
        QCOMPARE(payrolls.first(), QStringLiteral("ORD"));
        // ORD comes first, then the other payrolls of that period in name order, without ORD
        // repeated.
        QCOMPARE(payrolls,
                 QStringList{"ORD"} +
                     firstColumn(db().stored(QStringLiteral(
                         "select distinct nomina from recibos_cfdi where empresa in (1, 3) and "
                         "tipo_nomina = 4 and ayo_operacion = 2023 and periodo = 24 and nomina "
                         "<> 'ORD' order by 1"))));
        // A year with no receipts gives an empty row set rather than a null query.
        QCOMPARE(data().ObtieneQuelvaroRecibosImpresosPeriodos(4, 2019), RowSet());
    }

    // Each report kind with its flag picks the receipts that carry the mark, or
    // those that do not; the two halves make up every receipt.
    void issuedReport_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("column");
        QTest::newRow("printed") << 2 << "impreso";
        QTest::newRow("downloaded") << 4 << "descargado";
        QTest::newRow("sent") << 6 << "enviado";
    }

    void issuedReport()
    {
        QFETCH(int, kind);
        QFETCH(QString, column);
        QVERIFY(m_session->choose(705, {1, 2, 3}));
        // Group 1, kind 1 and flag S must return every receipt of type 1, period 10 of 2023,
        // payroll ORD, whatever its marks. This gives the total that the two halves are checked
        // against.
        const mdlData::Query all =
            data().ObtieneQuelvaroRecibosImpresos(1, 2023, 10, "ORD", 1, 1, "S");
        QVERIFY(all);
        QCOMPARE(all->RecCount(),
                 db().storedValue(QStringLiteral("select count(*) from recibos_cfdi where tipo_nomina "
                                            "= 1 and ayo_operacion = 2023 and periodo = 10 and "
                                            "nomina = 'ORD'"))
                     .toInt());
        const mdlData::Query with =
            data().ObtieneQuelvaroRecibosImpresos(1, 2023, 10, "ORD", 2, kind, "S");
        // Each pair uses kind with S and kind + 1 with N; for example, printed is 2 with S and 3
        // with N. The padded payroll name checks that it is trimmed.
        const mdlData::Query without =
            data().ObtieneQuelvaroRecibosImpresos(1, 2023, 10, " ORD ", 3, kind + 1, "N");
        QVERIFY(with);
        QVERIFY(without);
        // The two halves must add up to exactly the full count.
        QCOMPARE(with->RecCount() + without->RecCount(), all->RecCount());
        const int at = with->FieldNames().indexOf(column);
        QVERIFY(at >= 0);
        // A downloaded receipt may carry its mark in xml_descargado instead of descargado.
        for (const Row &row : with->allRows())
            QVERIFY(row.at(at).toString() == QLatin1String("Si") ||
                    (kind == 4 && row.at(with->FieldNames().indexOf(
                                      QStringLiteral("xml_descargado"))) == QStringLiteral("Si")));
        for (const Row &row : without->allRows())
            QCOMPARE(row.at(at).toString(), QStringLiteral("No"));
        // By group, then company and code: by position (2) and by supervisor (3).
        const auto sorted = [](const RowSet &rows) {
            for (int i = 1; i < rows.size(); ++i) {
                const Row &a = rows.at(i - 1);
                const Row &b = rows.at(i);
                if (std::tuple(a.at(0).toString(), a.at(1).toInt(), a.at(3).toInt()) >
                    std::tuple(b.at(0).toString(), b.at(1).toInt(), b.at(3).toInt()))
                    return false;
            }
            return true;
        };
        QVERIFY(sorted(with->allRows()));
        QVERIFY(sorted(without->allRows()));
        for (const Row &row : with->allRows())
            QCOMPARE(row.at(0), row.at(6)); // the group is the position
        for (const Row &row : without->allRows())
            QCOMPARE(row.at(0), row.at(7)); // the group is the supervisor
        // Period 99 has no receipts, so the query is null.
        QVERIFY(!data().ObtieneQuelvaroRecibosImpresos(1, 2023, 99, "ORD", 1, 1, "S"));
    }

    // The concept detail sums the lines of the chosen payrolls, with the
    // header's company name in every row.
    void conceptDetail_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("period");
        QTest::addColumn<QStringList>("payrolls");
        QTest::addColumn<QString>("month");
        QTest::addColumn<int>("report");
        QTest::addColumn<QString>("where");
        // One period of type 4, report 2, whose rows carry a group in column 1.
        QTest::newRow("one period, by department")
            << 4 << 5 << QStringList{"ORD"}
            << "" << 2 << "l.tipo_nomina = 4 and l.periodo = 5 and l.nomina in ('ORD')";
        // Period 0 with month 3 selects by operating month across two payrolls.
        QTest::newRow("a month of two payroll kinds")
            << 1 << 0 << QStringList{"ORD", "FIN"}
            << "3" << 1
            << "l.tipo_nomina = 1 and r.mes_operacion = 3 and l.nomina in ('ORD','FIN')";
        // Type 0 with period 0 and no month takes the AGI lines of every type in 2023.
        QTest::newRow("the year-end bonus of every type") << 0 << 0 << QStringList{"AGI"}
                                                          << "" << 1 << "l.nomina in ('AGI')";
    }

    void conceptDetail()
    {
        QFETCH(int, type);
        QFETCH(int, period);
        QFETCH(QStringList, payrolls);
        QFETCH(QString, month);
        QFETCH(int, report);
        QFETCH(QString, where);
        QVERIFY(m_session->choose(706, {1, 2, 3}));
        // The header name is set with padding, and every row must carry it trimmed.
        appData().oEncabezadoNombre = QStringLiteral("  Grupo Demostración  ");
        const mdlData::Query detail =
            data().quelvaroDetalladoConceptos(type, 2023, period, payrolls, month, report);
        QVERIFY(detail);
        qint64 total = 0;
        for (const Row &row : detail->allRows()) {
            QCOMPARE(row.at(0).toString(), QStringLiteral("Grupo Demostración"));
            // Report 1 leaves column 1 empty, while report 2 fills it.
            QCOMPARE(row.at(1).toString().isEmpty(), report == 1);
            QVERIFY(QStringLiteral("PDO").contains(row.at(2).toString()));
            // Column 9 is summed in centavos so binary rounding cannot upset the total. That total
            // must equal the centavo sum over the 2023 lines whose concept type is not I, under
            // the data row's filter.
            total += cents(row.at(9));
        }
        QCOMPARE(total, db().storedValue(QStringLiteral(
                                        "select sum(l.importe_cent) from nomina_lineas as l join "
                                        "recibos as r on r.empresa = l.empresa and r.tipo_nomina = "
                                        "l.tipo_nomina and r.ayo_operacion = l.ayo_operacion and "
                                        "r.periodo = l.periodo and r.nomina = l.nomina and "
                                        "r.codigo = l.codigo join conceptos as c using (concepto) "
                                        "where l.ayo_operacion = 2023 and c.tipo <> 'I' and %1")
                                        .arg(where))
                            .toLongLong());
        QCOMPARE(detail->FieldName(10), QStringLiteral("importe"));
    }
};

QTEST_GUILESS_MAIN(TestRhData)
#include "tst_rh_data.moc"
