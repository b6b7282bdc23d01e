// The record card on the demo database: the employee list, the 41 columns of
// an employment checked against the payroll tables, several employments in
// two companies, IMSS notices, languages, schooling, courses, and the payment
// history with its split into all, vacation and absence lines.

#include "support/TestSession.h"

#include "gateway/TSQLQuery.h"

#include <QTest>

#include <utility>

namespace {

// Turns an ISO date text from the database into a QDate; text that does not parse gives an invalid
// date.
QDate isoDate(const QVariant &text)
{
    return QDate::fromString(text.toString(), Qt::ISODate);
}

// The concept numbers of payment lines, read from their third column, in the lines' order.
QList<int> conceptsOf(const RowSet &lines)
{
    QList<int> out;
    for (const Row &line : lines)
        out.append(line.at(2).toInt());
    return out;
}

} // namespace

// Integration tests of the record-card calls of mdlRH, each compared with queries on the same
// tables.
class TestRhKardex : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestSession> m_session;
    ScopedMessageRecorder m_messages;

    mdlRH &rh() { return m_session->rh(); }
    // Read-only access to the session for the comparison queries.
    const TestSession &db() const { return *m_session; }

    // The social security number of the first employee the condition finds.
    QString nss(const QString &condition) const
    {
        // The condition is written against the alias e; ordering by company and code makes the
        // same data always give the same person.
        return db()
            .storedValue(QStringLiteral("select afiliacion from empleados as e where %1 order by "
                                   "empresa, codigo limit 1")
                        .arg(condition))
            .toString();
    }

private slots:
    void initTestCase()
    {
        m_session = std::make_unique<TestSession>();
        QVERIFY(m_session->connected());
        // Later tests choose their own companies again, since several of them narrow the choice.
        QVERIFY(m_session->choose(601, {1, 2, 3}));
    }

    void cleanup() { QCOMPARE(m_messages.entries(), QList<MessageRecorder::Entry>()); }

    void cleanupTestCase() { m_session.reset(); }

    void employeeList_data()
    {
        QTest::addColumn<QList<int>>("companies");
        QTest::newRow("every company") << QList<int>{1, 2, 3};
        QTest::newRow("company 2") << QList<int>{2};
    }

    // The list must hold one row per employee plus one per earlier employment of the chosen
    // companies.
    void employeeList()
    {
        QFETCH(QList<int>, companies);
        QVERIFY(m_session->choose(602, {}));
        QStringList in;
        for (const int c : companies) {
            QVERIFY(m_session->source().Execute(
                QStringLiteral("exec QuelvaroInsertaEmpresasSeleccionadas 602, %1").arg(c)));
            in.append(QString::number(c));
        }
        const RowSet list = rh().obtenTrabajadoresKardex("Pantalla").rows;
        const QString where = QStringLiteral(" where empresa in (%1)").arg(in.join(','));
        QCOMPARE(
            list.size(),
            db().storedValue(QStringLiteral("select count(*) from empleados") + where).toInt() +
                db().storedValue(QStringLiteral("select count(*) from rh_empleos_anteriores") + where)
                    .toInt());
        int active = 0;
        for (const Row &row : list) {
            QCOMPARE(row.size(), 7);
            // Column 1 must come back as a real bool, not as a number.
            QCOMPARE(row.at(0).typeId(), QMetaType::Bool);
            active += row.at(0).toBool() ? 1 : 0;
            // Fixed lengths of columns 3, 5 and 6 are part of what the screen receives.
            QCOMPARE(row.at(2).toString().size(), 11);
            QCOMPARE(row.at(4).toString().size(), 18);
            QCOMPARE(row.at(5).toString().size(), 13);
            // Column 7 is the company of the row and must be one of those chosen.
            QVERIFY(companies.contains(row.at(6).toInt()));
            // The list is keyed by the social security number: it finds the person.
            QCOMPARE(row.at(3).toString(),
                     db().storedValue(QStringLiteral("select nombre from empleados where afiliacion "
                                                "= '%1'")
                                     .arg(row.at(2).toString()))
                         .toString());
        }
        // Rows marked active must match the employees with activo = 1 in the chosen companies.
        QCOMPARE(active, db().storedValue(QStringLiteral("select count(*) from empleados") + where +
                                     QStringLiteral(" and activo = 1"))
                             .toInt());
    }

    // Every column of an employment the card shows, against the payroll tables.
    void employmentColumns_data()
    {
        QTest::addColumn<QString>("condition");
        QTest::newRow("an employee with an Infonavit credit")
            << "e.activo = 1 and e.credito_infonavit is not null";
        QTest::newRow("an employee without one") << "e.activo = 1 and e.credito_infonavit is null";
        QTest::newRow("a leaver") << "e.activo = 0";
        QTest::newRow("a director") << "e.empresa = 2 and e.codigo = 1001";
        QTest::newRow("a woman of company 3") << "e.empresa = 3 and e.sexo = 'M'";
    }

    // Reads one employment, with its payroll type, schedule, department and personal record, in 28
    // columns of its own, then checks the card's 45 columns against them.
    void employmentColumns()
    {
        QFETCH(QString, condition);
        QVERIFY(m_session->choose(603, {1, 2, 3}));
        const Row e =
            db().stored(QStringLiteral(
                          "select e.empresa, e.codigo, e.activo, e.fecha_ingreso, "
                          "e.fecha_antiguedad, t.descripcion, e.sindicalizado, e.puesto, "
                          "h.descripcion, d.descripcion, e.afiliacion, e.rfc, "
                          "e.fecha_nacimiento, e.sexo, e.curp, e.tipo_nomina, e.credito_infonavit, "
                          "r.tipo_salario, r.infonavit_otorgamiento, p.domicilio, p.colonia, "
                          "p.poblacion, p.codigo_postal, p.telefono, p.padre, p.madre, "
                          "e.fecha_baja, e.sueldo_diario_cent "
                          "from empleados as e join tipos_nomina as t using (tipo_nomina) "
                          "join horarios as h on h.empresa = e.empresa and h.horario = e.horario "
                          "join departamentos as d on d.empresa = e.empresa and "
                          "d.departamento = e.departamento join rh_empleados as r on r.empresa "
                          "= e.empresa and r.codigo = e.codigo join rh_personas as p on "
                          "p.afiliacion = e.afiliacion where %1 order by e.empresa, e.codigo "
                          "limit 1")
                          .arg(condition))
                .value(0);
        // value(0) gives an empty row when the condition finds nobody, so this check fails rather
        // than the reads below.
        QCOMPARE(e.size(), 28);
        const QString number = e.at(10).toString();
        // Those with an earlier employment are tested apart.
        const RowSet rows = rh().obtenDatosTrabajadorKardex("Pantalla", number).rows;
        QVERIFY(!rows.isEmpty());
        const Row &k = rows.first();
        const auto col = [&k](int n) { return k.at(n - 1); };
        QCOMPARE(k.size(), 45);
        // Column 1 is "Activo" or "Baja" from activo alone.
        QCOMPARE(col(1).toString(),
                 e.at(2).toInt() == 1 ? QStringLiteral("Activo") : QStringLiteral("Baja"));
        QCOMPARE(col(2).toInt(), e.at(0).toInt());
        QCOMPARE(col(3).toInt(), e.at(1).toInt());
        QCOMPARE(col(4), QVariant(isoDate(e.at(3))));
        QCOMPARE(col(5), QVariant(isoDate(e.at(4))));
        QCOMPARE(col(6).toString(), e.at(5).toString());
        QCOMPARE(col(7).toString(), e.at(17).toString());
        QCOMPARE(col(8).toString(), e.at(6).toInt() == 1 ? QStringLiteral("Sindicalizado")
                                                         : QStringLiteral("Confianza"));
        QCOMPARE(col(9).toString(), e.at(7).toString());
        QCOMPARE(col(10).toString(), e.at(8).toString());
        QCOMPARE(col(11).toString(), e.at(9).toString());
        // Columns 12 and 13 split the social security number, column 13 being its final character.
        QCOMPARE(col(12).toString() + col(13).toString(), number);
        QCOMPARE(col(13).toString().size(), 1);
        // Columns 14 to 16 rebuild the RFC, the number in column 15 padded to six digits: 51203
        // becomes "051203".
        QCOMPARE(col(14).toString() +
                     QStringLiteral("%1").arg(col(15).toInt(), 6, 10, QLatin1Char('0')) +
                     col(16).toString(),
                 e.at(11).toString());
        QCOMPARE(col(15).typeId(), QMetaType::Int);
        QCOMPARE(col(17), QVariant(isoDate(e.at(12))));
        QCOMPARE(col(18).toString().isEmpty(), false);
        QCOMPARE(col(19).toString(), e.at(13).toString() == QLatin1String("H")
                                         ? QStringLiteral("Masculino")
                                         : QStringLiteral("Femenino"));
        QCOMPARE(col(20).toString(), e.at(14).toString());
        QCOMPARE(col(21).toString(), e.at(19).toString());
        QCOMPARE(col(22).toString(), e.at(20).toString());
        QCOMPARE(col(23).toString(), e.at(21).toString());
        QCOMPARE(col(24), QVariant(e.at(22).toInt()));
        // The postal code comes back as a five-digit integer.
        QVERIFY(col(24).toInt() >= 10000 && col(24).toInt() <= 99999);
        QCOMPARE(col(25).toString(), e.at(23).toString());
        QCOMPARE(col(26), QVariant(e.at(15).toInt()));
        // Seniority in whole years, to the leaving or to the end of the operating month.
        const QDate until =
            e.at(26).isNull()
                ? isoDate(db().storedValue(QStringLiteral("select date(printf('%04d-%02d-01', "
                                                     "ayo_operacion, mes_operacion), '+1 month', "
                                                     "'-1 day') from empresas where empresa = %1")
                                          .arg(e.at(0).toInt())))
                : isoDate(e.at(26));
        const QDate since = isoDate(e.at(4));
        // Whole years, one less when the day of the year is not yet reached: from 2015-08-20 to
        // 2023-06-30 gives 8 - 1 = 7.
        int years = until.year() - since.year();
        if (std::pair(until.month(), until.day()) < std::pair(since.month(), since.day()))
            --years;
        QCOMPARE(col(27).toInt(), years);
        QCOMPARE(cents(col(28)), e.at(27).toLongLong());
        // Column 32 holds the leaving date and column 33 has text only for a leaver.
        QCOMPARE(col(32), e.at(26).isNull() ? QVariant() : QVariant(isoDate(e.at(26))));
        QCOMPARE(col(33).toString().isEmpty(), e.at(26).isNull());
        // Without a credit number the credit columns are null; with one, the type must read
        // "Porcentaje" with a value of 20.
        if (e.at(16).isNull()) {
            QCOMPARE(col(34), QVariant());
            QCOMPARE(col(35), QVariant());
            QCOMPARE(col(37), QVariant());
            QCOMPARE(col(38), QVariant());
        } else {
            QCOMPARE(col(34).toString(), e.at(16).toString());
            QCOMPARE(col(35).toString(), QStringLiteral("Porcentaje"));
            QCOMPARE(col(36).toDouble(), 20.0);
            QCOMPARE(col(37), QVariant(isoDate(e.at(18))));
            QCOMPARE(col(38).typeId(), QMetaType::QDate);
            QVERIFY(col(37).toDate() <= col(38).toDate());
            QVERIFY(col(39).toDouble() > 0);
        }
        QCOMPARE(col(40).toString(), e.at(24).toString());
        QCOMPARE(col(41).toString(), e.at(25).toString());
        QCOMPARE(col(43).toString(), number);

        // The report query holds the same row as the screen's first, with typed fields: the "D"
        // type marks date fields.
        const mdlRH::Query report =
            std::move(rh().obtenDatosTrabajadorKardex("Reporte", number).query);
        QVERIFY(report);
        QCOMPARE(report->FieldCount(), 45);
        QCOMPARE(report->FieldName(4), QStringLiteral("fecha_ingreso"));
        QCOMPARE(report->FieldType(4), QStringLiteral("D"));
        QCOMPARE(report->FieldName(41), QStringLiteral("madre"));
        QCOMPARE(report->currentRow(), k);
    }

    // A person employed in two chosen companies has two rows; with only one of
    // those companies chosen, one.
    void severalEmployments()
    {
        // Each person who has an earlier employment, paired with the present one through the
        // social security number.
        const RowSet earlier = db().stored(QStringLiteral(
            "select x.afiliacion, x.empresa, x.codigo, e.empresa, e.codigo, x.fecha_ingreso "
            "from rh_empleos_anteriores as x join empleados as e on e.afiliacion = "
            "x.afiliacion order by x.empresa, x.codigo"));
        QVERIFY(earlier.size() >= 3);
        for (const Row &p : earlier) {
            const QString number = p.at(0).toString();
            // All three companies are chosen again on each pass, since the end of the pass narrows
            // the choice to one company.
            QVERIFY(m_session->choose(604, {1, 2, 3}));
            const RowSet both = rh().obtenDatosTrabajadorKardex("Pantalla", number).rows;
            QCOMPARE(both.size(), 2);
            // The present employment first, then the earlier one, which ended.
            QCOMPARE(both.at(0).at(1).toInt(), p.at(3).toInt());
            QCOMPARE(both.at(0).at(2).toInt(), p.at(4).toInt());
            QCOMPARE(both.at(1).at(0).toString(), QStringLiteral("Baja"));
            QCOMPARE(both.at(1).at(1).toInt(), p.at(1).toInt());
            QCOMPARE(both.at(1).at(2).toInt(), p.at(2).toInt());
            QCOMPARE(both.at(1).at(3), QVariant(isoDate(p.at(5))));
            // Index 31, the earlier employment's leaving date, must come before the present hire.
            QVERIFY(both.at(1).at(31).toDate() < both.at(0).at(3).toDate());
            // The person's own columns are the same in both rows.
            for (const int n : {12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 40, 41})
                QCOMPARE(both.at(1).at(n - 1), both.at(0).at(n - 1));
            // Both employments are in the list of the card.
            int listed = 0;
            for (const Row &row : rh().obtenTrabajadoresKardex("Pantalla").rows)
                listed += row.at(2).toString() == number ? 1 : 0;
            QCOMPARE(listed, 2);

            // With only the earlier employment's company chosen, the card shows just that
            // employment.
            QVERIFY(m_session->choose(604, {p.at(1).toInt()}));
            const RowSet one = rh().obtenDatosTrabajadorKardex("Pantalla", number).rows;
            QCOMPARE(one.size(), 1);
            QCOMPARE(one.first().at(2).toInt(), p.at(2).toInt());
        }
    }

    // The IMSS notices of a range of months are the movements of those months.
    void imssNotices_data()
    {
        QTest::addColumn<QString>("condition");
        QTest::addColumn<int>("fromYear");
        QTest::addColumn<int>("fromMonth");
        QTest::addColumn<int>("toYear");
        QTest::addColumn<int>("toMonth");
        QTest::newRow("a re-entry, every year") << "exists (select 1 from movimientos_imss as m "
                                                   "where m.empresa = e.empresa and m.codigo = "
                                                   "e.codigo and m.movimiento = 'RI')"
                                                << 2000 << 1 << 2024 << 12;
        QTest::newRow("a leaver, the year of leaving")
            << "activo = 0 and fecha_baja like '2023%'" << 2023 << 1 << 2023 << 12;
        QTest::newRow("someone with a notice between March and May 2024")
            << "exists (select 1 from movimientos_imss as m where m.empresa = e.empresa and "
               "m.codigo = e.codigo and m.fecha between '2024-03-01' and '2024-05-31')"
            << 2024 << 3 << 2024 << 5;
    }

    // The notices must be the person's IMSS movements in the month range, in the same order of
    // date and rowid.
    void imssNotices()
    {
        QFETCH(QString, condition);
        QFETCH(int, fromYear);
        QFETCH(int, fromMonth);
        QFETCH(int, toYear);
        QFETCH(int, toMonth);
        QVERIFY(m_session->choose(605, {1, 2, 3}));
        const QString number = nss(condition);
        QVERIFY(!number.isEmpty());
        // The range is compared as year-month text: 2024 and 3 give 202403, matching
        // strftime('%Y%m').
        const RowSet moves = db().stored(
            QStringLiteral("select m.empresa, m.codigo, m.fecha, m.fecha_aviso, m.movimiento, "
                           "m.sueldo_diario_cent, m.sdi_cent from movimientos_imss as m join "
                           "empleados as e on e.empresa = m.empresa and e.codigo = m.codigo where "
                           "e.afiliacion = '%1' and strftime('%Y%m', m.fecha) between '%2' and "
                           "'%3' order by m.fecha, m.rowid")
                .arg(number)
                .arg(fromYear * 100 + fromMonth)
                .arg(toYear * 100 + toMonth));
        const RowSet notices = rh().obtenTrabajadoresKardexAvisosImss("Pantalla", number, fromMonth,
                                                                      toMonth, fromYear, toYear)
                                   .rows;
        QCOMPARE(notices.size(), moves.size());
        QVERIFY(!notices.isEmpty());
        int serial = 0;
        for (int i = 0; i < notices.size(); ++i) {
            const Row &n = notices.at(i);
            const Row &m = moves.at(i);
            QCOMPARE(n.size(), 15);
            QCOMPARE(n.at(0).toInt(), m.at(0).toInt());
            QCOMPARE(n.at(1).toInt(), m.at(1).toInt());
            // Index 2 is a serial number that rises strictly from notice to notice.
            QVERIFY(n.at(2).toInt() > serial);
            serial = n.at(2).toInt();
            const QDate day = isoDate(m.at(2));
            QCOMPARE(n.at(3).toInt(), day.month());
            QCOMPARE(n.at(4).toInt(), day.year());
            QCOMPARE(n.at(5), QVariant(day));
            QCOMPARE(n.at(6), QVariant(isoDate(m.at(3))));
            QCOMPARE(n.at(13).toString(), m.at(4).toString());
            QCOMPARE(cents(n.at(8)), m.at(5).toLongLong());
            QCOMPARE(cents(n.at(9)), m.at(6).toLongLong());
            // The days of the month's IMSS settlement, where there is one.
            const QVariant settled = db().storedValue(
                QStringLiteral("select dias_cotizados from liquidacion_imss where empresa = %1 "
                               "and codigo = %2 and ayo = %3 and mes = %4")
                    .arg(m.at(0).toInt())
                    .arg(m.at(1).toInt())
                    .arg(day.year())
                    .arg(day.month()));
            // Index 10 must equal the settlement's contribution days read back for that company,
            // code, year and month.
            QCOMPARE(n.at(10).toInt(), settled.toInt());
        }
    }

    // Uses a person with languages and courses; each list is checked against its rules and then
    // against a choice of companies that leaves the person out.
    void languagesSchoolingCourses()
    {
        QVERIFY(m_session->choose(606, {1, 2, 3}));
        const QString number = nss(QStringLiteral(
            "exists (select 1 from rh_idiomas as i where i.afiliacion = e.afiliacion) and exists "
            "(select 1 from rh_cursos as c where c.empresa = e.empresa and c.codigo = e.codigo)"));
        QVERIFY(!number.isEmpty());
        const RowSet languages = rh().obtenTrabajadoresKardexIdiomas("Pantalla", number).rows;
        QCOMPARE(languages.size(),
                 db().storedValue(QStringLiteral("select count(*) from rh_idiomas where afiliacion = "
                                            "'%1'")
                                 .arg(number))
                     .toInt());
        for (const Row &l : languages) {
            QCOMPARE(l.size(), 7);
            // The three level columns of a language are percents from 0 to 100.
            for (const int n : {1, 2, 3})
                QVERIFY(l.at(n).toInt() >= 0 && l.at(n).toInt() <= 100);
            // Column 6 is at most column 7.
            QVERIFY(l.at(5).toInt() <= l.at(6).toInt());
        }
        const RowSet schooling = rh().obtenTrabajadoresKardexNivelEstudios("Pantalla", number).rows;
        QVERIFY(!schooling.isEmpty());
        for (const Row &s : schooling) {
            QCOMPARE(s.size(), 6);
            // Column 5 is always below column 6.
            QVERIFY(s.at(4).toInt() < s.at(5).toInt());
        }
        const RowSet courses = rh().obtenTrabajadoresKardexCursos("Pantalla", number).rows;
        QVERIFY(!courses.isEmpty());
        for (const Row &c : courses) {
            QCOMPARE(c.size(), 5);
            QCOMPARE(c.at(4).typeId(), QMetaType::QDate);
        }
        // Nothing of a person whose companies are not chosen.
        const int company = courses.first().at(0).toInt();
        // company % 3 + 1 picks another company: 1 gives 2, 2 gives 3 and 3 gives 1.
        QVERIFY(m_session->choose(606, {company % 3 + 1}));
        // The person may also work there, so the emptiness of the lists is checked only when the
        // card itself finds nothing.
        if (rh().obtenDatosTrabajadorKardex("Pantalla", number).rows.isEmpty()) {
            QCOMPARE(rh().obtenTrabajadoresKardexIdiomas("Pantalla", number).rows, RowSet());
            QCOMPARE(rh().obtenTrabajadoresKardexCursos("Pantalla", number).rows, RowSet());
        }
    }

    // The payment history of a year: the screen's three lists are the lines,
    // the vacation lines and the absence lines; the filters and the totals agree.
    void payments()
    {
        // The person chosen has both concept 30 and an absence concept in 2023, so neither list
        // can be empty.
        QVERIFY(m_session->choose(607, {1, 2, 3}));
        const QString number = nss(QStringLiteral(
            "exists (select 1 from nomina_lineas as l where l.empresa = e.empresa and l.codigo = "
            "e.codigo and l.ayo_operacion = 2023 and l.concepto = 30) and exists (select 1 from "
            "nomina_lineas as l where l.empresa = e.empresa and l.codigo = e.codigo and "
            "l.ayo_operacion = 2023 and l.concepto in (108, 109))"));
        QVERIFY(!number.isEmpty());
        // A screen call fills the lists and leaves query empty; "T" asks for every line and "Det"
        // for lines instead of totals.
        const mdlRH::Pagos screen =
            rh().obtenTrabajadoresKardexPagos("Pantalla", number, 1, 12, 2023, 2023, "T", "Det");
        QVERIFY(!screen.query);
        const RowSet &all = screen.todos();
        // Every line of the person's 2023 receipts counts except those of concepts of type 'O'.
        QCOMPARE(all.size(),
                 db().storedValue(QStringLiteral("select count(*) from nomina_lineas as l join "
                                            "empleados as e using (empresa, codigo) join "
                                            "conceptos as c using (concepto) join recibos as r "
                                            "on r.empresa = l.empresa and r.tipo_nomina = "
                                            "l.tipo_nomina and r.ayo_operacion = l.ayo_operacion "
                                            "and r.periodo = l.periodo and r.nomina = l.nomina and "
                                            "r.codigo = l.codigo where e.afiliacion = '%1' and "
                                            "r.ayo_operacion = 2023 and c.tipo <> 'O'")
                                 .arg(number))
                     .toInt());
        QVERIFY(!screen.vacaciones().isEmpty());
        QVERIFY(!screen.ausencias().isEmpty());
        RowSet vacations;
        RowSet absences;
        qint64 totalCents = 0;
        for (const Row &line : all) {
            QVERIFY(line.size() >= 15);
            QCOMPARE(line.at(0).toInt(), 2023);
            QCOMPARE(line.at(6).typeId(), QMetaType::QDate);
            QCOMPARE(line.at(8).typeId(), QMetaType::QDate);
            // Concept 30 lines are the vacation lines, and concepts 108 to 111 the absence lines.
            if (line.at(2).toInt() == 30)
                vacations.append(line);
            if (line.at(2).toInt() >= 108 && line.at(2).toInt() <= 111) {
                absences.append(line);
                QVERIFY(!line.at(10).toString().isEmpty()); // the incident's justification
            }
            // Taxable and exempt make up an earning.
            if (line.at(15).toString() == QLatin1String("P"))
                QCOMPARE(cents(line.at(11)) + cents(line.at(12)), cents(line.at(4)));
            totalCents += cents(line.at(4));
        }
        // The split lists must hold the same lines in the same order as the full list.
        QCOMPARE(screen.vacaciones(), vacations);
        QCOMPARE(screen.ausencias(), absences);

        // The filters give the same lines as the split.
        QCOMPARE(
            rh().obtenTrabajadoresKardexPagos("Pantalla", number, 1, 12, 2023, 2023, "V", "Det")
                .todos(),
            vacations);
        QCOMPARE(
            rh().obtenTrabajadoresKardexPagos("Pantalla", number, 1, 12, 2023, 2023, "A", "Det")
                .todos(),
            absences);

        // Totals: one row per concept, the sums of its lines.
        const RowSet totals =
            rh().obtenTrabajadoresKardexPagos("Pantalla", number, 1, 12, 2023, 2023, "T", "Tot")
                .todos();
        qint64 summed = 0;
        QList<int> concepts;
        for (const Row &total : totals) {
            QCOMPARE(total.at(0), QVariant());
            QVERIFY(!concepts.contains(total.at(2).toInt()));
            concepts.append(total.at(2).toInt());
            qint64 lines = 0;
            for (const Row &line : all)
                lines += line.at(2) == total.at(2) ? cents(line.at(4)) : 0;
            QCOMPARE(cents(total.at(4)), lines);
            summed += cents(total.at(4));
        }
        // The concept totals must add up to the sum of all lines.
        QCOMPARE(summed, totalCents);

        // The report gets the query of the same lines.
        const mdlRH::Pagos report =
            rh().obtenTrabajadoresKardexPagos("Reporte", number, 1, 12, 2023, 2023, "T", "Det");
        QVERIFY(report.query);
        QCOMPARE(report.query->allRows(), all);
        QCOMPARE(report.query->FieldName(3), QStringLiteral("concepto"));
        QCOMPARE(report.query->FieldName(15), QStringLiteral("horas"));
    }

    // Months of a range: from March to May only those months' receipts.
    void paymentRange()
    {
        // Months 3 to 5 of 2024 for an active employee of company 1.
        QVERIFY(m_session->choose(608, {1, 2, 3}));
        const QString number = nss(QStringLiteral("activo = 1 and empresa = 1"));
        const RowSet lines =
            rh().obtenTrabajadoresKardexPagos("Pantalla", number, 3, 5, 2024, 2024, "T", "Det")
                .todos();
        QVERIFY(!lines.isEmpty());
        QList<int> months;
        for (const Row &line : lines) {
            QCOMPARE(line.at(0).toInt(), 2024);
            // Months are collected in the order first seen, so the comparison also requires the
            // lines to come ordered by month.
            if (!months.contains(line.at(18).toInt()))
                months.append(line.at(18).toInt());
        }
        QCOMPARE(months, (QList<int>{3, 4, 5}));
        // The vacation filter over the same range must give as many concept 30 lines as the full
        // list has.
        QCOMPARE(conceptsOf(rh().obtenTrabajadoresKardexPagos("Pantalla", number, 3, 5, 2024, 2024,
                                                              "V", "Det")
                                .todos())
                     .count(30),
                 conceptsOf(lines).count(30));
    }
};

QTEST_GUILESS_MAIN(TestRhKardex)
#include "tst_rh_kardex.moc"
