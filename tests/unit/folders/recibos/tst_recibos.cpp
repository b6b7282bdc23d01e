// The payroll receipts folder's actions on the demo database: the kind flags
// and list items, the list against the stored receipts, the filter the list
// was loaded with, the printed receipt's and list's statements and variables,
// the messages, one receipt to a PDF whose name tells it from every other
// receipt, and the printed list's totals against its lines (pdftotext).

#include "support/PdfText.h"
#include "support/TestSession.h"

#include "core/Messages.h"
#include "folders/recibos/Recibos.h"
#include "output/report/ReportPresenter.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

namespace {

using Clase = ParametrosRecibos::Clase;
using Entries = QList<MessageRecorder::Entry>;

// Builds the filter from the five values the page holds, all kept as text as the page's items show
// them; for example, filtro(Clase::Nomina, "2024", "04 Quincenal", "3", "5") asks for periods 3 to
// 5 of the fortnightly payroll.
ParametrosRecibos filtro(Clase clase, const QString &ayo, const QString &tipo, const QString &de,
                         const QString &a)
{
    ParametrosRecibos p;
    p.clase = clase;
    p.ayo = ayo;
    p.tipoNomina = tipo;
    p.periodoDe = de;
    p.periodoA = a;
    return p;
}

// Turns an amount printed in the report into integer cents so that totals compare exactly. For
// example, "-1,234.56" loses its commas, gives negative = true, and then "1234.56" splits into
// 1234 * 100 + 56 = 123456, which is returned as -123456.
qint64 amountCents(QString amount)
{
    // The thousands separators go first, or "1,234" would split and parse wrongly.
    amount.remove(QLatin1Char(','));
    const bool negative = amount.startsWith(QLatin1Char('-'));
    // remove() changes amount in place and returns it, so the split sees the text without the
    // sign. An amount with no fraction part gives an empty parts.value(1), which counts as 0
    // cents.
    const QStringList parts = amount.remove(QLatin1Char('-')).split(QLatin1Char('.'));
    // The fraction is read as whole cents, so it must have exactly two digits; the report patterns
    // below only capture amounts ending in two decimals.
    const qint64 value = parts.at(0).toLongLong() * 100 + parts.value(1).toLongLong();
    return negative ? -value : value;
}

QString value(const ReportVariables &variables, const QString &name)
{
    for (const ReportVariable &v : variables) {
        if (v.name == name)
            return v.value;
    }
    return QStringLiteral("<none>");
}

} // namespace

// Both types are used as QTest data columns and read with QFETCH, which need them registered as
// metatypes.
Q_DECLARE_METATYPE(ParametrosRecibos)
Q_DECLARE_METATYPE(Clase)

class TestRecibos : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestSession> m_session;

private slots:
    // Runs once before all tests: it opens the session against the demo database, installs the
    // three report templates the folder prints with, and makes the choice every later test
    // assumes.
    void initTestCase()
    {
        m_session = std::make_unique<TestSession>();
        QVERIFY(m_session->connected());
        m_session->installTemplates(
            {"ReciboQuelvaro.fr3", "ReciboQuelvaroFDO.fr3", "listadoRecibos.fr3"});
        // sinEmpresas switches to another key and then restores 4471, so the tests after it run
        // against this same choice.
        QVERIFY(m_session->choose(4471, {1, 2, 3}));
    }
    // Dropping the session once all tests have run ends the connection.
    void cleanupTestCase() { m_session.reset(); }

    // At most one of the three flags is set for each kind, and a plain payroll sets none. Only the
    // savings fund uses its own receipt template.
    void banderas_data()
    {
        QTest::addColumn<Clase>("clase");
        QTest::addColumn<QStringList>("flags");
        QTest::addColumn<QString>("plantilla");
        QTest::newRow("Nómina") << Clase::Nomina << QStringList{"", "", ""} << "ReciboQuelvaro.fr3";
        QTest::newRow("Aguinaldo")
            << Clase::Aguinaldo << QStringList{"AGI", "", ""} << "ReciboQuelvaro.fr3";
        QTest::newRow("Fondo de Ahorro")
            << Clase::Ahorro << QStringList{"", "FDO", ""} << "ReciboQuelvaroFDO.fr3";
        QTest::newRow("Otro") << Clase::Otro << QStringList{"", "", "OTR"} << "ReciboQuelvaro.fr3";
    }
    void banderas()
    {
        QFETCH(Clase, clase);
        QFETCH(QStringList, flags);
        QFETCH(QString, plantilla);
        const Recibos::Banderas b = Recibos::banderas(clase);
        // The three flags are compared as one list so that a mismatch shows them all together.
        QCOMPARE((QStringList{b.agi, b.fdo, b.otr}), flags);
        QCOMPARE(Recibos::plantillaRecibo(clase), plantilla);
    }

    // The number comes from the item's leading digits, whether or not a name follows. Only codes
    // 1, 4 and 6 among the rows get an abbreviation: "07 Otra" still gives 7 but an empty
    // abbreviation, and an empty item gives 0.
    void items_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("numero");
        QTest::addColumn<QString>("abreviatura");
        QTest::newRow("semanal") << "01 Semanal" << 1 << "SEM";
        QTest::newRow("quincenal") << "04 Quincenal" << 4 << "QNA";
        QTest::newRow("especial") << "06 Especial" << 6 << "ESP";
        QTest::newRow("code outside the six") << "07 Otra" << 7 << "";
        QTest::newRow("period of two digits") << "12" << 12 << "";
        QTest::newRow("period of one digit") << "3" << 3 << "";
        QTest::newRow("empty") << "" << 0 << "";
    }
    void items()
    {
        QFETCH(QString, item);
        QFETCH(int, numero);
        QFETCH(QString, abreviatura);
        QCOMPARE(Recibos::numero(item), numero);
        QCOMPARE(Recibos::abreviatura(item), abreviatura);
    }

    // The amount is in cents; the last two digits become the xx/100 part. For example, 2105 is 21
    // pesos and 5 cents, which reads "VEINTIÚN PESOS 05/100". The rows cover one peso in the
    // singular, 100 as "CIEN" against 101 as "CIENTO UN", "DE" after exact millions, and "MENOS"
    // for a negative amount.
    void importeConLetra_data()
    {
        QTest::addColumn<qint64>("centavos");
        QTest::addColumn<QString>("letra");
        QTest::newRow("cero") << qint64(0) << "CERO PESOS 00/100 M.N.";
        QTest::newRow("un peso") << qint64(100) << "UN PESO 00/100 M.N.";
        QTest::newRow("veintiún") << qint64(2105) << "VEINTIÚN PESOS 05/100 M.N.";
        QTest::newRow("cien") << qint64(10000) << "CIEN PESOS 00/100 M.N.";
        QTest::newRow("ciento uno") << qint64(10100) << "CIENTO UN PESOS 00/100 M.N.";
        QTest::newRow("mil") << qint64(100000) << "MIL PESOS 00/100 M.N.";
        // 123456789 cents is 1,234,567 pesos and 89 cents.
        QTest::newRow("miles") << qint64(123456789)
                               << "UN MILLÓN DOSCIENTOS TREINTA Y CUATRO MIL QUINIENTOS SESENTA Y "
                                  "SIETE PESOS 89/100 M.N.";
        QTest::newRow("veintiún mil")
            << qint64(2101600) << "VEINTIÚN MIL DIECISÉIS PESOS 00/100 M.N.";
        QTest::newRow("millones exactos")
            << qint64(300000000) << "TRES MILLONES DE PESOS 00/100 M.N.";
        QTest::newRow("negativo") << qint64(-4550) << "MENOS CUARENTA Y CINCO PESOS 50/100 M.N.";
    }
    void importeConLetra()
    {
        QFETCH(qint64, centavos);
        QFETCH(QString, letra);
        QCOMPARE(Recibos::importeConLetra(centavos), letra);
    }

    // The page's first items: the latest year, its first type, its first period twice.
    void filtroInicial()
    {
        // The expected values come from the demo data loaded by initTestCase.
        const ParametrosRecibos p = Recibos::filtroInicial();
        QCOMPARE(p.ayo, QStringLiteral("2024"));
        QCOMPARE(p.tipoNomina, QStringLiteral("01 Semanal"));
        QCOMPARE(p.periodoDe, QStringLiteral("1"));
        QCOMPARE(p.periodoA, QStringLiteral("1"));
        QCOMPARE(p.clase, Clase::Nomina);
    }

    // No company with receipts: every list is empty and nothing is asked for
    // the receipts with made-up values.
    void sinEmpresas()
    {
        // This key's choice has no companies at all.
        QVERIFY(m_session->choose(4473, {}));
        const ParametrosRecibos p = Recibos::filtroInicial();
        // With nothing to choose from, the initial filter stays a default-constructed one.
        QCOMPARE(p, ParametrosRecibos());
        // The recorded statements are cleared so that only what loading the list sends is seen
        // afterwards.
        m_session->sent.clear();
        QVERIFY(Recibos::cargarListado(p).vacio());
        QCOMPARE(m_session->sent, QStringList());
        // The key used by initTestCase is restored for the tests that follow.
        TestSession::useKey(4471);
    }

    // The list holds exactly the stored receipts of the filter, in company,
    // period and code order, with their amounts to the cent.
    void listaIgualATabla_data()
    {
        // Each row pairs a filter with the SQL condition that selects the same stored receipts.
        // Savings fund and year-end bonus rows leave the period out of the condition even though
        // the filter says 1 to 99, so those kinds are expected to list every period of the year.
        // "Otro" is every payroll that is not ordinary, year-end bonus or savings fund. The last
        // row's "0 = 1" selects nothing, so the list must come back empty.
        QTest::addColumn<ParametrosRecibos>("p");
        QTest::addColumn<QString>("where");
        QTest::newRow("nómina quincenal 2024, periodos 3 a 5")
            << filtro(Clase::Nomina, "2024", "04 Quincenal", "3", "5")
            << "tipo_nomina = 4 and ayo_operacion = 2024 and periodo between 3 and 5 and nomina = "
               "'ORD'";
        QTest::newRow("aguinaldo 2023")
            << filtro(Clase::Aguinaldo, "2023", "06 Especial", "1", "99")
            << "tipo_nomina = 6 and ayo_operacion = 2023 and nomina = 'AGI'";
        QTest::newRow("fondo de ahorro 2023")
            << filtro(Clase::Ahorro, "2023", "06 Especial", "1", "99")
            << "tipo_nomina = 6 and ayo_operacion = 2023 and nomina = 'FDO'";
        QTest::newRow("otro, semanal 2024, periodos 1 a 10")
            << filtro(Clase::Otro, "2024", "01 Semanal", "1", "10")
            << "tipo_nomina = 1 and ayo_operacion = 2024 and periodo between 1 and 10 and nomina "
               "not in ('ORD', 'AGI', 'FDO')";
        QTest::newRow("a range with no receipts")
            << filtro(Clase::Nomina, "2024", "04 Quincenal", "40", "45") << "0 = 1";
    }
    void listaIgualATabla()
    {
        QFETCH(ParametrosRecibos, p);
        QFETCH(QString, where);
        const Recibos::Listado l = Recibos::cargarListado(p);
        // The list carries the filter it was loaded with; later printing relies on it (see
        // imprimeConElFiltroCargado).
        QCOMPARE(l.filtro, p);
        const RowSet stored = m_session->stored(
            QStringLiteral("select empresa, periodo, codigo, nomina, neto_cent, percepciones_cent, "
                           "deducciones_cent from recibos where %1 "
                           "order by empresa, periodo, codigo, nomina")
                .arg(where));
        // Same count first, then the same order row by row, so that an extra, missing or reordered
        // receipt fails here.
        QCOMPARE(l.filas.size(), stored.size());
        for (qsizetype i = 0; i < stored.size(); ++i) {
            const Row &row = l.filas.at(i);
            // Every list row has exactly NumColumnas values, so every Col index below is in range.
            QCOMPARE(row.size(), qsizetype(Recibos::NumColumnas));
            // Both sides are formatted into one string, so a mismatch shows all seven fields at
            // once. The list's amounts go through cents, while the stored side already holds
            // integer-cent columns.
            const QString got = QStringLiteral("%1/%2/%3/%4 %5 %6 %7")
                                    .arg(row.value(Recibos::ColEmpresa).toInt())
                                    .arg(row.value(Recibos::ColPeriodo).toInt())
                                    .arg(row.value(Recibos::ColCodigo).toInt())
                                    .arg(row.value(Recibos::ColNomina).toString().trimmed())
                                    .arg(cents(row.value(Recibos::ColNeto)))
                                    .arg(cents(row.value(Recibos::ColPercepciones)))
                                    .arg(cents(row.value(Recibos::ColDeducciones)));
            const Row &s = stored.at(i);
            const QString want = QStringLiteral("%1/%2/%3/%4 %5 %6 %7")
                                     .arg(s.value(0).toInt())
                                     .arg(s.value(1).toInt())
                                     .arg(s.value(2).toInt())
                                     .arg(s.value(3).toString())
                                     .arg(s.value(4).toLongLong())
                                     .arg(s.value(5).toLongLong())
                                     .arg(s.value(6).toLongLong());
            QCOMPARE(got, want);
        }
    }

    // Printing asks for the receipt of the row with the filter the list was
    // loaded with: a year changed on the page afterwards does not count.
    void imprimeConElFiltroCargado()
    {
        // The recorder catches the messages, and the recording presenter keeps the previews
        // instead of showing them. The scoped object installs the presenter for this test only.
        ScopedMessageRecorder recorder;
        RecordingReportPresenter presenter;
        ScopedReportPresenter scoped(&presenter);
        ParametrosRecibos p = filtro(Clase::Nomina, "2023", "04 Quincenal", "5", "5");
        const Recibos::Listado l = Recibos::cargarListado(p);
        QVERIFY(!l.vacio());
        // Only the local filter changes; the print must still use year 2023, the year the list was
        // loaded with.
        p.ayo = QStringLiteral("2024"); // the page's year changed without reloading
        const Row &row = l.filas.first();
        // Cleared so that the filter below sees only the statements of this print.
        m_session->sent.clear();
        QVERIFY(Recibos::imprimeRecibo(l, 0));
        QCOMPARE(recorder.entries(), Entries());
        // Exactly one detail query is expected, with payroll 'ORD', year 2023, period 5, the row's
        // employee code, type 4 (taken from "04 Quincenal") and then the row's company.
        QCOMPARE(
            m_session->sent.filter(QStringLiteral("QuelvaroObtenDetalleRecibosFunU")),
            QStringList{QStringLiteral(" exec QuelvaroObtenDetalleRecibosFunU 'ORD',2023,5,%1,4,%2")
                            .arg(row.value(Recibos::ColCodigo).toInt())
                            .arg(row.value(Recibos::ColEmpresa).toInt())});
        QCOMPARE(presenter.previews.size(), 1);
        QCOMPARE(QFileInfo(presenter.previews.first().fileName).fileName(),
                 QStringLiteral("ReciboQuelvaro.fr3"));
        QCOMPARE(presenter.previews.first().pages, 1);

        // The printed receipt's variables are quoted strings. PeriodoDE is the row's start value,
        // trimmed.
        const ReportVariables v = Recibos::variablesRecibo(l, 0);
        QCOMPARE(value(v, "Nombre.Empresa"),
                 QStringLiteral("'Comercializadora Valle del Bajío, S.A. de C.V.'"));
        QCOMPARE(value(v, "TipoNomina"), QStringLiteral("'FDO'"));
        QCOMPARE(value(v, "PaperSize"), QStringLiteral("'256'"));
        QCOMPARE(value(v, "Periodo"), QStringLiteral("'5'"));
        QCOMPARE(value(v, "PeriodoDE"),
                 "'" + row.value(Recibos::ColInicio).toString().trimmed() + "'");
        // The PDF variables differ: TipoNomina holds the whole item text, Nomi holds its
        // abbreviation, and there is no PaperSize at all.
        const ReportVariables pdf = Recibos::variablesReciboPdf(l, 0);
        QCOMPARE(value(pdf, "TipoNomina"), QStringLiteral("'04 Quincenal'"));
        QCOMPARE(value(pdf, "Nomi"), QStringLiteral("'QNA'"));
        QCOMPARE(value(pdf, "PaperSize"), QStringLiteral("<none>"));
    }

    // A receipt as the employee keeps it, on one page: the title of its kind,
    // the employer and employee, the net in figures and words, and the fiscal
    // folio when the receipt has one. The receipt with the most lines of the
    // demo data is among them.
    void reciboEnUnaPagina_data()
    {
        QTest::addColumn<ParametrosRecibos>("p");
        QTest::addColumn<int>("empresa");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("titulo");
        QTest::newRow("the most lines") << filtro(Clase::Nomina, "2023", "01 Semanal", "15", "15")
                                        << 2 << 1095 << "RECIBO DE NÓMINA";
        QTest::newRow("not stamped") << filtro(Clase::Nomina, "2022", "01 Semanal", "3", "3") << 1
                                     << 1007 << "RECIBO DE NÓMINA";
        QTest::newRow("savings fund") << filtro(Clase::Ahorro, "2023", "06 Especial", "1", "99")
                                      << 0 << 0 << "RECIBO DE FONDO DE AHORRO";
        QTest::newRow("year-end bonus")
            << filtro(Clase::Aguinaldo, "2023", "06 Especial", "1", "99") << 0 << 0
            << "RECIBO DE NÓMINA";
    }
    void reciboEnUnaPagina()
    {
        QFETCH(ParametrosRecibos, p);
        QFETCH(int, empresa);
        QFETCH(int, codigo);
        QFETCH(QString, titulo);
        ScopedMessageRecorder recorder;
        RecordingReportPresenter presenter;
        ScopedReportPresenter scoped(&presenter);
        const Recibos::Listado l = Recibos::cargarListado(p);
        // With a real code, fila stays -1 until the company and code both match. The loop
        // condition stops at the first match.
        int fila = codigo == 0 ? 0 : -1;
        for (int i = 0; fila < 0 && i < l.filas.size(); ++i) {
            if (l.filas.at(i).value(Recibos::ColEmpresa).toInt() == empresa &&
                l.filas.at(i).value(Recibos::ColCodigo).toInt() == codigo)
                fila = i;
        }
        // Fails when the searched receipt is not in the list.
        QVERIFY(fila >= 0 && fila < l.filas.size());
        const Row &row = l.filas.at(fila);
        QVERIFY(Recibos::imprimeRecibo(l, fila));
        QCOMPARE(recorder.entries(), Entries());
        QCOMPARE(presenter.previews.size(), 1);
        QCOMPARE(presenter.previews.first().pages, 1);
        // All texts of the first page are joined so that each expected piece can be searched
        // anywhere on it.
        const QString text = presenter.previews.first().firstPageTexts.join(QLatin1Char('\n'));
        // The fiscal folio is looked up with the same keys as the receipt; numero turns "01
        // Semanal" into 1. A null result means the receipt was never stamped, and the page must
        // then say so instead of showing a folio.
        const QVariant uuid = m_session->storedValue(
            QStringLiteral("select uuid from recibos_cfdi where empresa = %1 and tipo_nomina = %2 "
                           "and ayo_operacion = %3 and periodo = %4 and nomina = '%5' and codigo "
                           "= %6")
                .arg(row.value(Recibos::ColEmpresa).toInt())
                .arg(Recibos::numero(p.tipoNomina))
                .arg(p.ayo)
                .arg(row.value(Recibos::ColPeriodo).toInt())
                .arg(row.value(Recibos::ColNomina).toString().trimmed())
                .arg(row.value(Recibos::ColCodigo).toInt()));
        // The net in words, exactly as the receipt prints it inside parentheses.
        const QString neto = Recibos::importeConLetra(cents(row.value(Recibos::ColNeto)));
        // The figure uses English grouping with two decimals; for example, 1234.5 is expected as
        // "1,234.50".
        for (const QString &want :
             {titulo, row.value(Recibos::ColNombre).toString().trimmed(),
              QStringLiteral("Registro patronal: "), QStringLiteral("CURP:"),
              QStringLiteral("NSS:"), QStringLiteral("PERCEPCIONES"), QStringLiteral("DEDUCCIONES"),
              QLocale(QLocale::English).toString(row.value(Recibos::ColNeto).toDouble(), 'f', 2),
              QStringLiteral("(") + neto + QStringLiteral(")"),
              uuid.isNull() ? QStringLiteral("Recibo sin timbrar")
                            : QStringLiteral("Folio fiscal (UUID): ") + uuid.toString()})
            QVERIFY2(text.contains(want), qPrintable(want + QStringLiteral(" not in:\n") + text));
        // Among the rows, only the "not stamped" receipt may lack a folio.
        QCOMPARE(uuid.isNull(), codigo == 1007);
    }

    // The messages: nothing loaded, no receipt chosen, no lines; nothing is shown.
    void mensajes_data()
    {
        // With nothing loaded, both the list and the receipt give the same informational message;
        // its title is not checked, because an empty title skips that comparison. A row of -1 and
        // a row past the end give the same stop message.
        QTest::addColumn<bool>("lista");
        QTest::addColumn<bool>("cargada");
        QTest::addColumn<int>("fila");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        const QString sinLista = Recibos::mensajeSinLista();
        QTest::newRow("receipt, nothing loaded")
            << false << false << 0 << int(MsgKind::Info) << QString() << sinLista;
        QTest::newRow("list, nothing loaded")
            << true << false << 0 << int(MsgKind::Info) << QString() << sinLista;
        QTest::newRow("receipt, no row")
            << false << true << -1 << int(MsgKind::Stop) << "Atención!!"
            << "No ha seleccionado ningun recibo a imprimir.";
        QTest::newRow("receipt, row past the end")
            << false << true << 100000 << int(MsgKind::Stop) << "Atención!!"
            << "No ha seleccionado ningun recibo a imprimir.";
    }
    void mensajes()
    {
        QFETCH(bool, lista);
        QFETCH(bool, cargada);
        QFETCH(int, fila);
        QFETCH(int, kind);
        QFETCH(QString, title);
        QFETCH(QString, text);
        ScopedMessageRecorder recorder;
        RecordingReportPresenter presenter;
        ScopedReportPresenter scoped(&presenter);
        const ParametrosRecibos p = filtro(Clase::Nomina, "2024", "04 Quincenal", "1", "1");
        // An unloaded list is built with the filter but no rows, as the page has before anything
        // is loaded.
        const Recibos::Listado l = cargada ? Recibos::cargarListado(p) : Recibos::Listado{p, {}};
        m_session->sent.clear();
        // Both print calls return false whenever they show a message instead of printing.
        QVERIFY(!(lista ? Recibos::imprimeLista(l, fila) : Recibos::imprimeRecibo(l, fila)));
        QCOMPARE(recorder.count(), 1);
        QCOMPARE(int(recorder.last().kind), kind);
        if (!title.isEmpty())
            QCOMPARE(recorder.last().title, title);
        QCOMPARE(recorder.last().text, text);
        QCOMPARE(presenter.previews.size(), 0);
        // Nothing reaches the database and nothing is previewed, because the checks come before
        // any query.
        QCOMPARE(m_session->sent, QStringList());
    }

    // A receipt row whose lines the database no longer holds gives the no-data message.
    void reciboSinLineas()
    {
        ScopedMessageRecorder recorder;
        RecordingReportPresenter presenter;
        ScopedReportPresenter scoped(&presenter);
        Recibos::Listado l =
            Recibos::cargarListado(filtro(Clase::Nomina, "2024", "04 Quincenal", "1", "1"));
        QVERIFY(!l.vacio());
        // The row is edited in place so that the detail query for it finds no lines.
        l.filas.first()[Recibos::ColCodigo] = 999999;
        QVERIFY(!Recibos::imprimeRecibo(l, 0));
        QCOMPARE(recorder.entries(),
                 Entries({{MsgKind::Stop, "Atención!!!",
                           "El reporte no puede ser generado, no se encontro información."}}));
        // Exporting the same row fails as well. The recorder was already compared above, so any
        // message from the export is not checked here.
        QVERIFY(!Recibos::exportaRecibo(l, 0).ok());
        QCOMPARE(presenter.previews.size(), 0);
    }

    // The same employee code in two companies and the same employee in two
    // periods give four different files, each holding its own receipt.
    void archivoPorRecibo()
    {
        // pdfText needs the pdftotext program to read the written PDFs, so the test is skipped
        // without it.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        ScopedMessageRecorder recorder;
        const Recibos::Listado l =
            Recibos::cargarListado(filtro(Clase::Nomina, "2024", "04 Quincenal", "1", "2"));
        // Company 1's and company 3's employee 1014, in periods 1 and 2.
        QList<int> filas;
        for (int i = 0; i < l.filas.size(); ++i) {
            if (l.filas.at(i).value(Recibos::ColCodigo).toInt() == 1014)
                filas.append(i);
        }
        // The demo data holds this code four times across the two periods.
        QCOMPARE(filas.size(), 4);
        QSet<QString> names;
        for (const int fila : filas) {
            const Row &row = l.filas.at(fila);
            const Result<QString> archivo = Recibos::archivoRecibo(l, fila);
            QVERIFY(archivo.ok());
            // The name carries the company, the year, the type number with its abbreviation
            // ("04QNA"), the payroll, the period and the code, which is what keeps the four files
            // apart.
            QCOMPARE(QFileInfo(*archivo).fileName(),
                     QStringLiteral("ReciboZUNT_E%1_2024_04QNA_ORD_P%2_1014.PDF")
                         .arg(row.value(Recibos::ColEmpresa).toInt())
                         .arg(row.value(Recibos::ColPeriodo).toInt()));
            // Full paths are collected; a set of size four proves that no two exports share a
            // file.
            names.insert(*archivo);
            // An earlier file of that name never survives a new export.
            QFile old(*archivo);
            // Text that is not a PDF is written first, so reading the employee's name back proves
            // that the export replaced it.
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("viejo");
            old.close();
            const Result<QString> written = Recibos::exportaRecibo(l, fila);
            QVERIFY2(written.ok(), qPrintable(written.ok() ? QString() : written.error().message));
            // The export returns the same path that archivoRecibo predicts.
            QCOMPARE(*written, *archivo);
            const QString text = pdfText(*written);
            QVERIFY2(text.contains(row.value(Recibos::ColNombre).toString().trimmed()),
                     qPrintable(text));
            // The company's name is read from the stored companies, to check that each file
            // belongs to its own company.
            const QString empresa =
                m_session
                    ->storedValue(QStringLiteral("select nombre_empresa from empresas where "
                                                 "empresa = %1")
                                      .arg(row.value(Recibos::ColEmpresa).toInt()))
                    .toString();
            QVERIFY2(text.contains(empresa), qPrintable(text));
            QVERIFY(text.contains(QLocale(QLocale::English)
                                      .toString(row.value(Recibos::ColNeto).toDouble(), 'f', 2)));
        }
        QCOMPARE(names.size(), 4);
        QCOMPARE(recorder.entries(), Entries());
    }

    // Several receipts written together are cut right: each file holds its
    // own receipt and no other, and a row that fails (its lines gone) fails
    // alone, with its message, between two that are written.
    void variosALaVez()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        Recibos::Listado l =
            Recibos::cargarListado(filtro(Clase::Nomina, "2024", "04 Quincenal", "1", "2"));
        // Six rows are needed for the list of rows below.
        QVERIFY(l.filas.size() >= 6);
        const QList<int> filas{0, 1, 2, 3, 4, 5};
        // Row 2 is broken in the middle, so rows written before and after it show that its failure
        // stays alone.
        l.filas[2][Recibos::ColCodigo] = 999999;
        ScopedMessageRecorder recorder;
        // One result per requested row, in the same order, which lets escritos.at(fila) pair each
        // result with its row.
        const QList<Result<QString>> escritos = Recibos::exportaRecibos(l, filas);
        QCOMPARE(escritos.size(), filas.size());
        // The only message is the one for the broken row.
        QCOMPARE(recorder.entries(),
                 Entries({{MsgKind::Stop, "Atención!!!",
                           "El reporte no puede ser generado, no se encontro información."}}));
        QVERIFY(!escritos.at(2).ok());
        for (const int fila : filas) {
            if (fila == 2)
                continue;
            const Result<QString> &escrito = escritos.at(fila);
            QVERIFY2(escrito.ok(), qPrintable(escrito.ok() ? QString() : escrito.error().message));
            QCOMPARE(*escrito, *Recibos::archivoRecibo(l, fila));
            const QString text = pdfText(*escrito);
            // The title appears once, so the file holds exactly one receipt.
            QCOMPARE(text.count(QStringLiteral("RECIBO DE NÓMINA")), 1);
            for (const int otra : filas) {
                const QString nombre =
                    l.filas.at(otra).value(Recibos::ColNombre).toString().trimmed();
                // The broken row, and rows naming the same employee in another period, are
                // skipped, since that name rightly appears in both files. Every other name must
                // appear only in its own row's file.
                if (otra != 2 &&
                    nombre != l.filas.at(fila).value(Recibos::ColNombre).toString().trimmed())
                    QVERIFY2(text.contains(nombre) == (otra == fila),
                             qPrintable(
                                 QStringLiteral("%1 in the file of row %2").arg(nombre).arg(fila)));
            }
            QVERIFY(text.contains(
                QLocale(QLocale::English)
                    .toString(l.filas.at(fila).value(Recibos::ColNeto).toDouble(), 'f', 2)));
            // Each written file is removed; a failed removal also fails the test.
            QVERIFY(QFile::remove(*escrito));
        }
    }

    // A receipt file that cannot be replaced (a folder stands in its place):
    // the export says so and fails, and the folder is left as it was.
    void exportaNoReemplazable()
    {
        ScopedMessageRecorder recorder;
        const Recibos::Listado l =
            Recibos::cargarListado(filtro(Clase::Nomina, "2024", "04 Quincenal", "1", "1"));
        QVERIFY(!l.vacio());
        const Result<QString> archivo = Recibos::archivoRecibo(l, 0);
        QVERIFY(archivo.ok());
        // A folder with a subfolder stands where the receipt file would go, so the export cannot
        // put a file there. The subfolder is checked afterwards to show that the folder was left
        // alone.
        QVERIFY(QDir().mkpath(*archivo + QStringLiteral("/dentro")));
        const Result<QString> written = Recibos::exportaRecibo(l, 0);
        QVERIFY(!written.ok());
        QCOMPARE(recorder.count(), 1);
        QCOMPARE(recorder.last().kind, MsgKind::Stop);
        // The one message shown is the export's error text, and it names the file.
        QCOMPARE(recorder.last().text, written.error().message);
        QVERIFY(written.error().message.contains(QFileInfo(*archivo).fileName()));
        QVERIFY(QFileInfo(*archivo + QStringLiteral("/dentro")).isDir());
        // The folder is removed so that later exports of this receipt are not blocked.
        QVERIFY(QDir(*archivo).removeRecursively());
    }

    // The printed list: one line per receipt, grouped by company, each
    // company's count and net total and the grand ones equal to the lines, to the cent.
    void listaTotales_data()
    {
        // Both filters span at least two companies, which the last check of listaTotales requires.
        QTest::addColumn<ParametrosRecibos>("p");
        QTest::newRow("nómina quincenal 2024, periodos 1 a 2, two companies")
            << filtro(Clase::Nomina, "2024", "04 Quincenal", "1", "2");
        QTest::newRow("aguinaldo 2023, three companies")
            << filtro(Clase::Aguinaldo, "2023", "06 Especial", "1", "99");
    }
    void listaTotales()
    {
        QFETCH(ParametrosRecibos, p);
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        ScopedMessageRecorder recorder;
        // This presenter writes each report as a PDF under the session's "listas" path, so the
        // list's text can be read back.
        PdfReportPresenter presenter(m_session->path(QStringLiteral("listas")));
        ScopedReportPresenter scoped(&presenter);
        const Recibos::Listado l = Recibos::cargarListado(p);
        QVERIFY(!l.vacio());
        QVERIFY(Recibos::imprimeLista(l, 0));
        QCOMPARE(recorder.entries(), Entries());
        // Printing the list writes exactly one file.
        QCOMPARE(presenter.written().size(), 1);
        const QString text = pdfText(presenter.written().first());

        // A line starts with payroll, period and code and ends with the net
        // (pdftotext may put the amounts of a long name's line on the next one).
        static const QRegularExpression start(QStringLiteral(R"(^\s*[A-Z]{3}\s+\d+\s+\d+\s)"));
        // Captures the last amount of a text line that holds a date, which is taken as the line's
        // net.
        static const QRegularExpression amounts(
            QStringLiteral(R"(\d\d/\d\d/\d{4}.*\s(-?[\d,]+\.\d\d)\s*$)"));
        // Captures the company number, that company's receipt count and its net total.
        static const QRegularExpression company(QStringLiteral(
            R"(^\s*Total empresa (\d+) \((\d+) recibos?\):.*\s(-?[\d,]+\.\d\d)\s*$)"));
        // Captures the grand count and net.
        static const QRegularExpression grand(
            QStringLiteral(R"(^\s*Total general \((\d+) recibos?\):.*\s(-?[\d,]+\.\d\d)\s*$)"));
        // lines and net run over the whole list. companyLines and companyNet restart after each
        // company total, and companiesNet adds those totals. grandCount and grandNet start at -1,
        // so a missing grand line fails the comparisons below.
        qint64 lines = 0, net = 0, companyLines = 0, companyNet = 0, companiesNet = 0;
        int grandCount = -1, companies = 0;
        qint64 grandNet = -1;
        // The list's own net, to tie the printed lines back to the data.
        qint64 listNet = 0;
        bool pending = false;
        for (const Row &row : l.filas)
            listNet += cents(row.value(Recibos::ColNeto));
        // Each text line is checked against the totals first, because a total line also ends with
        // an amount.
        for (const QString &text : text.split(QLatin1Char('\n'))) {
            QRegularExpressionMatch m;
            // A company total is compared with the lines since the previous total, so each
            // company's lines must come before its total. For example, lines of 100.00, 250.50 and
            // -20.00 must show "(3 recibos)" and 330.50, which is 33050 cents.
            if ((m = company.match(text)).hasMatch()) {
                QCOMPARE(m.captured(2).toLongLong(), companyLines);
                QCOMPARE(amountCents(m.captured(3)), companyNet);
                companiesNet += companyNet;
                companyLines = companyNet = 0;
                ++companies;
                continue;
            }
            if ((m = grand.match(text)).hasMatch()) {
                grandCount = m.captured(1).toInt();
                grandNet = amountCents(m.captured(2));
                continue;
            }
            // A line start opens a pending receipt line; a second start before its amounts means a
            // line lost its net.
            if (start.match(text).hasMatch()) {
                QVERIFY2(!pending, qPrintable(text));
                pending = true;
            }
            // The amounts may be on the start's own text line or on a later one; either way they
            // close the pending receipt line.
            if (pending && (m = amounts.match(text)).hasMatch()) {
                pending = false;
                ++lines;
                ++companyLines;
                net += amountCents(m.captured(1));
                companyNet += amountCents(m.captured(1));
            }
        }
        // No receipt line is left without its amounts.
        QVERIFY(!pending);
        QCOMPARE(lines, qint64(l.filas.size()));
        QCOMPARE(grandCount, int(lines));
        QCOMPARE(grandNet, net);
        QCOMPARE(net, listNet);
        QCOMPARE(companiesNet, net);
        // At least two company totals must be seen, so the per-company check above really ran more
        // than once.
        QVERIFY(companies >= 2);
    }
};

// Generates main for this test class. The class is declared in this .cpp, so its moc output is
// included here.
QTEST_MAIN(TestRecibos)
#include "tst_recibos.moc"
