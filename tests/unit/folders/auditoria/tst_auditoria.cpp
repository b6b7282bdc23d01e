// The salary audit folder's actions on the demo database: the year and
// payroll-type lists, the eight arguments derived from the parameters, the
// statement each button sends (from the trace), the rows against the stored
// IMSS movements, the report's template and variables, the spreadsheet read
// back, the refusals that send nothing and a failed query that is not called
// finished.

#include "support/TestSession.h"
#include "support/XlsTestSupport.h"

#include "core/Messages.h"
#include "core/Platform.h"
#include "folders/auditoria/Auditoria.h"
#include "gateway/TSQLQuery.h"
#include "output/report/ReportPresenter.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QTest>

#include <functional>

// Tests for the salary audit folder, run against a demo database through one shared TestSession
// that records every statement sent. The Auditoria functions are called directly with
// ParametrosAuditoria values built by con(). Each test checks the arguments and statements sent,
// the message boxes, report previews, spreadsheet files and opened shells, and compares the rows
// returned with counts and sums taken straight from the stored IMSS movements. Slots that check
// statements first drain the session with takeStatements, so traffic from earlier slots is not
// counted. The metatype declaration lets ParametrosAuditoria travel through QTest data columns.
Q_DECLARE_METATYPE(ParametrosAuditoria)

namespace {

using P = ParametrosAuditoria;

// The no-data text: expected as the exact Stop box when a report or spreadsheet finds no rows, and
// checked to be absent when the query itself fails.
const QString kSinDatos =
    QStringLiteral("El reporte no puede ser generado, no se encontro información.");
// Padded to 48 characters, the same width itemsTiposNomina returns, so con()'s default equals the
// first list item. The argument keeps only the leading code, so this becomes "01".
const QString kSemanal = QStringLiteral("01 Semanal").leftJustified(48);

// Starts from year 2024, the weekly type and 1 Jan to 31 Jul 2024, then applies change. An empty
// function, as in con({}), keeps those values, and the radios keep ParametrosAuditoria's own
// defaults.
P con(const std::function<void(P &)> &change)
{
    P p;
    p.ayo = QStringLiteral("2024");
    p.tipoNomina = kSemanal;
    p.de = QDate(2024, 1, 1);
    p.a = QDate(2024, 7, 31);
    if (change)
        change(p);
    return p;
}

// Joins the seven arguments in the procedure's order. Dates are shown in ISO form here, while the
// statement itself sends them as yyyyMMdd, as the pantalla rows show.
QString describe(const Auditoria::ArgumentosAuditoria &a)
{
    return QStringList{a.sueldo,
                       a.de.toString(Qt::ISODate),
                       a.a.toString(Qt::ISODate),
                       a.activo,
                       a.sindicato,
                       a.ayo,
                       a.tipoNomina}
        .join(QLatin1Char(','));
}

// Flattens each recorded box to "Kind|title|first 60 characters", so long texts compare by their
// start. Any kind other than Stop, Alert or Info is written as YesNo.
QStringList messages(const MessageRecorder &recorder)
{
    QStringList list;
    for (const MessageRecorder::Entry &e : recorder.entries()) {
        const char *kind = e.kind == MsgKind::Stop    ? "Stop"
                           : e.kind == MsgKind::Alert ? "Alert"
                           : e.kind == MsgKind::Info  ? "Info"
                                                      : "YesNo";
        list.append(QString::fromLatin1(kind) + QLatin1Char('|') + e.title + QLatin1Char('|') +
                    e.text.left(60));
    }
    return list;
}

// The expected form of a Stop box, truncated the same way messages() truncates, so the two compare
// equal.
QString stop(const QString &text)
{
    return QStringLiteral("Stop|Atención!!!|") + text.left(60);
}

// The statement as the trace records it, leading space included; args is the already quoted
// argument list.
QString auditoria(const QString &args)
{
    return QStringLiteral(" exec QuelvaroGetAuditoriaDeSueldos ") + args;
}

// The stored changes the audit lists, counted straight from the IMSS movements.
QString cuentaMovimientos(const QString &desde, const QString &hasta, const QString &condicion,
                          const QString &empresas)
{
    // Returns one row: the number of movements, the sum of daily salary cents and the sum of SDI
    // cents. pantalla picks column 1 or 2 by the variation. The condition is wrapped in
    // parentheses so any OR inside it stays within it. The four-argument arg fills %1 to %4 in one
    // pass.
    return QStringLiteral("select count(*), coalesce(sum(m.sueldo_diario_cent), 0), "
                          "coalesce(sum(m.sdi_cent), 0) from movimientos_imss m "
                          "join empleados e on e.empresa = m.empresa and e.codigo = m.codigo "
                          "where m.fecha between '%1' and '%2' and m.empresa in (%3) and (%4)")
        .arg(desde, hasta, empresas, condicion);
}

} // namespace

// A single session, created in initTestCase and shared by every slot. The reporte slot changes the
// header fields in appData and clears them again at its end.
class TestAuditoria : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestSession> m_session;

private slots:
    void initTestCase()
    {
        m_session = std::make_unique<TestSession>();
        // Installs the template reporte previews, and allows the spreadsheet output that excel
        // reads back.
        m_session->installTemplates({"listadoAuditoriaDeSueldos.fr3"});
        m_session->enableSpreadsheets();
        QVERIFY(m_session->connected());
        // The key and the companies 1, 2 and 3 chosen here reappear as the last statement argument
        // and as cuentaMovimientos' company list.
        QVERIFY(m_session->choose(4471, {1, 2, 3}));
    }
    void cleanupTestCase() { m_session.reset(); }

    // Each control maps to its argument; the lists' texts go as they are.
    void argumentos_data()
    {
        QTest::addColumn<P>("p");
        QTest::addColumn<QString>("expected");
        // With the radios left at their defaults, the variation, worker and type arguments come
        // out as S, T and T.
        QTest::newRow("the radios as the page opens")
            << con({}) << "S,2024-01-01,2024-07-31,T,T,2024,01";
        QTest::newRow("SDI, left, trusted staff send I, N, C") << con([](P &p) {
            p.variacion = P::Variacion::SDI;
            p.trabajador = P::Trabajador::Baja;
            p.tipo = P::Tipo::Confianza;
        }) << "I,2024-01-01,2024-07-31,N,C,2024,01";
        QTest::newRow("active and unionised send S, S") << con([](P &p) {
            p.trabajador = P::Trabajador::Activo;
            p.tipo = P::Tipo::Sindicalizado;
        }) << "S,2024-01-01,2024-07-31,S,S,2024,01";
        // argumentos does not reorder or reject an inverted range; the dates go out exactly as
        // chosen.
        QTest::newRow("a range that ends before it starts is sent as chosen") << con([](P &p) {
            p.de = QDate(2024, 6, 30);
            p.a = QDate(2024, 6, 1);
        }) << "S,2024-06-30,2024-06-01,T,T,2024,01";
        QTest::newRow("no payroll types: the code 00")
            << con([](P &p) { p.tipoNomina = QStringLiteral("00 No hay informacion"); })
            << "S,2024-01-01,2024-07-31,T,T,2024,00";
        // Built without con(), so the dates keep ParametrosAuditoria's defaults, which the
        // expected string shows as 2012-07-04 at both ends.
        QTest::newRow("the dates as the pickers open") << [] {
            P p;
            p.ayo = QStringLiteral("2023");
            p.tipoNomina = QStringLiteral("04 Quincenal").leftJustified(48);
            return p;
        }() << "S,2012-07-04,2012-07-04,T,T,2023,04";
    }
    void argumentos()
    {
        QFETCH(P, p);
        QFETCH(QString, expected);
        // argumentos only derives values and sends no statement.
        QCOMPARE(describe(Auditoria::argumentos(p)), expected);
    }

    // The year list trimmed, the types filled to 48 characters, read for the chosen year.
    void listas()
    {
        ScopedMessageRecorder recorder;
        m_session->takeStatements();
        const QStringList ayos = Auditoria::itemsAyos();
        // Years are compared in the order the procedure returns them, latest first.
        QCOMPARE(ayos, (QStringList{"2024", "2023", "2022"}));
        const QStringList tipos = Auditoria::itemsTiposNomina(ayos.first());
        QVERIFY(!tipos.isEmpty());
        for (const QString &item : tipos)
            QCOMPARE(item.size(), 48);
        QCOMPARE(tipos.first(), kSemanal);
        // A year with no payroll types yields the single unpadded placeholder, not an empty list.
        QCOMPARE(Auditoria::itemsTiposNomina(QStringLiteral("1999")),
                 QStringList{QStringLiteral("00 No hay informacion")});
        // One statement for the years, then one per year asked for, in call order, each ending
        // with the chosen key.
        QCOMPARE(m_session->takeStatements(),
                 (QStringList{" exec Obten_QuelvaroAñosReportes 4471,0",
                              " exec Obten_QuelvaroTiposnomReportes 4471,2024,0",
                              " exec Obten_QuelvaroTiposnomReportes 4471,1999,0"}));
        QCOMPARE(messages(recorder), QStringList());
    }

    // "Consultar Datos": one statement with the padded key trimmed; the rows are
    // the stored salary changes of the chosen companies in the range.
    void pantalla_data()
    {
        QTest::addColumn<P>("p");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("condicion");
        // Salary rows require cambia_sueldo = 1. With type "00" the condition has no payroll type
        // filter, whereas "01" in the last row adds e.tipo_nomina = 1.
        QTest::newRow("salary: hires, re-entries and wage changes")
            << con([](P &p) { p.tipoNomina = QStringLiteral("00 No hay informacion"); })
            << auditoria("'S','20240101','20240731','T','T','2024','00',4471")
            << "m.movimiento in ('A', 'RI', 'MS') and m.cambia_sueldo = 1";
        QTest::newRow("SDI also counts the notices that corrected the SDI alone")
            << con([](P &p) {
                   // Dropping the cambia_sueldo filter for SDI makes this count at least as large
                   // as the salary count over the same movements.
                   p.variacion = P::Variacion::SDI;
                   p.tipoNomina = QStringLiteral("00 No hay informacion");
               })
            << auditoria("'I','20240101','20240731','T','T','2024','00',4471")
            << "m.movimiento in ('A', 'RI', 'MS')";
        QTest::newRow("weekly payroll, trusted staff still employed")
            << con([](P &p) {
                   p.trabajador = P::Trabajador::Activo;
                   p.tipo = P::Tipo::Confianza;
               })
            << auditoria("'S','20240101','20240731','S','C','2024','01',4471")
            << "m.movimiento in ('A', 'RI', 'MS') and m.cambia_sueldo = 1 and "
               "e.tipo_nomina = 1 and e.fecha_baja is null and e.sindicalizado = 0";
    }
    void pantalla()
    {
        QFETCH(P, p);
        QFETCH(QString, statement);
        QFETCH(QString, condicion);
        ScopedMessageRecorder recorder;
        m_session->takeStatements();

        // Consulta carries realizada, which tells a finished query from a failed one, and the rows
        // in filas.
        const Auditoria::Consulta c = Auditoria::cargaAuditoriaSueldos(p);

        QVERIFY(c.realizada);
        // Exactly one statement: each argument quoted, dates as yyyyMMdd, and the key appended
        // unquoted.
        QCOMPARE(m_session->takeStatements(), QStringList{statement});
        QCOMPARE(messages(recorder), QStringList());
        // The expected count and sums come from the same database's movements, read from the first
        // row of the result.
        const Row esperado = m_session
                                 ->stored(cuentaMovimientos(QStringLiteral("2024-01-01"),
                                                            QStringLiteral("2024-07-31"), condicion,
                                                            QStringLiteral("1, 2, 3")))
                                 .value(0);
        // Guards that the fixture has matching movements, so the size check below cannot pass as 0
        // equals 0.
        QVERIFY(esperado.value(0).toInt() > 0);
        QCOMPARE(c.filas.size(), esperado.value(0).toInt());
        qint64 actual = 0;
        for (const Row &row : c.filas) {
            QVERIFY(row.size() >= Auditoria::NumColumnas);
            QCOMPARE(row.value(Auditoria::ColFecha).typeId(), QMetaType::QDate);
            // cents turns the current amount into whole cents, so the total compares exactly with
            // the summed *_cent columns.
            actual += cents(row.value(Auditoria::ColActual));
        }
        // Column 2 of the stored row sums SDI cents, and column 1 sums daily salary cents.
        const int columna = p.variacion == P::Variacion::SDI ? 2 : 1;
        QCOMPARE(actual, esperado.value(columna).toLongLong());
    }

    // No rows is still a finished query: an empty list.
    void pantallaSinFilas()
    {
        ScopedMessageRecorder recorder;
        // January 2030 has no movements. The query still counts as finished and shows no box,
        // unlike the print and spreadsheet buttons, which show kSinDatos.
        const Auditoria::Consulta c = Auditoria::cargaAuditoriaSueldos(con([](P &p) {
            p.de = QDate(2030, 1, 1);
            p.a = QDate(2030, 1, 31);
        }));
        QVERIFY(c.realizada);
        QVERIFY(c.filas.isEmpty());
        QCOMPARE(messages(recorder), QStringList());
    }

    // An empty year list (a company without closed periods) or no payroll type:
    // every button refuses with its message and sends nothing.
    void rechazos_data()
    {
        QTest::addColumn<int>("boton");
        QTest::addColumn<P>("p");
        QTest::addColumn<QString>("mensaje");
        const P sinAyo = con([](P &p) { p.ayo.clear(); });
        const P sinTipo = con([](P &p) { p.tipoNomina.clear(); });
        // Three buttons times two refusals give six rows. boton indexes nombre here and picks the
        // function in rechazos.
        for (int boton = 0; boton < 3; ++boton) {
            const char *nombre[] = {"Consultar Datos", "Imprimir Reporte", "Generar en XLS"};
            QTest::addRow("%s without a year", nombre[boton])
                << boton << sinAyo << "Debe indicar un año a consultar.";
            QTest::addRow("%s without a payroll type", nombre[boton])
                << boton << sinTipo << "Debe indicar un tipo de nómina.";
        }
    }
    void rechazos()
    {
        QFETCH(int, boton);
        QFETCH(P, p);
        QFETCH(QString, mensaje);
        ScopedMessageRecorder recorder;
        RecordingReportPresenter presenter;
        ScopedReportPresenter scoped(&presenter);
        // The file is removed first, so the existence check at the end proves this call wrote
        // nothing.
        QFile::remove(m_session->path(Auditoria::archivoExcel()));
        m_session->takeStatements();
        // revisa returns the text each button would show, checked before any button is pressed.
        QCOMPARE(Auditoria::revisa(p), mensaje);

        // Starts true, so a refusal that returned true would fail the QVERIFY below.
        bool hecho = true;
        if (boton == 0)
            hecho = Auditoria::cargaAuditoriaSueldos(p).realizada;
        else if (boton == 1)
            hecho = Auditoria::imprimeReporte(p);
        else
            hecho = Auditoria::imprimeExcel(p, m_session->path(Auditoria::archivoExcel()));

        QVERIFY(!hecho);
        // Exactly one Stop box, and no statement, preview or file follows it.
        QCOMPARE(messages(recorder), QStringList{stop(mensaje)});
        QCOMPARE(m_session->takeStatements(), QStringList());
        QCOMPARE(presenter.previews.size(), 0);
        QVERIFY(!QFileInfo::exists(m_session->path(Auditoria::archivoExcel())));
    }

    // A query the database refuses: its error box only, never "no rows" or a finished query.
    void fallo()
    {
        // Renaming the table makes the audit procedure's query fail. The statement returns no
        // value, so storedValue gives an invalid QVariant.
        QCOMPARE(m_session->storedValue(QStringLiteral(
                     "alter table movimientos_imss rename to movimientos_imss_fuera")),
                 QVariant());
        ScopedMessageRecorder recorder;
        RecordingReportPresenter presenter;
        ScopedReportPresenter scoped(&presenter);
        const P p = con({});
        const Auditoria::Consulta c = Auditoria::cargaAuditoriaSueldos(p);
        const bool impreso = Auditoria::imprimeReporte(p);
        const bool escrito = Auditoria::imprimeExcel(p, m_session->path(QStringLiteral("f.xls")));
        // The table is renamed back before any assertion, so a failing check, which leaves the
        // slot at once, cannot leave the table missing for later slots.
        m_session->stored(
            QStringLiteral("alter table movimientos_imss_fuera rename to movimientos_imss"));

        QVERIFY(!c.realizada);
        QVERIFY(c.filas.isEmpty());
        QVERIFY(!impreso);
        QVERIFY(!escrito);
        // One error box per call and three calls, each titled by the data-control layer and none
        // of them the no-data text.
        QCOMPARE(recorder.entries().size(), 3);
        for (const MessageRecorder::Entry &e : recorder.entries()) {
            QCOMPARE(e.title, QStringLiteral("Xailer: DataControls error"));
            QVERIFY(e.text != kSinDatos);
        }
        QCOMPARE(presenter.previews.size(), 0);
        QVERIFY(!QFileInfo::exists(m_session->path(QStringLiteral("f.xls"))));
    }

    // "Imprimir Reporte": the audit asked for afresh with the report flag, the
    // template, the header and the filters in words.
    void reporte()
    {
        // The name's trailing space and apostrophe show how variables() builds values: trimmed,
        // quoted, with the inner apostrophe doubled.
        appData().oEncabezadoNombre = QStringLiteral("Hermanos D'Angelo ");
        appData().oEncabezadoRFC = QStringLiteral("HDA120221AB4");
        appData().oEncabezadoRP = QStringLiteral("C1212345108");
        ScopedMessageRecorder recorder;
        RecordingReportPresenter presenter;
        ScopedReportPresenter scoped(&presenter);
        m_session->takeStatements();
        const P p = con([](P &p) {
            p.variacion = P::Variacion::SDI;
            p.trabajador = P::Trabajador::Baja;
        });

        QVERIFY(Auditoria::imprimeReporte(p));

        // The report sends its own query: SDI becomes 'I' and Baja becomes 'N', while the type
        // stays 'T'.
        QCOMPARE(m_session->takeStatements(),
                 QStringList{auditoria("'I','20240101','20240731','N','T','2024','01',4471")});
        QCOMPARE(messages(recorder), QStringList());
        QCOMPARE(presenter.previews.size(), 1);
        QCOMPARE(QFileInfo(presenter.previews.first().fileName).fileName(),
                 QStringLiteral("listadoAuditoriaDeSueldos.fr3"));
        // A page count above zero shows the template was filled, not just opened.
        QVERIFY(presenter.previews.first().pages > 0);
        QStringList got;
        // variables(p) is read separately: three ZUNT header values, then the filters in words
        // under REPORTE, with dates as dd/MM/yyyy and the payroll type stripped of its padding.
        for (const ReportVariable &v : Auditoria::variables(p))
            got.append(v.category + QLatin1Char('|') + v.name + QLatin1Char('|') + v.value);
        QCOMPARE(got,
                 (QStringList{"ZUNT|Nombre.Empresa|'Hermanos D''Angelo'",
                              "ZUNT|RFC.Empresa|'HDA120221AB4'", "ZUNT|RP.Empresa|'C1212345108'",
                              "REPORTE|Variacion|'SDI (Salario Diario Integrado)'",
                              "REPORTE|Fechas|'Del 01/01/2024 al 31/07/2024'",
                              "REPORTE|Trabajador|'Baja'", "REPORTE|TipoTrabajador|'Todos'",
                              "REPORTE|TipoNomina|'01 Semanal'"}));
        appData().oEncabezadoNombre.reset();
        appData().oEncabezadoRFC.reset();
        appData().oEncabezadoRP.reset();
    }

    // No rows: the report and the spreadsheet show the same message and write nothing.
    void sinDatos_data()
    {
        QTest::addColumn<bool>("excel");
        QTest::newRow("Imprimir Reporte") << false;
        QTest::newRow("Generar en XLS") << true;
    }
    void sinDatos()
    {
        QFETCH(bool, excel);
        ScopedMessageRecorder recorder;
        RecordingReportPresenter presenter;
        ScopedReportPresenter scoped(&presenter);
        QFile::remove(m_session->path(Auditoria::archivoExcel()));
        m_session->takeStatements();
        const P p = con([](P &p) {
            p.de = QDate(2030, 1, 1);
            p.a = QDate(2030, 1, 31);
        });
        QVERIFY(!(excel ? Auditoria::imprimeExcel(p, m_session->path(Auditoria::archivoExcel()))
                        : Auditoria::imprimeReporte(p)));
        QCOMPARE(messages(recorder), QStringList{stop(kSinDatos)});
        // Unlike a refusal, the query is sent once and returns no rows before the message appears.
        QCOMPARE(m_session->takeStatements().size(), 1);
        QCOMPARE(presenter.previews.size(), 0);
        QVERIFY(!QFileInfo::exists(m_session->path(Auditoria::archivoExcel())));
    }

    // "Generar en XLS": AuditoriaSueldos.xls titled "Auditoria de Sueldos" with every
    // column of the procedure in its order, one line per change; opened once written.
    void excel()
    {
        ScopedMessageRecorder recorder;
        // The recording shell captures the file opened after writing instead of launching a
        // program; it is unset right after the call.
        Platform::RecordingShell shell;
        Platform::setShell(&shell);
        m_session->takeStatements();
        const P p = con({});
        const QString archivo = m_session->path(Auditoria::archivoExcel());
        QFile::remove(archivo);

        const bool escrito = Auditoria::imprimeExcel(p, archivo);
        Platform::setShell(nullptr);

        QVERIFY(escrito);
        QCOMPARE(m_session->takeStatements(),
                 QStringList{auditoria("'S','20240101','20240731','T','T','2024','01',4471")});
        QCOMPARE(shell.opened.size(), 1);
        QCOMPARE(QFileInfo(shell.opened.first().toLocalFile()).fileName(),
                 QStringLiteral("AuditoriaSueldos.xls"));
        // Queried again after writing to get rows to compare the sheet with. This statement is
        // left unchecked.
        const Auditoria::Consulta c = Auditoria::cargaAuditoriaSueldos(p);
        const QJsonObject sheet = XlsTest::readBack(archivo);
        QCOMPARE(sheet.value(QStringLiteral("error")).toString(), QString());
        // Scans the read-back cell list for a row and column. A missing cell gives an invalid
        // QVariant, which ends the heading and row loops.
        const auto cell = [&sheet](int row, int col) {
            for (const QJsonValue &v : sheet.value(QStringLiteral("cells")).toArray()) {
                const QJsonObject o = v.toObject();
                if (o.value(QStringLiteral("row")).toInt() == row &&
                    o.value(QStringLiteral("col")).toInt() == col)
                    return o.value(QStringLiteral("value")).toVariant();
            }
            return QVariant();
        };
        // The title is at row 0, the headings at row 3, and one line per change from row 4.
        QCOMPARE(cell(0, 0).toString(), QStringLiteral("Auditoria de Sueldos"));
        QStringList headings;
        for (int col = 0; cell(3, col).isValid(); ++col)
            headings.append(cell(3, col).toString());
        QCOMPARE(headings, (QStringList{"empresa", "nombre_empresa", "codigo", "nombre",
                                        "movimiento", "importe_anterior", "fecha", "importe_actual",
                                        "diferencia", "clave_movimiento", "tipo_nomina"}));
        int filas = 0;
        qint64 actual = 0;
        qint64 esperado = 0;
        for (int row = 4; cell(row, 0).isValid(); ++row, ++filas) {
            // Column 7 is importe_actual. Scaling by 100 and rounding turns, for example, 123.45
            // into 12345 cents, so floating error cannot break the total.
            actual += qRound64(cell(row, 7).toDouble() * 100);
            // Column 3 holds the name, matched by position against the query's rows after trimming
            // padding on both sides.
            QCOMPARE(cell(row, 3).toString().trimmed(),
                     c.filas.value(filas).value(Auditoria::ColNombre).toString().trimmed());
        }
        for (const Row &row : c.filas)
            esperado += cents(row.value(Auditoria::ColActual));
        QCOMPARE(filas, c.filas.size());
        QCOMPARE(actual, esperado);
    }

    void generaXlsSinFilas_data()
    {
        QTest::addColumn<bool>("query");
        QTest::newRow("no query object") << false;
        QTest::newRow("a query without rows") << true;
    }
    void generaXlsSinFilas()
    {
        QFETCH(bool, query);
        ScopedMessageRecorder recorder;
        // A query opened on "where 1 = 0" has no rows. GeneraXLS treats it the same as a null
        // pointer: the no-data box and no file.
        TSQLQuery empty(appData().oAdo, QStringLiteral("select 1 as uno where 1 = 0"));
        empty.Create();
        const QString file = m_session->path(QStringLiteral("vacio.xls"));
        QVERIFY(!Auditoria::GeneraXLS(query ? &empty : nullptr, file));
        QCOMPARE(messages(recorder), QStringList{stop(kSinDatos)});
        QVERIFY(!QFileInfo::exists(file));
    }
};

QTEST_MAIN(TestAuditoria)
#include "tst_auditoria.moc"
