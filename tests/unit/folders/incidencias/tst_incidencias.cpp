// The incident history folder's actions on the demo database: the year and
// concept lists (numbers right-aligned in five), the two arguments with the
// boxes taking precedence over the lists, the statement each button sends
// (the padded texts as they are), the rows against the stored incidents, the
// report's template and variables, the refusals that send nothing and a
// failed query that is not called finished.

#include "support/TestSession.h"

#include "core/Messages.h"
#include "folders/incidencias/Incidencias.h"
#include "output/report/ReportPresenter.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <QTest>

Q_DECLARE_METATYPE(ParametrosIncidencias)

namespace {

using P = ParametrosIncidencias;

// The exact no-data text shown when a query finds no rows for the report; sinFilas expects it as a
// Stop message titled "Atención!!!".
const QString kSinDatos =
    QStringLiteral("El reporte no puede ser generado, no se encontro información.");

P con(const QString &ayo, bool todosAyos, const QString &concepto, bool todosConceptos)
{
    P p;
    p.ayo = ayo;
    p.todosAyos = todosAyos;
    p.concepto = concepto;
    p.todosConceptos = todosConceptos;
    return p;
}

// Flattens the recorded entries into "Kind|title|text" strings, so a whole sequence of messages
// checks in one QCOMPARE. Any kind other than Stop, Alert or Info is printed as YesNo.
QStringList messages(const MessageRecorder &recorder)
{
    QStringList list;
    for (const MessageRecorder::Entry &e : recorder.entries()) {
        const char *kind = e.kind == MsgKind::Stop    ? "Stop"
                           : e.kind == MsgKind::Alert ? "Alert"
                           : e.kind == MsgKind::Info  ? "Info"
                                                      : "YesNo";
        list.append(QString::fromLatin1(kind) + QLatin1Char('|') + e.title + QLatin1Char('|') +
                    e.text);
    }
    return list;
}

// The expected screen or report statement. The arguments are appended verbatim, so the padded
// items keep their blanks, as in historico("  108, 2024, 4471").
QString historico(const QString &args)
{
    return QStringLiteral(" exec QuelvaroGetHistoricoIncidencias ") + args;
}

} // namespace

class TestIncidencias : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestSession> m_session;

private slots:
    // Runs once for the whole class. The report template must be installed before reporte prints.
    // Key 4471 with companies 1 and 3 is the selection the other slots assume: each historico ends
    // in 4471, and pantalla rejects rows of company 2.
    void initTestCase()
    {
        m_session = std::make_unique<TestSession>();
        m_session->installTemplates({"listadoIncidencias.fr3"});
        QVERIFY(m_session->connected());
        QVERIFY(m_session->choose(4471, {1, 3}));
    }
    void cleanupTestCase() { m_session.reset(); }

    void item_data()
    {
        QTest::addColumn<QVariant>("numero");
        QTest::addColumn<QString>("item");
        // Items are right-aligned to width five: 2024 becomes " 2024" and 108 becomes "  108". The
        // text " 30 " comes out as "   30", the same as the number 30 would.
        QTest::newRow("a year") << QVariant(2024) << " 2024";
        QTest::newRow("a concept") << QVariant(108) << "  108";
        QTest::newRow("a text with blanks") << QVariant(QStringLiteral(" 30 ")) << "   30";
    }
    void item()
    {
        QFETCH(QVariant, numero);
        QFETCH(QString, item);
        QCOMPARE(Incidencias::item(numero), item);
    }

    // The concepts, then the years, as the page fills them.
    void listas()
    {
        // The recorder keeps the messages only for this scope. takeStatements is called first to
        // drop anything sent earlier, so the comparison below sees only this slot's two queries.
        ScopedMessageRecorder recorder;
        m_session->takeStatements();
        QCOMPARE(Incidencias::itemsConceptos(),
                 (QStringList{"   30", "  108", "  109", "  110", "  111"}));
        QCOMPARE(Incidencias::itemsAyos(), (QStringList{" 2024", " 2023", " 2022"}));
        // The concept query must come before the year query, in the same order as the two calls
        // above.
        QCOMPARE(m_session->takeStatements(),
                 (QStringList{"exec QuelvaroGetConceptosDeIncidencias ",
                              "exec QuelvaroGetOperationYears "}));
        QCOMPARE(messages(recorder), QStringList());
    }

    // The boxes take precedence over the lists; the items go as they are.
    void argumentos_data()
    {
        QTest::addColumn<P>("p");
        QTest::addColumn<QString>("years");
        QTest::addColumn<QString>("concepto");
        QTest::addColumn<QStringList>("variables");
        QTest::newRow("both boxes ticked") << con(" 2024", true, "  108", true) << "0"
                                           << "0" << QStringList{"'Todos'", "'Todos'"};
        QTest::newRow("2012 with its leading blank, every concept")
            << con(" 2012", false, "   30", true) << " 2012"
            << "0" << QStringList{"' 2012'", "'Todos'"};
        QTest::newRow("every year, one concept") << con(" 2023", true, "  109", false) << "0"
                                                 << "  109" << QStringList{"'Todos'", "'  109'"};
        QTest::newRow("an empty year list with its box ticked")
            << con("", true, "  110", false) << "0"
            << "  110" << QStringList{"'Todos'", "'  110'"};
    }
    void argumentos()
    {
        QFETCH(P, p);
        QFETCH(QString, years);
        QFETCH(QString, concepto);
        QFETCH(QStringList, variables);
        const Incidencias::ArgumentosIncidencias a = Incidencias::argumentos(p);
        QCOMPARE(a.years, years);
        QCOMPARE(a.concepto, concepto);
        // revisa must find nothing to refuse in any row, because each list here has either a
        // ticked box or a non-empty item.
        QCOMPARE(Incidencias::revisa(p), QString());
        QStringList got;
        // Only Years and Concepto are collected, in the order they come. Every variable, collected
        // or not, must be in category ZUNT.
        for (const ReportVariable &v : Incidencias::variables(p)) {
            QCOMPARE(v.category, QStringLiteral("ZUNT"));
            if (v.name == QLatin1String("Years") || v.name == QLatin1String("Concepto"))
                got.append(v.value);
        }
        QCOMPARE(got, variables);
    }

    // "Consultar Datos": one statement, the concept first, the padded texts and
    // key as they are; the rows are the stored incidents of the chosen companies.
    void pantalla_data()
    {
        QTest::addColumn<P>("p");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("condicion");
        // The arguments are the concept, the year and the key, joined by plain commas, so a blank
        // after a comma comes from the padded item. " 2024" gives "  108, 2024", while the year
        // "0" gives "  111,0".
        QTest::newRow("absences of 2024")
            << con(" 2024", false, "  108", false) << historico("  108, 2024, 4471")
            << "concepto = 108 and ayo_operacion = 2024";
        QTest::newRow("every concept of 2023")
            << con(" 2023", false, "  108", true) << historico("0, 2023, 4471")
            << "ayo_operacion = 2023";
        QTest::newRow("the chosen year is ignored with the box ticked")
            << con(" 2023", true, "  111", false) << historico("  111,0, 4471") << "concepto = 111";
    }
    void pantalla()
    {
        QFETCH(P, p);
        QFETCH(QString, statement);
        QFETCH(QString, condicion);
        ScopedMessageRecorder recorder;
        m_session->takeStatements();

        const Incidencias::Consulta c = Incidencias::CargaIncidencias(p);

        QVERIFY(c.realizada);
        QCOMPARE(m_session->takeStatements(), QStringList{statement});
        QCOMPARE(messages(recorder), QStringList());
        // The expected count and day total are computed straight from the stored incidents of
        // companies 1 and 3 under the same condition. Column 0 of the row holds the count and
        // column 1 the sum.
        const Row esperado =
            m_session
                ->stored(QStringLiteral("select count(*), sum(dias) from incidencias where "
                                        "empresa in (1, 3) and %1")
                             .arg(condicion))
                .value(0);
        // Requires at least one stored incident, so an empty result cannot pass by matching an
        // empty expectation.
        QVERIFY(esperado.value(0).toInt() > 0);
        QCOMPARE(c.filas.size(), esperado.value(0).toInt());
        qint64 dias = 0;
        for (const Row &row : c.filas) {
            QVERIFY(row.value(Incidencias::ColEmpresa).toInt() != 2);
            QCOMPARE(row.value(Incidencias::ColFechaInicio).typeId(), QMetaType::QDate);
            // Column 11 is taken as the days column; its total over all rows must equal the stored
            // sum(dias).
            dias += row.value(11).toLongLong();
        }
        QCOMPARE(dias, esperado.value(1).toLongLong());
    }

    // An empty list whose box is not ticked refuses, and nothing is sent.
    void rechazos_data()
    {
        QTest::addColumn<bool>("imprimir");
        QTest::addColumn<P>("p");
        QTest::addColumn<QString>("mensaje");
        // Each refusal is generated once for each button, which gives four rows in all.
        for (const bool imprimir : {false, true}) {
            const char *boton = imprimir ? "Imprimir Reporte" : "Consultar Datos";
            QTest::addRow("%s without years", boton)
                << imprimir << con("", false, "  108", false) << "Debe indicar un año a consultar.";
            QTest::addRow("%s without concepts", boton)
                << imprimir << con(" 2024", false, "", false)
                << "Debe indicar un concepto a consultar.";
        }
    }
    void rechazos()
    {
        QFETCH(bool, imprimir);
        QFETCH(P, p);
        QFETCH(QString, mensaje);
        ScopedMessageRecorder recorder;
        RecordingReportPresenter presenter;
        ScopedReportPresenter scoped(&presenter);
        m_session->takeStatements();
        // revisa must return the refusal text on its own. The button action must then fail, show
        // exactly that text as one Stop message, send no statement and open no preview.
        QCOMPARE(Incidencias::revisa(p), mensaje);

        QVERIFY(!(imprimir ? Incidencias::imprimeReporte(p)
                           : Incidencias::CargaIncidencias(p).realizada));

        QCOMPARE(messages(recorder), QStringList{QStringLiteral("Stop|Atención!!!|") + mensaje});
        QCOMPARE(m_session->takeStatements(), QStringList());
        QCOMPARE(presenter.previews.size(), 0);
    }

    // No rows is a finished query for the screen and the no-data message for the report.
    void sinFilas()
    {
        // Key 4472 with company 99 is a selection for which the query is expected to return no
        // rows. The scope guard puts key 4471 back even when a check returns early, so later slots
        // keep their selection.
        QVERIFY(m_session->choose(4472, {99}));
        const auto restore = qScopeGuard([] { TestSession::useKey(4471); });
        ScopedMessageRecorder recorder;
        RecordingReportPresenter presenter;
        ScopedReportPresenter scoped(&presenter);
        const P p = con(" 2024", true, "   30", true);
        const Incidencias::Consulta c = Incidencias::CargaIncidencias(p);
        QVERIFY(c.realizada);
        QVERIFY(c.filas.isEmpty());
        // The same empty result is a finished query for the screen but a refusal with kSinDatos
        // for the report. Each action sends its own statement, so the same text appears twice.
        QVERIFY(!Incidencias::imprimeReporte(p));
        QCOMPARE(messages(recorder), QStringList{QStringLiteral("Stop|Atención!!!|") + kSinDatos});
        QCOMPARE(m_session->takeStatements(),
                 (QStringList{historico("0,0, 4472"), historico("0,0, 4472")}));
        QCOMPARE(presenter.previews.size(), 0);
    }

    // A query the database refuses: its error box only, never "no rows" or a finished query.
    void fallo()
    {
        // Renaming the table makes the query fail. storedValue gives a null QVariant for a
        // statement that returns no value. The table is renamed back before any QVERIFY, so a
        // failing check cannot leave it renamed for later slots.
        QCOMPARE(m_session->storedValue(
                     QStringLiteral("alter table incidencias rename to incidencias_fuera")),
                 QVariant());
        ScopedMessageRecorder recorder;
        RecordingReportPresenter presenter;
        ScopedReportPresenter scoped(&presenter);
        const P p = con(" 2024", false, "  108", false);
        const Incidencias::Consulta c = Incidencias::CargaIncidencias(p);
        const bool impreso = Incidencias::imprimeReporte(p);
        QCOMPARE(m_session->storedValue(
                     QStringLiteral("alter table incidencias_fuera rename to incidencias")),
                 QVariant());

        QVERIFY(!c.realizada);
        QVERIFY(!impreso);
        // There is one error box per call, both titled with the data-control error. There is no
        // no-data message, and neither call reports success.
        QCOMPARE(recorder.entries().size(), 2);
        for (const MessageRecorder::Entry &e : recorder.entries())
            QCOMPARE(e.title, QStringLiteral("Xailer: DataControls error"));
        QCOMPARE(presenter.previews.size(), 0);
    }

    // "Imprimir Reporte": asked for afresh with the report flag, through its template.
    void reporte()
    {
        ScopedMessageRecorder recorder;
        RecordingReportPresenter presenter;
        ScopedReportPresenter scoped(&presenter);
        m_session->takeStatements();
        // The report sends exactly one statement of its own rather than reusing rows from an
        // earlier screen query.
        QVERIFY(Incidencias::imprimeReporte(con(" 2024", false, "  109", false)));
        QCOMPARE(m_session->takeStatements(), QStringList{historico("  109, 2024, 4471")});
        QCOMPARE(messages(recorder), QStringList());
        QCOMPARE(presenter.previews.size(), 1);
        // Only the file name is compared, because the presenter receives the full path of the
        // installed template.
        QCOMPARE(QFileInfo(presenter.previews.first().fileName).fileName(),
                 QStringLiteral("listadoIncidencias.fr3"));
        QVERIFY(presenter.previews.first().pages > 0);
    }
};

// QTEST_MAIN supplies main(). The moc include is needed because the Q_OBJECT class is defined in
// this .cpp file.
QTEST_MAIN(TestIncidencias)
#include "tst_incidencias.moc"
