// The CFDI movements report's actions on the demo database: each report kind
// with its template, "Todos" flag and position, the lists cascading from the
// receipts issued in the chosen companies (and their single items when there
// are none), the subtitle and variables, the report's statement and rows for
// each kind and the no-data message.

#include "support/TestSession.h"

#include "core/Messages.h"
#include "folders/cfdi/MovimientosCfdi.h"
#include "output/report/ReportPresenter.h"

#include <QTest>

// Tests for the CFDI movements report folder, each slot opening its own TestSession with the key
// kKey and its own companies. The MovimientosCfdi functions cover the report kinds with their
// templates and S/N flag, the cascading lists that feed one choice into the next procedure, the
// subtitle and report variables, and Reportes, which sends one statement and shows a preview.
// Statements and message boxes are checked against the session's trace, and rows against the
// stored recibos_cfdi table. The metatype declaration lets the report kind be a QTest data column.
Q_DECLARE_METATYPE(ParametrosMovimientosCfdi::Reporte)

namespace {

using P = ParametrosMovimientosCfdi;
namespace M = MovimientosCfdi;

// Passed to choose in every slot and appended as the last argument of every statement.
const int kKey = 23456;

// The parameters shared by the report tests: type "04", year 2024, period "09", payroll ORD,
// grouped by department unless told otherwise.
P periodo9(P::Reporte reporte, P::Grupo grupo = P::Grupo::Departamentos)
{
    P p;
    p.reporte = reporte;
    p.tipoNomina = QStringLiteral("04");
    p.ejercicio = QStringLiteral("2024");
    p.periodo = QStringLiteral("09");
    p.nomina = QStringLiteral("ORD");
    p.grupo = grupo;
    return p;
}

} // namespace

class TestMovimientosCfdi : public QObject
{
    Q_OBJECT

private slots:
    void kinds_data()
    {
        QTest::addColumn<P::Reporte>("reporte");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("plantilla");
        QTest::addColumn<QString>("todos");
        QTest::newRow("1") << P::Reporte::Todos << "Todos los Movimientos"
                           << "recibosCFDITodos.fr3"
                           << "S";
        QTest::newRow("2") << P::Reporte::Impresos << "Impresos"
                           << "recibosCFDIImpresos.fr3"
                           << "S";
        QTest::newRow("3") << P::Reporte::NoImpresos << "No Impresos"
                           << "recibosCFDIImpresos.fr3"
                           << "N";
        QTest::newRow("4") << P::Reporte::Descargados << "Descargdos"
                           << "recibosCFDIDescargados.fr3"
                           << "S";
        QTest::newRow("5") << P::Reporte::NoDescargados << "No Descargados"
                           << "recibosCFDIDescargados.fr3"
                           << "N";
        QTest::newRow("6") << P::Reporte::Enviados << "Enviados"
                           << "recibosCFDIEnviados.fr3"
                           << "S";
        QTest::newRow("7") << P::Reporte::NoEnviados << "No Enviados"
                           << "recibosCFDIEnviados.fr3"
                           << "N";
    }
    void kinds()
    {
        QFETCH(P::Reporte, reporte);
        QFETCH(QString, item);
        QFETCH(QString, plantilla);
        QFETCH(QString, todos);
        QCOMPARE(M::itemsReporte().value(static_cast<int>(reporte) - 1), item);
        QCOMPARE(M::plantilla(reporte), plantilla);
        QCOMPARE(M::todos(reporte), todos);
        QCOMPARE(M::itemsReporte().size(), 7);
    }

    // The cascade as the window opens: each list from its procedure, the
    // first item of each feeding the next.
    void cascada_data()
    {
        QTest::addColumn<QList<int>>("empresas");
        QTest::addColumn<P>("esperado");
        QTest::addColumn<QStringList>("tipos");
        QTest::addColumn<QStringList>("statements");
        // With three companies the first items are type "01", year 2024, period "01" and ORD.
        P todas;
        todas.tipoNomina = QStringLiteral("01");
        todas.ejercicio = QStringLiteral("2024");
        todas.periodo = QStringLiteral("01");
        todas.nomina = QStringLiteral("ORD");
        QTest::newRow("three companies")
            << QList<int>{1, 2, 3} << todas << QStringList{"01", "02", "03", "04", "05", "06"}
            << QStringList{" exec dbo.ObtieneQuelvaroRecibosImpresosTiposNom 23456",
                           " exec dbo.ObtieneQuelvaroRecibosImpresosEjercicios 1,23456",
                           " exec dbo.ObtieneQuelvaroRecibosImpresosPeriodos 1,2024,23456",
                           " exec dbo.ObtieneQuelvaroRecibosImpresosNominas 1,2024,1,23456"};
        // Without companies every list falls back to its single item, and the payroll is empty.
        P ninguna;
        ninguna.tipoNomina = QStringLiteral("00");
        ninguna.ejercicio = QStringLiteral("0000");
        ninguna.periodo = QStringLiteral("00");
        ninguna.nomina = QString();
        QTest::newRow("no company: the single items")
            << QList<int>{} << ninguna << QStringList{"00"}
            << QStringList{" exec dbo.ObtieneQuelvaroRecibosImpresosTiposNom 23456",
                           " exec dbo.ObtieneQuelvaroRecibosImpresosEjercicios 0,23456",
                           " exec dbo.ObtieneQuelvaroRecibosImpresosPeriodos 0,0,23456",
                           " exec dbo.ObtieneQuelvaroRecibosImpresosNominas 0,0,0,23456"};
    }
    void cascada()
    {
        QFETCH(QList<int>, empresas);
        QFETCH(P, esperado);
        QFETCH(QStringList, tipos);
        QFETCH(QStringList, statements);
        // Each slot opens its own session because each chooses different companies.
        TestSession s;
        QVERIFY(s.choose(kKey, empresas));
        QCOMPARE(M::inicial(), esperado);
        QCOMPARE(s.takeStatements(), statements);
        QCOMPARE(M::tiposNom(), tipos);
    }

    // Each list holds what was issued: years latest first, periods in order
    // padded to two, payrolls ordinary first.
    void listas()
    {
        TestSession s;
        QVERIFY(s.choose(kKey, {1, 3}));
        const RowSet years = s.stored(
            QStringLiteral("SELECT DISTINCT ayo_operacion FROM recibos_cfdi WHERE tipo_nomina = 4 "
                           "AND empresa IN (1, 3) ORDER BY 1 DESC"));
        QStringList expectedYears;
        for (const Row &r : years)
            expectedYears.append(r.value(0).toString());
        // Years come from the stored receipts of companies 1 and 3, latest first, and must match
        // in order.
        QCOMPARE(M::ejercicios(QStringLiteral("04")), expectedYears);
        const QStringList periods = M::periodos(QStringLiteral("04"), QStringLiteral("2024"));
        QCOMPARE(periods.size(),
                 s.storedValue(QStringLiteral("SELECT count(DISTINCT periodo) FROM recibos_cfdi "
                                              "WHERE tipo_nomina = 4 AND ayo_operacion = 2024 AND "
                                              "empresa IN (1, 3)"))
                     .toInt());
        // Periods are padded to two digits, and the ninth item being "09" shows they are in
        // ascending order.
        QCOMPARE(periods.first(), QStringLiteral("01"));
        QCOMPARE(periods.value(8), QStringLiteral("09"));
        // ORD comes first, ahead of the others.
        QCOMPARE(M::nominas(QStringLiteral("04"), QStringLiteral("2024"), QStringLiteral("09")),
                 (QStringList{"ORD", "PTU", "VAC"}));
    }

    void subtitulo()
    {
        QCOMPARE(M::titulo(), QStringLiteral("MOVIMIENTOS DE RECIBOS CFDI"));
        // The period loses its padding in words: "09" becomes 9.
        QCOMPARE(M::subtitulo(periodo9(P::Reporte::Todos)),
                 QStringLiteral("Periodo: 9 del 2024 Nomina: ORD"));
        // Four variables in order: subtitle, title, the kind's label and the group's label, each
        // in single quotes and all under ZUNT. The label "No impresos" differs in case from the
        // list item.
        const ReportVariables v = M::variables(periodo9(P::Reporte::NoImpresos, P::Grupo::Puestos));
        QCOMPARE(v.value(0).name, QStringLiteral("subtitulo"));
        QCOMPARE(v.value(0).value, QStringLiteral("'Periodo: 9 del 2024 Nomina: ORD'"));
        QCOMPARE(v.value(1).name, QStringLiteral("titulo"));
        QCOMPARE(v.value(1).value, QStringLiteral("'MOVIMIENTOS DE RECIBOS CFDI'"));
        QCOMPARE(v.value(2).value, QStringLiteral("'No impresos'"));
        QCOMPARE(v.value(3).value, QStringLiteral("'Puesto'"));
        for (const ReportVariable &var : v)
            QCOMPARE(var.category, QStringLiteral("ZUNT"));
    }

    // The statement of each kind and grouping, the template shown, and the
    // receipts counted against the stored marks.
    void reporte_data()
    {
        QTest::addColumn<P::Reporte>("reporte");
        QTest::addColumn<int>("grupo");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("marca"); // the stored condition of the receipts listed
        // Statement arguments: type 4, 'ORD', year, period 9, group number, kind number and the
        // S/N flag, then the key; NoImpresos, for example, goes as 3,'N'.
        QTest::newRow("every receipt by department")
            << P::Reporte::Todos << 1
            << " exec dbo.ObtieneQuelvaroRecibosImpresos 4,'ORD',2024,9,1,1,'S',23456"
            << "1";
        QTest::newRow("not printed, by position")
            << P::Reporte::NoImpresos << 2
            << " exec dbo.ObtieneQuelvaroRecibosImpresos 4,'ORD',2024,9,2,3,'N',23456"
            << "NOT impreso";
        QTest::newRow("downloaded, by supervisor")
            << P::Reporte::Descargados << 3
            << " exec dbo.ObtieneQuelvaroRecibosImpresos 4,'ORD',2024,9,3,4,'S',23456"
            << "(descargado OR xmlDescargado)";
        QTest::newRow("not sent")
            << P::Reporte::NoEnviados << 1
            << " exec dbo.ObtieneQuelvaroRecibosImpresos 4,'ORD',2024,9,1,7,'N',23456"
            << "NOT enviado";
    }
    void reporte()
    {
        QFETCH(P::Reporte, reporte);
        QFETCH(int, grupo);
        QFETCH(QString, statement);
        QFETCH(QString, marca);
        TestSession s;
        s.installTemplates({"recibosCFDITodos.fr3", "recibosCFDIImpresos.fr3",
                            "recibosCFDIDescargados.fr3", "recibosCFDIEnviados.fr3"});
        QVERIFY(s.choose(kKey, {1, 3}));
        ScopedMessageRecorder messages;
        RecordingReportPresenter presenter;
        ScopedReportPresenter scoped(&presenter);
        QVERIFY(M::Reportes(periodo9(reporte, static_cast<P::Grupo>(grupo))));
        // Only the report's statement is expected in sent.
        QCOMPARE(s.sent, QStringList{statement});
        QCOMPARE(messages.count(), 0);
        QCOMPARE(presenter.previews.size(), 1);
        QCOMPARE(QFileInfo(presenter.previews.first().fileName).fileName(), M::plantilla(reporte));
        // The stored count only guards that the fixture holds receipts with this mark. The
        // rendered page is then checked for the subtitle.
        const int stored =
            s.storedValue(
                 QStringLiteral("SELECT count(*) FROM recibos_cfdi WHERE empresa IN (1, 3) "
                                "AND tipo_nomina = 4 AND ayo_operacion = 2024 AND "
                                "periodo = 9 AND nomina = 'ORD' AND %1")
                     .arg(marca))
                .toInt();
        const QString page = presenter.previews.first().firstPageTexts.join(QLatin1Char('\n'));
        QVERIFY2(stored > 0, qPrintable(marca));
        QVERIFY2(page.contains(QStringLiteral("Periodo: 9 del 2024 Nomina: ORD")),
                 qPrintable(page));
    }

    // Nothing issued for the choice: the folder's message with its capital R.
    void sinDatos()
    {
        TestSession s;
        s.installTemplates({"recibosCFDITodos.fr3"});
        QVERIFY(s.choose(kKey, {1}));
        ScopedMessageRecorder messages;
        RecordingReportPresenter presenter;
        ScopedReportPresenter scoped(&presenter);
        P p = periodo9(P::Reporte::Todos);
        // Period "00" has no receipts. The message differs from the audit folder's no-data text
        // only by its capital R.
        p.periodo = QStringLiteral("00");
        QVERIFY(!M::Reportes(p));
        QCOMPARE(presenter.previews.size(), 0);
        QCOMPARE(messages.entries(),
                 (QList<MessageRecorder::Entry>{
                     {MsgKind::Stop, QStringLiteral("Atención!!!"),
                      QStringLiteral("El Reporte no puede ser generado, no se encontro "
                                     "información.")}}));
    }

    // A query the database refuses is its own message, never "nothing to print".
    void consultaFallida()
    {
        TestSession s;
        s.installTemplates({"recibosCFDITodos.fr3"});
        QVERIFY(s.choose(kKey, {1}));
        // Dropping the table makes the report's query fail, and the statement itself returns an
        // empty row set.
        QCOMPARE(s.stored(QStringLiteral("DROP TABLE recibos_cfdi")), RowSet());
        ScopedMessageRecorder messages;
        RecordingReportPresenter presenter;
        ScopedReportPresenter scoped(&presenter);
        QVERIFY(!M::Reportes(periodo9(P::Reporte::Todos)));
        QCOMPARE(presenter.previews.size(), 0);
        // One box, and it is not the no-data text.
        QCOMPARE(messages.count(), 1);
        QVERIFY2(!messages.last().text.contains(QStringLiteral("no se encontro")),
                 qPrintable(messages.last().text));
    }
};

QTEST_MAIN(TestMovimientosCfdi)
#include "tst_movimientoscfdi.moc"
