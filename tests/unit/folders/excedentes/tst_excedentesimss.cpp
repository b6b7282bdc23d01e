// The IMSS excess folder's actions on the demo database (settlements from
// January 2022 to each company's operating month of 2024): the year check,
// the date texts and variables of the templates, and what a press of
// "Imprimir" comes to: refused, the excess report, the report that says there
// is none, or a failed calculation that prints nothing.

#include "support/TestSession.h"

#include "core/AppData.h"
#include "core/Messages.h"
#include "folders/excedentes/ExcedentesIMSS.h"
#include "output/report/ReportPresenter.h"

#include <QFileInfo>
#include <QTest>

Q_DECLARE_METATYPE(ExcedentesIMSS::Resultado)

namespace {

using P = ParametrosExcedentesIMSS;
using R = ExcedentesIMSS::Resultado;

P rango(const QDate &de, const QDate &a)
{
    P p;
    p.de = de;
    p.a = a;
    return p;
}

QStringList messages(const MessageRecorder &recorder)
{
    QStringList list;
    for (const MessageRecorder::Entry &e : recorder.entries())
        list.append(e.title + QLatin1Char('|') + e.text);
    return list;
}

// The key goes as the session holds it, right-aligned in five.
QString excess(int key, const QString &de, const QString &a)
{
    return QStringLiteral("exec CalcularExcedentesImss %1,'%2','%3'").arg(key, 5).arg(de, a);
}

} // namespace

class TestExcedentesIMSS : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestSession> m_session;

private slots:
    void initTestCase()
    {
        m_session = std::make_unique<TestSession>();
        m_session->installTemplates({"excedentesIMSS.fr3", "noExcedentesIMSS.fr3"});
        QVERIFY(m_session->connected());
    }
    void cleanupTestCase() { m_session.reset(); }

    void textoFecha_data()
    {
        QTest::addColumn<QDate>("fecha");
        QTest::addColumn<QString>("texto");
        QTest::newRow("a one-digit day") << QDate(2024, 3, 5) << "  5 / Marzo /  2024";
        QTest::newRow("a two-digit day, the longest month")
            << QDate(2023, 9, 30) << " 30 / Septiembre /  2023";
        QTest::newRow("the initial date of the pickers") << P().de << " 24 / Octubre /  2012";
    }
    void textoFecha()
    {
        QFETCH(QDate, fecha);
        QFETCH(QString, texto);
        QCOMPARE(ExcedentesIMSS::textoFecha(fecha), texto);
    }

    // Only the years are compared.
    void revisa_data()
    {
        QTest::addColumn<P>("p");
        QTest::addColumn<QString>("mensaje");
        const QString anios =
            QStringLiteral("El rango de fechas no puede pertenecer a años distintos.");
        QTest::newRow("December to January") << rango({2023, 12, 1}, {2024, 1, 31}) << anios;
        QTest::newRow("backwards across a year") << rango({2024, 1, 1}, {2023, 12, 31}) << anios;
        QTest::newRow("backwards in one year") << rango({2024, 5, 31}, {2024, 5, 1}) << QString();
        QTest::newRow("the whole year") << rango({2024, 1, 1}, {2024, 12, 31}) << QString();
        QTest::newRow("the pickers as they open") << P() << QString();
    }
    void revisa()
    {
        QFETCH(P, p);
        QFETCH(QString, mensaje);
        QCOMPARE(ExcedentesIMSS::revisa(p), mensaje);
    }

    // The header as stored (blanks kept), then the two dates; a quote inside a
    // value is doubled so that it stays a text.
    void variables()
    {
        appData().oEncabezadoNombre = QStringLiteral("D'Angelo Hermanos ");
        appData().oEncabezadoRFC = QStringLiteral("DAH0702158N4");
        appData().oEncabezadoRP = QStringLiteral(" Y5412345109");
        const ReportVariables vars = ExcedentesIMSS::variables(rango({2024, 3, 5}, {2024, 3, 31}));
        appData().oEncabezadoNombre.reset();
        appData().oEncabezadoRFC.reset();
        appData().oEncabezadoRP.reset();
        QStringList got;
        for (const ReportVariable &v : vars)
            got.append(v.category + QLatin1Char('|') + v.name + QLatin1Char('|') + v.value);
        QCOMPARE(got, (QStringList{
                          "ZUNT|Nombre.Empresa|'D''Angelo Hermanos '",
                          "ZUNT|RFC.Empresa|'DAH0702158N4'",
                          "ZUNT|RP.Empresa|' Y5412345109'",
                          "ZUNT|FechaDe|'  5 / Marzo /  2024'",
                          "ZUNT|FechaA|' 31 / Marzo /  2024'",
                      }));
    }

    // The statement, the template and the messages of each end.
    void imprime_data()
    {
        QTest::addColumn<P>("p");
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<QString>("plantilla");
        QTest::addColumn<R>("resultado");
        QTest::addColumn<QStringList>("mensajes");
        QTest::newRow("dates in two years: nothing asked")
            << rango({2023, 12, 1}, {2024, 1, 31}) << QStringList() << QString() << R::Rechazado
            << QStringList{"Quelvaro|El rango de fechas no puede pertenecer a años distintos."};
        QTest::newRow("a month with excess")
            << rango({2024, 5, 1}, {2024, 5, 31})
            << QStringList{excess(4401, "20240501", "20240531")} << "excedentesIMSS.fr3"
            << R::Excedentes << QStringList();
        QTest::newRow("a backwards range goes as entered")
            << rango({2024, 5, 31}, {2024, 5, 1})
            << QStringList{excess(4401, "20240531", "20240501")} << "excedentesIMSS.fr3"
            << R::Excedentes << QStringList();
        QTest::newRow("a month before any settlement: the no-excess report")
            << rango({2021, 3, 1}, {2021, 3, 31})
            << QStringList{excess(4401, "20210301", "20210331")} << "noExcedentesIMSS.fr3"
            << R::SinExcedentes << QStringList();
    }
    void imprime()
    {
        QFETCH(P, p);
        QFETCH(QStringList, sent);
        QFETCH(QString, plantilla);
        QFETCH(R, resultado);
        QFETCH(QStringList, mensajes);
        ScopedMessageRecorder recorder;
        RecordingReportPresenter presenter;
        ScopedReportPresenter scoped(&presenter);
        QVERIFY(m_session->choose(4401, {3}));

        QCOMPARE(ExcedentesIMSS::imprime(p), resultado);

        QCOMPARE(m_session->takeStatements(), sent);
        QCOMPARE(messages(recorder), mensajes);
        QCOMPARE(presenter.previews.size(), plantilla.isEmpty() ? 0 : 1);
        if (plantilla.isEmpty())
            return;
        const RecordingReportPresenter::Shown shown = presenter.previews.first();
        QCOMPARE(QFileInfo(shown.fileName).fileName(), plantilla);
        QVERIFY(shown.pages > 0);
        // Both templates print the range the user asked for.
        const QString range = QStringLiteral("Del %1 al %2")
                                  .arg(ExcedentesIMSS::textoFecha(p.de).trimmed(),
                                       ExcedentesIMSS::textoFecha(p.a).trimmed());
        QVERIFY2(shown.firstPageTexts.contains(range), qPrintable(shown.firstPageTexts.join('\n')));
    }

    // A calculation the database could not make is not a period without
    // excess: its error is the only message and nothing is printed. (Last: it
    // takes the settlement away from the session's database.)
    void fallo()
    {
        ScopedMessageRecorder recorder;
        RecordingReportPresenter presenter;
        ScopedReportPresenter scoped(&presenter);
        QVERIFY(m_session->choose(4402, {1, 2, 3}));
        QCOMPARE(m_session->stored(QStringLiteral("DROP TABLE liquidacion_imss")), RowSet());

        QCOMPARE(ExcedentesIMSS::imprime(rango({2024, 3, 1}, {2024, 3, 31})), R::Fallo);

        QCOMPARE(m_session->takeStatements(), QStringList{excess(4402, "20240301", "20240331")});
        QCOMPARE(recorder.count(), 1);
        QCOMPARE(recorder.last().kind, MsgKind::Alert);
        QVERIFY2(recorder.last().text.contains(QStringLiteral("liquidacion_imss")),
                 qPrintable(recorder.last().text));
        QCOMPARE(presenter.previews.size(), 0);
    }
};

QTEST_MAIN(TestExcedentesIMSS)
#include "tst_excedentesimss.moc"
