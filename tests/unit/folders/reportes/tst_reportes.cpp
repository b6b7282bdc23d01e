// The payroll reports folder's actions on the demo database: the payroll
// kinds list, the values read from the lists, the texts describing the chosen
// filters, the refusals (nothing is sent) and the statement each of the twelve
// reports sends, read from the connection's trace.

#include "support/PdfText.h"
#include "support/TestSession.h"
#include "support/XlsTestSupport.h"

#include "core/Messages.h"
#include "core/Paths.h"
#include "folders/reportes/Reportes.h"
#include "output/report/ReportPresenter.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include <functional>
#include <memory>

// Registering ParametrosReportes and its TipoReporte enum as metatypes lets them be used as QTest
// data columns and read back with QFETCH in the data-driven slots below.
Q_DECLARE_METATYPE(ParametrosReportes)
Q_DECLARE_METATYPE(ParametrosReportes::TipoReporte)

namespace {

using P = ParametrosReportes;

// The values are used as indexes into P::nominas, and their order is the order in which
// Reportes::nominas lists the kinds in the "Todas" row (ORD, FIN, VAC, VAL, PTU, AGI, OTR).
enum Nomina { ORD, FIN, VAC, VAL, PTU, AGI, OTR };

// Report n with year 2024, payroll type 1, period 7 chosen, then the change.
P reporte(int n, const std::function<void(P &)> &change = {})
{
    // Each row starts from a default P. periodo and periodo2 are both 7, so the range is a single
    // period. mes is a string because the by-month statements send it quoted, as in '6'.
    P p;
    p.reporte = n;
    p.ayo = 2024;
    p.tipoNomina = 1;
    p.periodo = 7;
    p.periodo2 = 7;
    p.periodos = P::Periodos::Uno;
    p.mes = QStringLiteral("6");
    // The change runs last, so it can override any field set above; rango(5, 8), for example,
    // replaces both periods. An empty std::function is skipped, because calling it would throw.
    if (change)
        change(p);
    return p;
}

// The copy gets todas cleared and keeps its nominas flags. Per nominas_data, ninguna(P()) yields
// an empty list while P() yields all seven kinds, so clearing todas alone leaves no payroll kind
// chosen.
P ninguna(P p)
{
    p.todas = false;
    return p;
}

// The order of the listed kinds does not matter, because only the flag at each enum index is set.
// For example, {PTU, ORD} lists as "ORD", "PTU". at() throws if an index falls outside nominas.
P conNominas(std::initializer_list<Nomina> kinds, bool todas = false)
{
    P p;
    p.todas = todas;
    for (const Nomina kind : kinds)
        p.nominas.at(static_cast<size_t>(kind)) = true;
    return p;
}

// An amount in centavos as the templates print it ("#,##0.00").
QString dinero(qint64 centavos)
{
    // Formats whole pesos with the English group separator and pads the remainder to two digits.
    // For example, 123456 gives "1,234" and 56, so "1,234.56"; 5 gives "0.05".
    const QString entero = QLocale(QLocale::English).toString(centavos / 100);
    return QStringLiteral("%1.%2").arg(entero).arg(centavos % 100, 2, 10, QLatin1Char('0'));
}

// The lines of company 1's receipts of type 1 in 2024 that pass the filter on
// the receipt (r.) and whose concept is of the kinds given ('P', 'O', 'D'), in
// centavos.
qint64 lineas(const TestSession &session, const QString &tipos, const QString &filtro)
{
    // The receipt and its lines are matched on all six key columns, and the concept supplies the
    // kind. filtro sits inside parentheses, so callers can add a second condition by passing "a)
    // and (b". coalesce turns "no rows" into 0, which is why callers check for a positive total
    // before comparing. The two-argument arg() fills %1 and %2 in one pass.
    return session
        .storedValue(QStringLiteral(
                         "select coalesce(sum(l.importe_cent), 0) from recibos r join "
                         "nomina_lineas l on l.empresa = r.empresa and l.tipo_nomina = "
                         "r.tipo_nomina and l.ayo_operacion = r.ayo_operacion and l.periodo = "
                         "r.periodo and l.nomina = r.nomina and l.codigo = r.codigo join conceptos "
                         "k on k.concepto = l.concepto where r.empresa = 1 and r.tipo_nomina = 1 "
                         "and r.ayo_operacion = 2024 and (%1) and k.tipo in (%2)")
                         .arg(filtro, tipos))
        .toLongLong();
}

// The grand total line of a report ("Total general:" and its amounts).
QStringList totalGeneral(const QString &text)
{
    // Captures every whitespace-separated numeric token after the label. For example, "Total
    // general:  1,234.56  1,234.56" gives {"1,234.56", "1,234.56"}. With no match, captured() is
    // empty and the result is an empty list.
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Total general:((?:\\s+[-\\d,.]+)+)")).match(text);
    return m.captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The cents of every amount that follows the label, summed over the lines
// that carry it (the first amount of each line).
qint64 sumaTotales(const QString &text, const QString &label)
{
    // The escaped label keeps parentheses such as "(12 empleados)" literal. The required colon
    // right after the label stops "Total percepciones" from also matching "Total percepciones del
    // departamento:".
    qint64 total = 0;
    const QRegularExpression re(QRegularExpression::escape(label) +
                                QStringLiteral(":\\s+(-?[\\d,]+)\\.(\\d\\d)"));
    // Every occurrence of the label adds to the total, so per-company or per-department totals add
    // up to the whole.
    for (auto it = re.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const qint64 pesos = m.captured(1).remove(QLatin1Char(',')).toLongLong();
        // The cents take the sign of the pesos part. For example, "-1,234.05" gives -123400 - 5 =
        // -123405.
        total += pesos * 100 + (pesos < 0 ? -1 : 1) * m.captured(2).toLongLong();
    }
    return total;
}

// Joins each entry as "title|text", in recording order, so a single QCOMPARE checks the whole
// sequence of messages shown.
QStringList messages(const MessageRecorder &recorder)
{
    QStringList list;
    for (const MessageRecorder::Entry &e : recorder.entries())
        list.append(e.title + QLatin1Char('|') + e.text);
    return list;
}

} // namespace

// One database session serves every slot. Slots that read the connection trace clear it first, and
// slots that print install their own templates and presenter.
class TestReportes : public QObject
{
    Q_OBJECT

private:
    // Created once in initTestCase and released in cleanupTestCase, so the demo data and the trace
    // of sent statements are shared across slots.
    std::unique_ptr<TestSession> m_session;

private slots:
    void initTestCase()
    {
        m_session = std::make_unique<TestSession>();
        // 4471 is the value that ends every statement expected in sentencia_data, and 1 is the
        // company that every stored-value filter uses. If this verification fails in initTestCase,
        // QTest runs none of the test functions.
        QVERIFY(m_session->choose(4471, {1}));
    }
    void cleanupTestCase() { m_session.reset(); }

    // The voucher, general and by department from one template: charges
    // (earnings and provisions) equal credits (provisions, deductions and net
    // pay) to the cent, in every company, department and in the grand total.
    void poliza_data()
    {
        // departamentos says whether the department headings and subtotals must appear in the
        // printed text.
        QTest::addColumn<P::TipoReporte>("tipo");
        QTest::addColumn<bool>("departamentos");
        QTest::newRow("General") << P::TipoReporte::General << false;
        QTest::newRow("Por Departamentos") << P::TipoReporte::PorDepartamentos << true;
    }
    void poliza()
    {
        // The PDF checks compare printed text, so they are skipped, not failed, when pdftotext
        // cannot be found.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        QFETCH(P::TipoReporte, tipo);
        QFETCH(bool, departamentos);
        // Both report types come from this single template, so only one file is installed.
        m_session->installTemplates({"quelvaroPoliza.fr3"});
        ScopedMessageRecorder recorder;
        // The presenter writes each PDF under the session's "pdf" path, and written() lists the
        // files. The scoped object routes imprime's output to this presenter until the slot
        // returns.
        PdfReportPresenter presenter(m_session->path(QStringLiteral("pdf")));
        ScopedReportPresenter scoped(&presenter);
        QVERIFY(Reportes::imprime(reporte(2, [tipo](P &p) { p.tipoReporte = tipo; })));
        // An empty message list means imprime neither refused nor warned.
        QCOMPARE(messages(recorder), QStringList());
        QCOMPARE(presenter.written().size(), 1);
        const QString text = pdfText(presenter.written().first());
        const QString periodo7 = QStringLiteral("r.periodo = 7");
        // Charges are earnings plus provisions of period 7. Credits, below, are provisions plus
        // deductions plus the stored net pay, so the provisions count on both sides.
        const qint64 cargos = lineas(*m_session, QStringLiteral("'P','O'"), periodo7);
        const qint64 neto =
            m_session
                ->storedValue(QStringLiteral(
                    "select sum(neto_cent) from recibos where empresa = 1 and tipo_nomina = 1 and "
                    "ayo_operacion = 2024 and periodo = 7"))
                .toLongLong();
        const qint64 abonos = lineas(*m_session, QStringLiteral("'O','D'"), periodo7) + neto;
        QVERIFY(cargos > 0);
        // This first checks that the stored data itself balances; the next line checks that the
        // report prints the same two amounts. Comparing dinero strings makes a failure show
        // readable amounts.
        QCOMPARE(dinero(abonos), dinero(cargos));
        QCOMPARE(totalGeneral(text), (QStringList{dinero(cargos), dinero(abonos)}));
        QVERIFY(text.contains(QStringLiteral("Póliza cuadrada: cargos = abonos")));
        QVERIFY(text.contains(QStringLiteral("POLIZA: 1 PERIODO: 7 EJERCICIO: 2024")));
        QCOMPARE(text.contains(QStringLiteral("Departamento ")), departamentos);
        QCOMPARE(text.contains(QStringLiteral("Total departamento")), departamentos);
    }

    void nominas_data()
    {
        QTest::addColumn<P>("p");
        QTest::addColumn<QStringList>("expected");
        // A default P selects every kind.
        QTest::newRow("Todas") << P()
                               << QStringList{"ORD", "FIN", "VAC", "VAL", "PTU", "AGI", "OTR"};
        // With todas set, the chosen flag still limits the list to AGI.
        QTest::newRow("Todas y Aguinaldo") << conNominas({AGI}, true) << QStringList{"AGI"};
        QTest::newRow("ordinaria y PTU, en su orden")
            << conNominas({PTU, ORD}) << QStringList{"ORD", "PTU"};
        // Per rechazo_data, this empty list is what makes reports 2, 6, 11 and 12 refuse.
        QTest::newRow("ninguna") << ninguna(P()) << QStringList();
    }
    void nominas()
    {
        QFETCH(P, p);
        QFETCH(QStringList, expected);
        QCOMPARE(Reportes::nominas(p), expected);
    }

    // The controls each report shows, enables and fills, one letter per
    // control in the order Tipo de Reporte, Año, Tipo de Nómina, Periodo, Mes,
    // Nominas a Incluir (E enabled, D disabled, O hidden, = as it was), then the
    // lists filled in order (a years, t types, p periods, m months) and the
    // extras shown (F dates, X detail by period, S second period, A "Activo:",
    // 2 both period lists enabled).
    void controles_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("expected");
        // There is one code per report, taken in order, so rows has twelve entries and rows[n - 1]
        // must exist for every n up to kReportes. Report 3's code, "DEEEED atpm G", means: report
        // type disabled; year, payroll type, period and month enabled; payroll kinds disabled;
        // years, types, periods and months filled; and the type fixed to General. C marks the type
        // fixed to PorDepartamentos.
        const char *rows[] = {"EEEEDD atp",  "EEEEEE atpm",      "DEEEED atpm G",
                              "EOOOO= F",    "DEEEED atpm C",    "EEEEEE atpm C",
                              "=EEEED atpm", "=EDDDD a",         "EEEDDD at",
                              "EEEDDD at",   "EEEEEE atmp XSA2", "EEEEEE atmp 2"};
        // The "%02d" format names the rows "01" to "12".
        for (int n = 1; n <= Reportes::kReportes; ++n)
            QTest::addRow("%02d", n) << n << QString::fromLatin1(rows[n - 1]);
    }
    void controles()
    {
        QFETCH(int, n);
        QFETCH(QString, expected);
        using E = Reportes::Estado;
        const auto letra = [](E e) {
            // Any state other than the first three prints as '=', which means the control is left
            // as it was.
            return e == E::Habilitado      ? QLatin1Char('E')
                   : e == E::Deshabilitado ? QLatin1Char('D')
                   : e == E::Oculto        ? QLatin1Char('O')
                                           : QLatin1Char('=');
        };
        const Reportes::Controles &c = Reportes::controles(n);
        QString text;
        // The six states are read in the order of the first six letters of each code.
        for (const E e : {c.tipoReporte, c.ayo, c.tipoNomina, c.periodo, c.mes, c.nominas})
            text += letra(e);
        QString listas;
        // Lists are spelled in the order the report fills them. For example, report 11 gives
        // "atmp" (months before periods) where report 2 gives "atpm".
        for (const Reportes::Lista l : c.listas)
            listas += l == Reportes::Lista::Ayos          ? QLatin1Char('a')
                      : l == Reportes::Lista::TiposNomina ? QLatin1Char('t')
                      : l == Reportes::Lista::Periodos    ? QLatin1Char('p')
                                                          : QLatin1Char('m');
        if (!listas.isEmpty())
            text += QLatin1Char(' ') + listas;
        QString extras;
        // The extras are always appended in the order G, C, F, X, S, A, 2, whatever order the
        // flags are set in.
        if (c.fija == Reportes::TipoReporteFijo::General)
            extras += QLatin1Char('G');
        if (c.fija == Reportes::TipoReporteFijo::PorDepartamentos)
            extras += QLatin1Char('C');
        if (c.fechas)
            extras += QLatin1Char('F');
        if (c.detallePeriodo)
            extras += QLatin1Char('X');
        if (c.segundoPeriodo)
            extras += QLatin1Char('S');
        if (c.activo)
            extras += QLatin1Char('A');
        if (c.ambosPeriodos)
            extras += QLatin1Char('2');
        if (!extras.isEmpty())
            text += QLatin1Char(' ') + extras;
        QCOMPARE(text, expected);
        // Each report name begins with its own two-digit number. For example, an entry starting
        // "03" reads as 3 and must sit at index 2.
        QCOMPARE(Reportes::nombresReportes().at(n - 1).left(2).toInt(), n);
    }

    void valoresListas_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("lista");
        QTest::addColumn<int>("inicial");
        // Both readings of the item that itemLista builds from "03 Quincenal" give 3.
        QTest::newRow("tipo 03") << Reportes::itemLista(QStringLiteral("03 Quincenal")) << 3 << 3;
        QTest::newRow("periodo 07") << QStringLiteral("07 01/07/2024") << 7 << 7;
        QTest::newRow("sin datos") << Reportes::itemSinDatos() << 0 << 0;
        // The list number keeps only the first two digits of "115 31/12" (11), while the initial
        // number reads the whole leading number (115).
        QTest::newRow("periodo de tres cifras") << QStringLiteral("115 31/12") << 11 << 115;
    }
    void valoresListas()
    {
        QFETCH(QString, item);
        QFETCH(int, lista);
        QFETCH(int, inicial);
        QCOMPARE(Reportes::numeroLista(item), lista);
        QCOMPARE(Reportes::numeroInicial(item), inicial);
    }

    void detalle_data()
    {
        QTest::addColumn<P>("p");
        QTest::addColumn<QString>("expected");
        const auto porMes = [](P &p) { p.porMes = P::Mes::PorMes; };
        // Returns a change that sets both ends of the period range. The values are captured by
        // copy, so each row keeps its own range.
        const auto rango = [](int a, int b) {
            return [a, b](P &p) {
                p.periodo = a;
                p.periodo2 = b;
            };
        };
        QTest::newRow("1") << reporte(1) << " NOMINA: 1 PERIODO: 7 EJERCICIO: 2024";
        QTest::newRow("1 todos los periodos")
            << reporte(1, [](P &p) { p.periodos = P::Periodos::Todos; })
            << " NOMINA: 1 PERIODO: 0 EJERCICIO: 2024";
        // The texts are compared exactly, spaces included, such as the "1MES" with no space
        // between the values.
        QTest::newRow("2 por mes") << reporte(2, porMes) << " POLIZA: 1MES: 6 EJERCICIO: 2024";
        QTest::newRow("3 periodo") << reporte(3) << " NOMINA: 1 PERIODO: 7 EJERCICIO: 2024";
        QTest::newRow("3 por mes") << reporte(3, porMes) << " NOMINA: 1Mes: 6 EJERCICIO: 2024";
        // Only al is set here; del keeps whatever P gives it by default.
        QTest::newRow("4") << reporte(4, [](P &p) { p.al = QDate(2024, 3, 31); })
                           << "Del: 20240201 Al: 20240331";
        QTest::newRow("5") << reporte(5) << " NOMINA: 1 PERIODO: 7 EJERCICIO: 2024";
        QTest::newRow("7 por mes") << reporte(7, porMes) << " NOMINA: 1MES: 6 EJERCICIO: 2024";
        QTest::newRow("8") << reporte(8) << "EJERCICIO: 2024";
        QTest::newRow("9") << reporte(9) << "EJERCICIO: 2024";
        QTest::newRow("10") << reporte(10) << "EJERCICIO: 2024 NOMINA: 1";
        // When periodo equals periodo2, a single period is printed; a real range adds "AL
        // PERIODO:".
        QTest::newRow("11 5 a 5") << reporte(11, rango(5, 5))
                                  << " NOMINA: 1 PERIODO: 5 EJERCICIO: 2024";
        QTest::newRow("11 5 a 8") << reporte(11, rango(5, 8))
                                  << " NOMINA: 1 PERIODO: 5 AL PERIODO:8 EJERCICIO: 2024";
        QTest::newRow("11 por mes") << reporte(11, porMes) << " NOMINA: 1MES: 6 EJERCICIO: 2024";
        QTest::newRow("12") << reporte(12) << "EJERCICIO: 2024 NOMINA: 1";
    }
    void detalle()
    {
        QFETCH(P, p);
        QFETCH(QString, expected);
        QCOMPARE(Reportes::detalle(p), expected);
    }

    // A refused report shows its message and sends nothing.
    void rechazo_data()
    {
        QTest::addColumn<P>("p");
        QTest::addColumn<QString>("message");
        // Each of these reports refuses when no payroll kind is chosen. Report 1, as
        // sentencia_data shows, does not check.
        for (const int n : {2, 6, 11, 12})
            QTest::addRow("%d sin nominas", n)
                << ninguna(reporte(n)) << Reportes::mensajeSinNominas();
        QTest::newRow("11 periodos 5 a 3") << reporte(11, [](P &p) {
            p.periodo = 5;
            p.periodo2 = 3;
        }) << Reportes::mensajeRango();
        // When both the range and the kinds are wrong, the range message is the one shown.
        QTest::newRow("11 rango invertido sin nominas") << ninguna(reporte(11, [](P &p) {
            p.periodo = 5;
            p.periodo2 = 3;
        })) << Reportes::mensajeRango();
    }
    void rechazo()
    {
        QFETCH(P, p);
        QFETCH(QString, message);
        ScopedMessageRecorder recorder;
        RecordingReportPresenter presenter;
        ScopedReportPresenter scoped(&presenter);
        // Clearing the trace first means takeStatements returns only what this call sends, which
        // must be nothing.
        m_session->sent.clear();
        QVERIFY(!Reportes::imprime(p));
        QCOMPARE(m_session->takeStatements(), QStringList());
        // The refusal must be the only message, titled with tituloAtencion, and no preview may
        // have been opened.
        QCOMPARE(messages(recorder), QStringList{Reportes::tituloAtencion() + '|' + message});
        QCOMPARE(presenter.previews.size(), 0);
    }

    // The state payroll tax by company and period, of the year or of a month:
    // the base (earnings) and the tax (concept 302) exact to the cent.
    void impuestoEstatal_data()
    {
        QTest::addColumn<P>("p");
        QTest::addColumn<QString>("filtro");
        QTest::addColumn<QString>("detalle");
        // The "1 = 1" filter matches every receipt, so the stored sums cover the whole year.
        QTest::newRow("todo el año")
            << reporte(3, [](P &p) { p.periodos = P::Periodos::Todos; }) << "1 = 1"
            << "NOMINA: 1 EJERCICIO: 2024";
        QTest::newRow("junio") << reporte(3, [](P &p) { p.porMes = P::Mes::PorMes; })
                               << "r.mes_operacion = 6"
                               << "NOMINA: 1Mes: 6 EJERCICIO: 2024";
    }
    void impuestoEstatal()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        QFETCH(P, p);
        QFETCH(QString, filtro);
        QFETCH(QString, detalle);
        m_session->installTemplates({"quelvaroImpuestoEstatal.fr3"});
        ScopedMessageRecorder recorder;
        PdfReportPresenter presenter(m_session->path(QStringLiteral("pdf")));
        ScopedReportPresenter scoped(&presenter);
        QVERIFY(Reportes::imprime(p));
        QCOMPARE(messages(recorder), QStringList());
        QCOMPARE(presenter.written().size(), 1);
        const QString text = pdfText(presenter.written().first());
        const qint64 base = lineas(*m_session, QStringLiteral("'P'"), filtro);
        const qint64 impuesto = lineas(*m_session, QStringLiteral("'O'"),
                                       filtro + QStringLiteral(") and (l.concepto = 302"));
        QVERIFY(impuesto > 0);
        // The grand total prints the base, then the tax.
        QCOMPARE(totalGeneral(text), (QStringList{dinero(base), dinero(impuesto)}));
        // On failure the whole extracted text is printed, to show what the report did contain.
        QVERIFY2(text.contains(detalle), qPrintable(text));
    }

    // The register by concept, general and by department: the totals of
    // earnings, deductions and provisions equal the stored lines to the cent.
    void detalladoConceptos_data()
    {
        QTest::addColumn<P::TipoReporte>("tipo");
        QTest::addColumn<QString>("sufijo");
        QTest::newRow("General") << P::TipoReporte::General << "";
        QTest::newRow("Por Departamentos")
            << P::TipoReporte::PorDepartamentos << " del departamento";
    }
    void detalladoConceptos()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        QFETCH(P::TipoReporte, tipo);
        QFETCH(QString, sufijo);
        m_session->installTemplates(
            {"quelvaroDetalladoConceptos.fr3", "quelvaroDetalladoConceptosCC.fr3"});
        ScopedMessageRecorder recorder;
        PdfReportPresenter presenter(m_session->path(QStringLiteral("pdf")));
        ScopedReportPresenter scoped(&presenter);
        QVERIFY(Reportes::imprime(reporte(12, [tipo](P &p) { p.tipoReporte = tipo; })));
        QCOMPARE(messages(recorder), QStringList());
        QCOMPARE(presenter.written().size(), 1);
        const QString text = pdfText(presenter.written().first());
        const QString periodo7 = QStringLiteral("r.periodo = 7");
        // Each label is paired with the concept kinds whose stored lines it must equal. In the
        // by-department run the labels carry the " del departamento" suffix.
        const struct
        {
            const char *label;
            const char *tipos;
        } totales[] = {{"Total percepciones", "'P'"},
                       {"Total deducciones", "'D'"},
                       {"Total provisiones", "'O'"}};
        for (const auto &t : totales) {
            const qint64 stored = lineas(*m_session, QLatin1String(t.tipos), periodo7);
            QVERIFY(stored > 0);
            // sumaTotales adds up every occurrence of the label, so the per-department totals must
            // sum to the stored lines of period 7.
            QCOMPARE(dinero(sumaTotales(text, QLatin1String(t.label) + sufijo)), dinero(stored));
        }
        QVERIFY(text.contains(QStringLiteral("EJERCICIO: 2024 NOMINA: 1")));
        // The "Departamento: " headings appear only when the suffix is in use.
        QCOMPARE(text.contains(QStringLiteral("Departamento: ")), !sufijo.isEmpty());
    }

    // The employees between two dates, by company or by department: the count
    // and the sum of daily wages equal the stored employees.
    void empleados_data()
    {
        QTest::addColumn<P::TipoReporte>("tipo");
        QTest::addColumn<bool>("departamentos");
        QTest::newRow("General") << P::TipoReporte::General << false;
        QTest::newRow("Por Departamentos") << P::TipoReporte::PorDepartamentos << true;
    }
    void empleados()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        QFETCH(P::TipoReporte, tipo);
        QFETCH(bool, departamentos);
        m_session->installTemplates({"quelvaroEmpleados.fr3", "quelvaroEmpleadosCC.fr3"});
        ScopedMessageRecorder recorder;
        PdfReportPresenter presenter(m_session->path(QStringLiteral("pdf")));
        ScopedReportPresenter scoped(&presenter);
        QVERIFY(Reportes::imprime(reporte(4, [tipo](P &p) {
            p.tipoReporte = tipo;
            p.del = QDate(2024, 1, 1);
            p.al = QDate(2024, 6, 30);
        })));
        QCOMPARE(messages(recorder), QStringList());
        QCOMPARE(presenter.written().size(), 1);
        const QString text = pdfText(presenter.written().first());
        // This matches employees hired on or before the end date who have not left, or left on or
        // after the start date, so their employment overlaps 1 January to 30 June. The count and
        // the wage sum share this filter.
        const QString filtro =
            QStringLiteral("from empleados where empresa = 1 and fecha_ingreso <= '2024-06-30' and "
                           "(fecha_baja is null or fecha_baja >= '2024-01-01')");
        const qint64 cuantos =
            m_session->storedValue(QStringLiteral("select count(*) ") + filtro).toLongLong();
        const qint64 sueldos =
            m_session->storedValue(QStringLiteral("select sum(sueldo_diario_cent) ") + filtro)
                .toLongLong();
        QVERIFY(cuantos > 0);
        // The label embeds the count, so finding it checks the count. The first amount after it
        // must be the sum of the daily wages.
        const QString etiqueta = QStringLiteral("Total general (%1 empleados)").arg(cuantos);
        QVERIFY2(text.contains(etiqueta), qPrintable(text.right(2000)));
        QCOMPARE(dinero(sumaTotales(text, etiqueta)), dinero(sueldos));
        // The dates are printed as yyyyMMdd.
        QVERIFY(text.contains(QStringLiteral("Del: 20240101 Al: 20240630")));
        QCOMPARE(text.contains(QStringLiteral("Total departamento")), departamentos);
    }

    // Taxable, exempt and income tax per employee of period 7: the grand
    // totals of earnings, taxable, exempt and tax (concept 201) to the cent.
    void gravableExento()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        m_session->installTemplates({"quelvaroGravableExentoISR.fr3"});
        ScopedMessageRecorder recorder;
        PdfReportPresenter presenter(m_session->path(QStringLiteral("pdf")));
        ScopedReportPresenter scoped(&presenter);
        QVERIFY(Reportes::imprime(reporte(5)));
        QCOMPARE(messages(recorder), QStringList());
        QCOMPARE(presenter.written().size(), 1);
        const QString text = pdfText(presenter.written().first());
        const QString periodo7 = QStringLiteral("r.periodo = 7");
        const qint64 percepciones = lineas(*m_session, QStringLiteral("'P'"), periodo7);
        // The taxable part is summed straight from the period's earning lines, without the join to
        // the receipts that lineas uses.
        const qint64 gravado =
            m_session
                ->storedValue(QStringLiteral(
                    "select sum(l.gravado_cent) from nomina_lineas l join conceptos k on "
                    "k.concepto = l.concepto where l.empresa = 1 and l.tipo_nomina = 1 and "
                    "l.ayo_operacion = 2024 and l.periodo = 7 and k.tipo = 'P'"))
                .toLongLong();
        const qint64 isr = lineas(*m_session, QStringLiteral("'D'"),
                                  periodo7 + QStringLiteral(") and (l.concepto = 201"));
        QVERIFY(isr > 0);
        const QStringList total = totalGeneral(text);
        // Six amounts follow the label, and only the first four are checked.
        QCOMPARE(total.size(), 6);
        QCOMPARE(total.mid(0, 4), (QStringList{dinero(percepciones), dinero(gravado),
                                               dinero(percepciones - gravado), dinero(isr)}));
        QVERIFY(text.contains(QStringLiteral("NOMINA: 1 PERIODO: 7 EJERCICIO: 2024")));
    }

    // Overtime per employee of period 7, general or by department from one
    // template: the grand total equals the stored overtime lines (concepts 5,
    // 6, 7 and 8) to the cent.
    void tiempoExtra_data()
    {
        QTest::addColumn<P::TipoReporte>("tipo");
        QTest::addColumn<bool>("departamentos");
        QTest::newRow("General") << P::TipoReporte::General << false;
        QTest::newRow("Por Departamentos") << P::TipoReporte::PorDepartamentos << true;
    }
    void tiempoExtra()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        QFETCH(P::TipoReporte, tipo);
        QFETCH(bool, departamentos);
        m_session->installTemplates({"quelvaroTiempoExtraEmpleado.fr3"});
        ScopedMessageRecorder recorder;
        PdfReportPresenter presenter(m_session->path(QStringLiteral("pdf")));
        ScopedReportPresenter scoped(&presenter);
        QVERIFY(Reportes::imprime(reporte(7, [tipo](P &p) { p.tipoReporte = tipo; })));
        QCOMPARE(messages(recorder), QStringList());
        QCOMPARE(presenter.written().size(), 1);
        const QString text = pdfText(presenter.written().first());
        const qint64 extra =
            lineas(*m_session, QStringLiteral("'P'"),
                   QStringLiteral("r.periodo = 7) and (l.concepto in (5, 6, 7, 8)"));
        QVERIFY(extra > 0);
        const QStringList total = totalGeneral(text);
        // The grand total has nine amounts, and the last is the overtime pay.
        QCOMPARE(total.size(), 9);
        QCOMPARE(total.last(), dinero(extra));
        QCOMPARE(text.contains(QStringLiteral("Total departamento")), departamentos);
    }

    // Absences and leaves of period 7 (concepts 108 to 111), general or by
    // department from one template: the number of records and the days equal the
    // stored incidents.
    void ausentismos_data()
    {
        QTest::addColumn<P::TipoReporte>("tipo");
        QTest::addColumn<bool>("departamentos");
        QTest::newRow("General") << P::TipoReporte::General << false;
        QTest::newRow("Por Departamentos") << P::TipoReporte::PorDepartamentos << true;
    }
    void ausentismos()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        QFETCH(P::TipoReporte, tipo);
        QFETCH(bool, departamentos);
        m_session->installTemplates({"quelvaroAusentismos.fr3"});
        ScopedMessageRecorder recorder;
        PdfReportPresenter presenter(m_session->path(QStringLiteral("pdf")));
        ScopedReportPresenter scoped(&presenter);
        QVERIFY(Reportes::imprime(reporte(1, [tipo](P &p) { p.tipoReporte = tipo; })));
        QCOMPARE(messages(recorder), QStringList());
        QCOMPARE(presenter.written().size(), 1);
        const QString text = pdfText(presenter.written().first());
        // The incidents are counted from their own table, not from the receipt lines.
        const QString filtro = QStringLiteral(
            "from incidencias where empresa = 1 and tipo_nomina = 1 and ayo_operacion = 2024 and "
            "periodo = 7 and concepto in (108, 109, 110, 111)");
        const qint64 registros =
            m_session->storedValue(QStringLiteral("select count(*) ") + filtro).toLongLong();
        const qint64 dias =
            m_session->storedValue(QStringLiteral("select sum(dias) ") + filtro).toLongLong();
        // The report must contain at least two records.
        QVERIFY(registros > 1);
        const QString etiqueta = QStringLiteral("Total general (%1 registros)").arg(registros);
        QVERIFY2(text.contains(etiqueta), qPrintable(text.right(2000)));
        // The days print with two decimals, so the parsed total is in hundredths. For example, 14
        // days printed "14.00" gives 1400 = 14 * 100.
        QCOMPARE(sumaTotales(text, etiqueta), dias * 100);
        QCOMPARE(text.contains(QStringLiteral("Total departamento")), departamentos);
    }

    // Overtime of the year month by month (concepts 5 and 6 of the ordinary
    // payrolls of every type): the grand total's hours and pay equal the stored
    // lines to the cent, and the months add up to the year.
    void tiempoExtraAnual()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        m_session->installTemplates({"quelvaroTiempoExtraAnual.fr3"});
        ScopedMessageRecorder recorder;
        PdfReportPresenter presenter(m_session->path(QStringLiteral("pdf")));
        ScopedReportPresenter scoped(&presenter);
        QVERIFY(Reportes::imprime(reporte(8)));
        QCOMPARE(messages(recorder), QStringList());
        QCOMPARE(presenter.written().size(), 1);
        const QString text = pdfText(presenter.written().first());
        // This has no payroll-type filter: every type's ORD receipts of 2024 count, but only
        // concepts 5 and 6.
        const QString lineasExtra = QStringLiteral(
            "from recibos r join nomina_lineas l on l.empresa = r.empresa and l.tipo_nomina = "
            "r.tipo_nomina and l.ayo_operacion = r.ayo_operacion and l.periodo = r.periodo and "
            "l.nomina = r.nomina and l.codigo = r.codigo where r.empresa = 1 and "
            "r.ayo_operacion = 2024 and r.nomina = 'ORD' and l.concepto in (5, 6)");
        // Hours are fractional, so they become hundredths through rounding. For example, 12.5
        // hours gives 1250.
        const qint64 horas =
            qRound64(m_session->storedValue(QStringLiteral("select sum(l.unidades) ") + lineasExtra)
                         .toDouble() *
                     100);
        const qint64 importe =
            m_session->storedValue(QStringLiteral("select sum(l.importe_cent) ") + lineasExtra)
                .toLongLong();
        QVERIFY(horas > 0);
        const QRegularExpressionMatch total =
            QRegularExpression(
                QStringLiteral("Total general \\(\\d+ empleados?\\):((?:\\s+[-\\d,.]+)+)"))
                .match(text);
        QVERIFY2(total.hasMatch(), qPrintable(text.right(2000)));
        const QStringList cifras = total.captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // There are fourteen amounts: twelve monthly hour totals, then the year's hours, then the
        // pay.
        QCOMPARE(cifras.size(), 14);
        qint64 meses = 0;
        for (int m = 0; m < 12; ++m)
            meses += qRound64(QString(cifras.at(m)).remove(QLatin1Char(',')).toDouble() * 100);
        QCOMPARE(meses, horas);
        // The year's hours print with two decimals and group separators, so dinero formats the
        // hundredths the same way.
        QCOMPARE(cifras.at(12), dinero(horas));
        QCOMPARE(cifras.at(13), dinero(importe));
    }

    // Report 6, the workbook: the titles, the names, one row per company,
    // centre and concept, and the amounts of each kind equal the stored lines
    // of period 7 to the cent.
    void sabana()
    {
        ScopedMessageRecorder recorder;
        const QString archivo = m_session->path(QStringLiteral("sabana.xlsx"));
        // The second argument names the workbook to write. Without it, as in sabanaExistente, the
        // fixed name in the working folder is used.
        QVERIFY(Reportes::imprime(reporte(6), archivo));
        QCOMPARE(messages(recorder), QStringList());
        // readBack returns the cells as JSON, or an "error" entry whose text is shown on failure.
        const QJsonObject libro = XlsTest::readBack(archivo);
        QVERIFY2(!libro.contains(QStringLiteral("error")),
                 qPrintable(libro.value(QStringLiteral("error")).toString()));
        // Cells are keyed by (row, column) so any position can be looked up directly; a missing
        // cell reads as an undefined value.
        QMap<std::pair<int, int>, QJsonValue> celdas;
        for (const QJsonValue &c : libro.value(QStringLiteral("cells")).toArray())
            celdas.insert({c[QStringLiteral("row")].toInt(), c[QStringLiteral("col")].toInt()},
                          c[QStringLiteral("value")]);
        QCOMPARE(celdas.value({1, 1}).toString(),
                 QStringLiteral("TOTAL DE PERCEPCIONES-DEDUCCIONES POR CC"));
        QCOMPARE(celdas.value({3, 4}).toString(), QStringLiteral("tipo"));
        QCOMPARE(celdas.value({3, 8}).toString(), QStringLiteral("importe"));
        QMap<QString, qint64> porTipo;
        int renglones = 0;
        // Data rows start at row 4 and end at the first row with no column 0. Column 0 must be
        // company 1, column 4 holds the kind and column 8 the amount, which is rounded to cents.
        for (int r = 4; celdas.contains({r, 0}); ++r, ++renglones) {
            QCOMPARE(celdas.value({r, 0}).toDouble(), 1.0);
            porTipo[celdas.value({r, 4}).toString()] +=
                qRound64(celdas.value({r, 8}).toDouble() * 100);
        }
        // More than ten rows are required, so the totals below cannot be met by a near-empty
        // sheet.
        QVERIFY(renglones > 10);
        const QString periodo7 = QStringLiteral("r.periodo = 7");
        QCOMPARE(porTipo.value(QStringLiteral("P")), lineas(*m_session, "'P'", periodo7));
        QCOMPARE(porTipo.value(QStringLiteral("D")), lineas(*m_session, "'D'", periodo7));
        QCOMPARE(porTipo.value(QStringLiteral("O")), lineas(*m_session, "'O'", periodo7));
        QVERIFY(porTipo.value(QStringLiteral("P")) > 0);
    }

    // The workbook under its own name in the working folder: an existing one
    // is replaced only when the user says so, and a run with no rows leaves it
    // as it was (it is never deleted before the new one is written).
    void sabanaExistente_data()
    {
        QTest::addColumn<bool>("respuesta");
        QTest::addColumn<int>("ayo");
        QTest::addColumn<bool>("reemplazado");
        QTest::addColumn<QStringList>("dichos");
        // The question is recorded as "title|text", the same form that messages() builds.
        const QString pregunta =
            QStringLiteral("Atención!!!|Ya existe el reporte, desea reemplazarlo?");
        // Answering no asks the question, then reports the cancellation; imprime returns false and
        // the old file stays.
        QTest::newRow("no") << false << 2024 << false
                            << QStringList{pregunta, "Atención!!!|Proceso Cancelado"};
        // With 1999 there are no rows, so no question is asked and the scripted answer goes
        // unused; the old file is kept.
        QTest::newRow("sin filas")
            << true << 1999 << false << QStringList{"Atención!!!|" + Reportes::mensajeSinDatos()};
        QTest::newRow("si") << true << 2024 << true << QStringList{pregunta};
    }
    void sabanaExistente()
    {
        QFETCH(bool, respuesta);
        QFETCH(int, ayo);
        QFETCH(bool, reemplazado);
        QFETCH(QStringList, dichos);
        // The file is seeded with known bytes before the run, so the check at the end can tell
        // whether it was replaced.
        const QString archivo = QDir(Paths::workDir()).filePath(QStringLiteral("TotPerDed.xlsx"));
        QFile anterior(archivo);
        QVERIFY(anterior.open(QIODevice::WriteOnly | QIODevice::Truncate));
        anterior.write("libro anterior");
        anterior.close();
        ScopedMessageRecorder recorder;
        // The scripted answer is given to the replace question, if it is asked.
        recorder.scriptAnswers({respuesta});
        QCOMPARE(Reportes::imprime(reporte(6, [ayo](P &p) { p.ayo = ayo; })), reemplazado);
        QCOMPARE(messages(recorder), dichos);
        QFile escrito(archivo);
        QVERIFY(escrito.open(QIODevice::ReadOnly));
        // The content is the marker exactly when the workbook was not replaced.
        QCOMPARE(escrito.readAll() == "libro anterior", !reemplazado);
        // No temporary file may be left in the working folder in any of the three cases.
        QVERIFY(!QDir(Paths::workDir()).entryList(QDir::Files).join(' ').contains(".tmp"));
    }

    // The last wage change, by company or by cost centre: the employee count
    // and the wages before and after equal the procedure's rows to the cent.
    void ultimoSueldo_data()
    {
        QTest::addColumn<P::TipoReporte>("tipo");
        QTest::addColumn<bool>("departamentos");
        QTest::newRow("General") << P::TipoReporte::General << false;
        QTest::newRow("Por Departamentos") << P::TipoReporte::PorDepartamentos << true;
    }
    void ultimoSueldo()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        QFETCH(P::TipoReporte, tipo);
        QFETCH(bool, departamentos);
        m_session->installTemplates({"quelvaroUltimoMS.fr3", "quelvaroUltimoMSCC.fr3"});
        qint64 anterior = 0;
        qint64 actual = 0;
        int filas = 0;
        {
            // The expected figures come from the same procedure the report uses, and the query's
            // result goes out of scope at the closing brace, before imprime runs.
            const Gateway::Query query = m_session->nomina().obtenReportesUltimoMS(1, 2024);
            QVERIFY(query);
            for (const Row &row : query->allRows()) {
                ++filas;
                // Columns 10 and 11 are the wages before and after, read as doubles and rounded to
                // cents.
                anterior += qRound64(row.value(10).toDouble() * 100);
                actual += qRound64(row.value(11).toDouble() * 100);
            }
        }
        QVERIFY(filas > 0);
        ScopedMessageRecorder recorder;
        PdfReportPresenter presenter(m_session->path(QStringLiteral("pdf")));
        ScopedReportPresenter scoped(&presenter);
        QVERIFY(Reportes::imprime(reporte(10, [tipo](P &p) { p.tipoReporte = tipo; })));
        QCOMPARE(messages(recorder), QStringList());
        QCOMPARE(presenter.written().size(), 1);
        const QString text = pdfText(presenter.written().first());
        const QRegularExpressionMatch m =
            QRegularExpression(
                QStringLiteral("Total general \\((\\d+) empleados?\\):\\s+(\\S+)\\s+(\\S+)"))
                .match(text);
        QVERIFY2(m.hasMatch(), qPrintable(text.right(1500)));
        QCOMPARE(m.captured(1).toInt(), filas);
        QCOMPARE(m.captured(2), dinero(anterior));
        QCOMPARE(m.captured(3), dinero(actual));
        // The by-department run prints cost-centre subtotals under this label.
        QCOMPARE(text.contains(QStringLiteral("Total centro de costos")), departamentos);
        QVERIFY(text.contains(QStringLiteral("EJERCICIO: 2024 NOMINA: 1")));
    }

    // The statement each report sends (the demo database may answer with no rows).
    void sentencia_data()
    {
        QTest::addColumn<P>("p");
        QTest::addColumn<QString>("expected");
        const auto porMes = [](P &p) { p.porMes = P::Mes::PorMes; };
        const auto departamentos = [](P &p) { p.tipoReporte = P::TipoReporte::PorDepartamentos; };
        // Every expected statement begins with a space and is compared exactly, and the trace
        // records the first one sent.
        QTest::newRow("1") << reporte(1)
                           << QStringLiteral(
                                  " exec Obten_QuelvaroIncapacidadesAnuales 1,7,2024,1,4471");
        // Report 1 sends its statement even when no kind is chosen.
        QTest::newRow("1 sin nominas, no las revisa")
            << ninguna(reporte(1))
            << QStringLiteral(" exec Obten_QuelvaroIncapacidadesAnuales 1,7,2024,1,4471");
        QTest::newRow("2 por mes, Todas y Aguinaldo") << reporte(2, [](P &p) {
            p.porMes = P::Mes::PorMes;
            p.nominas.at(AGI) = true;
        }) << QStringLiteral(" exec Obten_QuelvaroPoliza 1,0,2024,'6','''AGI''',1,4471");
        QTest::newRow("3 por mes")
            << reporte(3, porMes)
            << QStringLiteral(" exec Obten_QuelvaroImpuestoSobreNomina 1,0,2024,'6',4471");
        QTest::newRow("4 por departamentos") << reporte(4, [](P &p) {
            p.tipoReporte = P::TipoReporte::PorDepartamentos;
            p.al = QDate(2024, 3, 31);
        }) << QStringLiteral(" exec Obten_QuelvaroReporteEmpleados '20240201','20240331',2,4471");
        QTest::newRow("5 solo periodo")
            << reporte(5) << QStringLiteral(" exec Obten_QuelvaroGravaExenISR 1,7,2024,'',4471");
        QTest::newRow("5 por mes")
            << reporte(5, porMes)
            << QStringLiteral(" exec Obten_QuelvaroGravaExenISR 1,0,2024,'6',4471");
        // Report 6 keeps period 7 in both modes and switches between 'MES' and 'PER'.
        QTest::newRow("6 por mes") << reporte(6, porMes)
                                   << QStringLiteral(" exec Obten_QuelvaroSabanaxCentros "
                                                     "1,7,2024,'6','MES','''ORD'',''FIN'',''VAC'','"
                                                     "'VAL'',''PTU'',''AGI'',''OTR''',4471");
        QTest::newRow("6 periodo") << reporte(6)
                                   << QStringLiteral(" exec Obten_QuelvaroSabanaxCentros "
                                                     "1,7,2024,'','PER','''ORD'',''FIN'',''VAC'',''"
                                                     "VAL'',''PTU'',''AGI'',''OTR''',4471");
        QTest::newRow("7") << reporte(7, departamentos)
                           << QStringLiteral(
                                  " exec Obten_QuelvaroTiempoExtraxEmpelado 1,7,2024,'',2,4471");
        QTest::newRow("8") << reporte(8)
                           << QStringLiteral(
                                  " exec Obten_QuelvaroTiempoExtraAnual 0,0,2024,1,4471");
        // For report 9, general sends 2 in the second-to-last position and by departments sends 1.
        QTest::newRow("9 general")
            << reporte(9) << QStringLiteral(" exec Obten_QuelvaroComparativo 1,0,0,0,0,2,4471");
        QTest::newRow("9 por departamentos")
            << reporte(9, departamentos)
            << QStringLiteral(" exec Obten_QuelvaroComparativo 1,0,0,0,0,1,4471");
        QTest::newRow("10") << reporte(10)
                            << QStringLiteral(" exec Obten_QuelvaroUltimaMS 1,2024,4471");
        // A range of 5 to 8 with Agregar, detail by period and two kinds sends 'P' and 3. The
        // by-departments row below sends 'C' and 1.
        QTest::newRow("11 rango, activo, detalle")
            << reporte(11,
                       [](P &p) {
                           p.periodo = 5;
                           p.periodo2 = 8;
                           p.activo = P::Activo::Agregar;
                           p.detallePorPeriodo = true;
                           p.nominas.at(ORD) = true;
                           p.nominas.at(FIN) = true;
                       })
            << QStringLiteral(
                   " exec dbo.QuelvaroObtenNomina15x11 1,5,8,2024,'P','''ORD'',''FIN''','',3,4471");
        QTest::newRow("11 por departamentos")
            << reporte(11, departamentos)
            << QStringLiteral(" exec dbo.QuelvaroObtenNomina15x11 "
                              "1,7,7,2024,'C','''ORD'',''FIN'',''VAC'',''VAL'',''PTU'',''AGI'',''"
                              "OTR''','',1,4471");
        QTest::newRow("12 por departamentos")
            << reporte(12, departamentos)
            << QStringLiteral(" exec dbo.quelvaroDetalladoConceptos "
                              "1,'''ORD'',''FIN'',''VAC'',''VAL'',''PTU'',''AGI'',''OTR''',2024,7,'"
                              "',2,'',4471");
    }
    void sentencia()
    {
        QFETCH(P, p);
        QFETCH(QString, expected);
        ScopedMessageRecorder recorder;
        RecordingReportPresenter presenter;
        ScopedReportPresenter scoped(&presenter);
        m_session->sent.clear();
        // The result is not checked, because the demo database may answer with no rows; only the
        // first statement sent matters.
        Reportes::imprime(p);
        const QStringList sent = m_session->takeStatements();
        QVERIFY2(!sent.isEmpty(), "nothing sent");
        QCOMPARE(sent.first(), expected);
    }
};

// QTEST_MAIN supplies main() and runs every private slot in order. The moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestReportes)
#include "tst_reportes.moc"
