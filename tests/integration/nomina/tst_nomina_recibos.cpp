// Payroll receipts on the demo database: the filter lists, the receipt list
// and its fifteen columns, one receipt's lines, its CFDI files and marks, and
// the lists of the payroll reports folder.

#include "support/TestSession.h"

#include "gateway/TSQLQuery.h"

#include <QRegularExpression>
#include <QTest>
#include <QXmlStreamReader>

namespace {

// Collects column 0 of each row as text, in row order, so a row set can be compared with a plain
// string list; an empty row set gives an empty list.
QStringList firstColumn(const RowSet &rows)
{
    QStringList out;
    for (const Row &row : rows)
        out.append(row.value(0).toString());
    return out;
}

// The attributes of the first element of that name.
QXmlStreamAttributes attributesOf(const QString &xml, const QString &element, bool *wellFormed)
{
    // The reader keeps going after a match so that wellFormed reflects parse errors anywhere in
    // the document, not only those before the element.
    QXmlStreamReader reader(xml);
    QXmlStreamAttributes found;
    while (!reader.atEnd()) {
        reader.readNext();
        // The name is compared as written with its prefix, e.g. "cfdi:Comprobante", and the first
        // match is kept.
        if (reader.isStartElement() && reader.qualifiedName() == element && found.isEmpty())
            found = reader.attributes();
    }
    *wellFormed = !reader.hasError();
    // When no element matched, found is empty and each value() lookup on it gives an empty string.
    return found;
}

} // namespace

// One TestSession is built in initTestCase and shared by every test, so database changes made by
// one test, such as the marks, are still there for later tests.
class TestNominaRecibos : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestSession> m_session;
    // cleanup compares this recorder's entries with an empty list after each test function, so a
    // message raised while a test runs fails that test.
    ScopedMessageRecorder m_messages;

    // Valid only between initTestCase and cleanupTestCase, while m_session exists.
    mdlNomina &nomina() { return m_session->nomina(); }

private slots:
    void initTestCase()
    {
        // Every later test depends on this session, so a failed connection or choice stops the
        // test case here.
        m_session = std::make_unique<TestSession>();
        QVERIFY(m_session->connected());
        QVERIFY(m_session->choose(321, {1, 2, 3}));
    }

    // Runs after every test function and after each data row of a data-driven test.
    void cleanup() { QCOMPARE(m_messages.entries(), QList<MessageRecorder::Entry>()); }

    // The session is released here, after the last test, and not left to the object's destructor.
    void cleanupTestCase() { m_session.reset(); }

    void years()
    {
        // All three year lists come newest first and stop at 2022.
        QCOMPARE(firstColumn(nomina().obtenAyosRecibos()), (QStringList{"2024", "2023", "2022"}));
        QCOMPARE(firstColumn(nomina().obtenReportesAyos(0)), (QStringList{"2024", "2023", "2022"}));
        QCOMPARE(firstColumn(nomina().obtenYearsOperacion()),
                 (QStringList{"2024", "2023", "2022"}));
    }

    // Payroll-type items begin with the two-digit code; only the chosen companies count.
    void payrollTypes_data()
    {
        // Each row gives a company, a year and the expected item lists of the receipts filter and
        // of the reports filter.
        QTest::addColumn<int>("company");
        QTest::addColumn<int>("year");
        QTest::addColumn<QStringList>("receipts");
        QTest::addColumn<QStringList>("reports");

        QTest::newRow("company 1, 2023")
            << 1 << 2023 << QStringList{"01 Semanal", "02 Decenal", "04 Quincenal", "06 Especial"}
            << QStringList{"01 Semanal", "02 Decenal", "04 Quincenal", "06 Especial"};
        // In 2024 "06 Especial" is absent from both lists, while 2023 has it.
        QTest::newRow("company 1, the open year has no December yet")
            << 1 << 2024 << QStringList{"01 Semanal", "02 Decenal", "04 Quincenal"}
            << QStringList{"01 Semanal", "02 Decenal", "04 Quincenal"};
        QTest::newRow("company 3") << 3 << 2024 << QStringList{"04 Quincenal", "05 Mensual"}
                                   << QStringList{"04 Quincenal", "05 Mensual"};
        // A year with no payroll gives empty lists rather than a failure.
        QTest::newRow("a year without payroll") << 1 << 2019 << QStringList{} << QStringList{};
    }

    void payrollTypes()
    {
        QFETCH(int, company);
        QFETCH(int, year);
        QFETCH(QStringList, receipts);
        QFETCH(QStringList, reports);
        // Narrows the session to this one company under key 400 + company, e.g. key 401 for
        // company 1.
        QVERIFY(m_session->choose(400 + company, {company}));
        QCOMPARE(firstColumn(nomina().obtenTiposnomRecibos(year)), receipts);
        QCOMPARE(firstColumn(nomina().obtenReportesTiposnom(year, 3)), reports);
        // Every type the company pays, whatever the year.
        QCOMPARE(QVariant(qlonglong(firstColumn(nomina().Obten_QuelvaroTiposNomina()).size())),
                 m_session->storedValue(
                     QStringLiteral("SELECT count(DISTINCT tipo_nomina) FROM periodos WHERE "
                                    "empresa = %1")
                         .arg(company)));
        // Puts back key 321, the one initTestCase chose, before the next data row or test.
        TestSession::useKey(321);
    }

    void periods()
    {
        // Company 1's fortnights of 2024 up to its operating month, June: the last is open.
        QVERIFY(m_session->choose(401, {1}));
        // Column 0 holds the period number, so 11 rows must be periods 1 to 11 in ascending order.
        const RowSet receipts = nomina().obtenPeriodosRecibos(2024, 4);
        QCOMPARE(receipts.size(), 11);
        for (int i = 0; i < receipts.size(); ++i)
            QCOMPARE(receipts.at(i).value(0), QVariant(i + 1));
        const QStringList items = firstColumn(nomina().obtenReportesPeriodos(4, 2024, 1));
        QCOMPARE(items.size(), 11);
        QCOMPARE(items.first(), QStringLiteral("01 01/01/2024 al 15/01/2024"));
        // The eleventh fortnight is 1 to 15 June: ten fortnights for January to May plus the first
        // of June.
        QCOMPARE(items.last(), QStringLiteral("11 01/06/2024 al 15/06/2024"));
        // The months come back as text, "1" to "6", not zero-padded.
        QCOMPARE(firstColumn(nomina().obtenReportesMeses(2024, 0)),
                 (QStringList{"1", "2", "3", "4", "5", "6"}));
        TestSession::useKey(321);
    }

    // The fifteen columns of a receipt row, and what each means.
    void receiptList()
    {
        // With all three flags empty the list holds ordinary receipts: payroll type 1, year 2023,
        // periods 1 to 52.
        const RowSet rows = nomina().obtenListadoRecibos("", "", "", 1, 2023, 1, 52);
        QVERIFY(rows.size() > 5000);
        // A null email and an empty one are counted apart, and both must occur, so the list must
        // keep NULL and '' distinct.
        int noMail = 0;
        int emptyMail = 0;
        QSet<int> companies;
        for (const Row &row : rows) {
            // Column meanings, from the SQL below: 0 kind, 1 period, 2 employee code, 3 name, 4
            // and 5 start and end dates, 6 days paid, 7 salary, 8 earnings, 9 deductions, 10 ISR,
            // 11 IMSS, 12 net, 13 email, 14 company.
            QCOMPARE(row.size(), 15);
            QCOMPARE(row.at(0).toString(), QStringLiteral("ORD"));
            QVERIFY(row.at(1).toInt() >= 1 && row.at(1).toInt() <= 52);
            QVERIFY(row.at(2).toInt() > 1000);
            QVERIFY(!row.at(3).toString().isEmpty());
            QVERIFY(QDate::fromString(row.at(4).toString(), "dd/MM/yyyy").isValid());
            QVERIFY(QDate::fromString(row.at(5).toString(), "dd/MM/yyyy") >=
                    QDate::fromString(row.at(4).toString(), "dd/MM/yyyy"));
            // Days paid may be fractional, but only from 0 to 9.
            QVERIFY(row.at(6).toDouble() >= 0 && row.at(6).toDouble() <= 9);
            // The net is the earnings less the deductions.
            QCOMPARE(cents(row.at(12)), cents(row.at(8)) - cents(row.at(9)));
            // The salary is part of the earnings, so it can never exceed them.
            QVERIFY(cents(row.at(7)) <= cents(row.at(8)));
            // ISR and IMSS are two of the deductions, so together they cannot exceed the total.
            QVERIFY(cents(row.at(10)) + cents(row.at(11)) <= cents(row.at(9)));
            if (row.at(13).isNull())
                ++noMail;
            else if (row.at(13).toString().isEmpty())
                ++emptyMail;
            else
                QVERIFY(row.at(13).toString().contains(QLatin1Char('@')));
            // Collected so the set of companies present can be checked after the loop.
            companies.insert(row.at(14).toInt());
        }
        QVERIFY(noMail > 0);
        QVERIFY(emptyMail > 0);
        QCOMPARE(companies, (QSet<int>{1, 2})); // the weekly payroll of companies 1 and 2

        // Row by row, the ordinary receipts of the table with their employees.
        QStringList listed;
        // Rebuilds each row in the same pipe-joined form and column order as the SQL line below,
        // so a single list comparison checks values and row order together.
        for (const Row &row : rows) {
            // Turns dd/MM/yyyy into ISO text, e.g. "15/01/2023" into "2023-01-15", to match the
            // date columns as the SQL concatenates them.
            const auto iso = [](const QVariant &date) {
                return QDate::fromString(date.toString(), "dd/MM/yyyy").toString(Qt::ISODate);
            };
            QStringList fields{row.at(14).toString(), row.at(0).toString(), row.at(1).toString(),
                               row.at(2).toString(),  row.at(3).toString(), iso(row.at(4)),
                               iso(row.at(5))};
            // Days paid also go through cents, so 7 days becomes 700, which matches
            // round(dias_pagados * 100) in the SQL.
            for (int column = 6; column <= 12; ++column)
                fields.append(QString::number(cents(row.at(column))));
            // A null email becomes "<null>", as coalesce does in the SQL, while an empty email
            // stays empty, so the two never merge.
            fields.append(row.at(13).isNull() ? QStringLiteral("<null>") : row.at(13).toString());
            listed.append(fields.join(QLatin1Char('|')));
        }
        // group_concat joins the lines with newlines, ordered by company, period and code, so the
        // order of the model's rows is checked as well.
        const QString table =
            m_session
                ->storedValue("SELECT group_concat(line, char(10)) FROM (SELECT r.empresa || '|' || "
                         "r.nomina || '|' || r.periodo || '|' || r.codigo || '|' || e.nombre || "
                         "'|' || r.fecha_inicio || '|' || r.fecha_fin || '|' || "
                         "CAST(round(r.dias_pagados * 100) AS INTEGER) || '|' || r.sueldo_cent "
                         "|| '|' || r.percepciones_cent || '|' || r.deducciones_cent || '|' || "
                         "r.isr_cent || '|' || r.imss_cent || '|' || r.neto_cent || '|' || "
                         "coalesce(e.email_recibos, '<null>') AS line FROM recibos AS r JOIN "
                         "empleados AS e USING (empresa, codigo) WHERE r.empresa IN (1, 2, 3) "
                         "AND r.tipo_nomina = 1 AND r.ayo_operacion = 2023 AND r.nomina = 'ORD' "
                         "AND r.periodo BETWEEN 1 AND 52 ORDER BY r.empresa, r.periodo, "
                         "r.codigo)")
                .toString();
        QCOMPARE(listed, table.split(QLatin1Char('\n')));

        // The reports version of the same query must give the same row count, the same 15 fields,
        // and a "neto" on its first record equal to the list's column 12.
        auto query = nomina().obtenReportesListadoRecibos("", "", "", 1, 2023, 1, 52);
        QVERIFY(query);
        QCOMPARE(query->RecCount(), rows.size());
        QCOMPARE(query->FieldCount(), 15);
        QCOMPARE(query->FieldGet("neto"), rows.first().at(12));
        // For a year with no payroll, the reports version returns no query at all and the list
        // returns no rows.
        QVERIFY(!nomina().obtenReportesListadoRecibos("", "", "", 1, 2019, 1, 52));
        QVERIFY(nomina().obtenListadoRecibos("", "", "", 1, 2019, 1, 52).isEmpty());
    }

    // The three flags choose the kind of receipt.
    void receiptKinds_data()
    {
        QTest::addColumn<QString>("agi");
        QTest::addColumn<QString>("fdo");
        QTest::addColumn<QString>("otr");
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("kinds");

        // Each flag is set alone with its own code; the "ordinary" row leaves all three empty.
        QTest::newRow("year-end bonus") << "AGI"
                                        << ""
                                        << "" << 6 << QStringList{"AGI"};
        QTest::newRow("savings fund") << ""
                                      << "FDO"
                                      << "" << 6 << QStringList{"FDO"};
        // OTR covers different kinds per payroll type: type 1 includes VAL, type 4 includes OTR,
        // and both include FIN, PTU and VAC.
        QTest::newRow("other payrolls of the weekly payroll")
            << ""
            << ""
            << "OTR" << 1 << QStringList{"FIN", "PTU", "VAC", "VAL"};
        QTest::newRow("other payrolls of the fortnight")
            << ""
            << ""
            << "OTR" << 4 << QStringList{"FIN", "OTR", "PTU", "VAC"};
        QTest::newRow("ordinary") << ""
                                  << ""
                                  << "" << 4 << QStringList{"ORD"};
    }

    void receiptKinds()
    {
        QFETCH(QString, agi);
        QFETCH(QString, fdo);
        QFETCH(QString, otr);
        QFETCH(int, type);
        QFETCH(QStringList, kinds);
        QSet<QString> found;
        // Only column 0, the kind, is collected, over year 2023 and periods 1 to 52.
        for (const Row &row : nomina().obtenListadoRecibos(agi, fdo, otr, type, 2023, 1, 52))
            found.insert(row.at(0).toString());
        // The values are sorted because a QSet's order is unspecified.
        QStringList sorted = found.values();
        sorted.sort();
        QCOMPARE(sorted, kinds);
    }

    // One receipt's lines add up to the totals of its row in the list.
    void receiptDetail()
    {
        // Payroll type 4, year 2024, period 3 only.
        const RowSet rows = nomina().obtenListadoRecibos("", "", "", 4, 2024, 3, 3);
        QVERIFY(!rows.isEmpty());
        // Only the first 20 receipts are checked; mid gives fewer when the list is shorter.
        for (const Row &row : rows.mid(0, 20)) {
            // The arguments come from the list row: kind in column 0, period in 1, code in 2,
            // company in 14.
            auto detail = nomina().obtenReportesRecibo(row.at(0).toString(), 2024, row.at(1),
                                                       row.at(2), 4, row.at(14));
            QVERIFY(detail);
            qint64 earnings = 0;
            qint64 deductions = 0;
            // Walks every line to Eof, checking it belongs to the same employee and is either P or
            // D, and sums both amounts.
            while (!detail->Eof()) {
                QCOMPARE(detail->FieldGet("codigo"), row.at(2));
                const QString kind = detail->FieldGet("tipo").toString();
                QVERIFY(kind == QLatin1String("P") || kind == QLatin1String("D"));
                earnings += cents(detail->FieldGet("percepcion"));
                deductions += cents(detail->FieldGet("deduccion"));
                detail->Skip();
            }
            // Rewinds to the first record, whose "neto" must equal the receipt's net and whose
            // concept must be 1.
            detail->GoTop();
            QCOMPARE(earnings, cents(row.at(8)));
            QCOMPARE(deductions, cents(row.at(9)));
            QCOMPARE(cents(detail->FieldGet("neto")), cents(row.at(12)));
            QCOMPARE(detail->FieldGet("concepto").toInt(), 1); // the salary comes first
        }
        // A code with no receipt gives no query.
        QVERIFY(!nomina().obtenReportesRecibo("ORD", 2024, 3, 999999, 4, 1));
    }

    // The CFDI of a receipt: its XML says what the receipt says; its PDF is a PDF.
    void cfdiFiles()
    {
        // Ordinary receipts of payroll type 1, year 2023, period 10 only.
        const RowSet rows = nomina().obtenListadoRecibos("", "", "", 1, 2023, 10, 10);
        QVERIFY(!rows.isEmpty());
        int stamped = 0;
        for (const Row &row : rows) {
            // Arguments: company, employee code, kind, period, and the year as text.
            const RowSet files =
                nomina().obtenArchivosCFDI(row.at(14), row.at(2), "ORD", row.at(1), "2023");
            // existeRecibo must agree with obtenArchivosCFDI for every receipt, stamped or not.
            QCOMPARE(nomina().existeRecibo(row.at(14), row.at(2), "ORD", row.at(1), "2023"),
                     !files.isEmpty());
            if (files.isEmpty())
                continue;
            ++stamped;
            // A stamped receipt has one file row of 11 columns: 5 UUID, 7 XML text, 8 XML file
            // name, 9 PDF bytes, 10 PDF file name.
            QCOMPARE(files.size(), 1);
            const Row &f = files.first();
            QCOMPARE(f.size(), 11);
            const QString uuid = f.at(5).toString();
            // The UUID must be uppercase hex with version digit 4 and a variant digit from 8 to B.
            QVERIFY(QRegularExpression("^[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-"
                                       "[0-9A-F]{12}$")
                        .match(uuid)
                        .hasMatch());

            const QString xml = f.at(7).toString();
            bool wellFormed = false;
            // Each attributesOf call parses the whole XML again; well-formedness is asserted only
            // here because the text is the same each time.
            const QXmlStreamAttributes receipt = attributesOf(xml, "cfdi:Comprobante", &wellFormed);
            QVERIFY(wellFormed);
            QCOMPARE(receipt.value("Version").toString(), QStringLiteral("4.0"));
            QCOMPARE(receipt.value("TipoDeComprobante").toString(), QStringLiteral("N"));
            // Total is the net and SubTotal the earnings, both compared as cents.
            QCOMPARE(cents(receipt.value("Total").toString()), cents(row.at(12)));
            QCOMPARE(cents(receipt.value("SubTotal").toString()), cents(row.at(8)));
            const QXmlStreamAttributes payroll = attributesOf(xml, "nomina12:Nomina", &wellFormed);
            QCOMPARE(payroll.value("Version").toString(), QStringLiteral("1.2"));
            QCOMPARE(payroll.value("TipoNomina").toString(), QStringLiteral("O"));
            QCOMPARE(
                attributesOf(xml, "tfd:TimbreFiscalDigital", &wellFormed).value("UUID").toString(),
                uuid);
            const QXmlStreamAttributes employee =
                attributesOf(xml, "nomina12:Receptor", &wellFormed);
            QCOMPARE(employee.value("NumEmpleado").toInt(), row.at(2).toInt());
            QCOMPARE(employee.value("PeriodicidadPago").toString(), QStringLiteral("02"));
            QCOMPARE(f.at(8).toString(), uuid + ".xml");

            // A PDF whose cross-reference table stands where its trailer says.
            QCOMPARE(f.at(9).typeId(), int(QMetaType::QByteArray));
            const QByteArray pdf = f.at(9).toByteArray();
            QVERIFY(pdf.startsWith("%PDF-1.4\n"));
            QVERIFY(pdf.endsWith("%%EOF\n"));
            // The offset sits after "startxref\n", which is 10 bytes; in
            // "startxref\n1234\n%%EOF\n" start points at '1' and xref becomes 1234.
            const qsizetype start = pdf.lastIndexOf("startxref\n") + 10;
            const qsizetype xref = pdf.mid(start, pdf.indexOf('\n', start) - start).toLongLong();
            // The five bytes at that offset must be "xref\n", which proves the trailer points at
            // the real table.
            QCOMPARE(pdf.mid(xref, 5), QByteArray("xref\n"));
            // The PDF must also carry the UUID as Latin-1 text.
            QVERIFY(pdf.contains(uuid.toLatin1()));
            QCOMPARE(f.at(10).toString(), uuid + ".pdf");
        }
        // Integer division: with 120 rows, 120 * 9 / 10 is 108, so at least 109 must be stamped.
        QVERIFY(stamped > rows.size() * 9 / 10);
        QVERIFY(stamped < rows.size()); // a few are not stamped yet
    }

    // Setting a mark, and what a mark of another name does.
    void marks_data()
    {
        QTest::addColumn<QString>("mark");
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("expected");
        // Each row names the mark to set, the column to read back, and its expected value.
        QTest::newRow("XML shown") << "xmlDescargado"
                                   << "xmlDescargado" << 1;
        QTest::newRow("PDF opened") << "descargado"
                                    << "descargado" << 1;
        QTest::newRow("another name changes nothing") << "borrado"
                                                      << "xmlDescargado" << 0;
    }

    void marks()
    {
        QFETCH(QString, mark);
        QFETCH(QString, column);
        QFETCH(int, expected);
        const QString where = QStringLiteral(
            " FROM recibos_cfdi WHERE empresa = 2 AND nomina = 'ORD' AND ayo_operacion = 2023");
        // A fresh receipt is picked with both marks at 0; rows that ran earlier have already set a
        // mark to 1 on theirs, so each row lands on an unmarked receipt.
        const QVariant code = m_session->storedValue(
            "SELECT codigo" + where + " AND periodo = 7 AND xmlDescargado = 0 AND descargado = 0");
        // An invalid value means no unmarked receipt of company 2, period 7 remains.
        QVERIFY(code.isValid());
        // The call must report success even for an unknown mark name such as "borrado".
        QVERIFY(nomina().ModificaQuelvaroMarcasRecibos(2, code, "ORD", 7, 2023, mark));
        // Reads the named column back for the same receipt; for "borrado" that column is
        // xmlDescargado, which must still be 0.
        QCOMPARE(m_session->storedValue("SELECT " + column + where +
                                   " AND periodo = 7 AND codigo = " + code.toString()),
                 QVariant(qlonglong(expected)));
    }

    void unstampedReceiptHasNoFiles()
    {
        // Finds an ordinary receipt of company 1, period 20, with no row in recibos_cfdi.
        const QVariant code = m_session->storedValue(
            "SELECT r.codigo FROM recibos AS r WHERE r.empresa = 1 AND r.nomina = 'ORD' AND "
            "r.ayo_operacion = 2023 AND r.periodo = 20 AND r.tipo_nomina = 1 AND NOT EXISTS "
            "(SELECT 1 FROM recibos_cfdi AS f WHERE f.empresa = r.empresa AND f.codigo = "
            "r.codigo AND f.nomina = r.nomina AND f.periodo = r.periodo AND f.ayo_operacion = "
            "r.ayo_operacion)");
        QVERIFY(code.isValid());
        // Neither existeRecibo nor obtenArchivosCFDI may report files for that receipt.
        QVERIFY(!nomina().existeRecibo(1, code, "ORD", 20, 2023));
        QVERIFY(nomina().obtenArchivosCFDI(1, code, "ORD", 20, 2023).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestNominaRecibos)
#include "tst_nomina_recibos.moc"
