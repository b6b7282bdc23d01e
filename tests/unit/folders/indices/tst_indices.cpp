// The statistical indices and their dialogs on the demo database (companies
// 1, 2 and 3; company 3 has stored no chart kind): the statements of the
// opening, of each dialog and of each print, the chart kind read and stored
// for one company and for several, the refusals before anything is sent, and
// the year's figures against the stored movements and payroll lines.

#include "support/TestSession.h"

#include "core/Messages.h"
#include "folders/indices/Indices.h"
#include "gateway/mdlRH.h"
#include "output/report/ReportPresenter.h"
#include "output/report/frReportManager.h"

#include <QTest>

using Indices::Dialogo;

// Lets Dialogo values travel through QVariant, so the data-driven columns can carry them.
Q_DECLARE_METATYPE(Dialogo)

namespace {

const QString kSinDatos =
    QStringLiteral("El reporte no puede ser generado, no se encontro información.");

// The arguments are text first, then title, which is the reverse of the order of the Entry fields
// it fills.
MessageRecorder::Entry stop(const QString &text, const QString &title)
{
    return {MsgKind::Stop, title, text};
}

// Keeps each previewed report's template and the variables it was given.
class VariablesPresenter : public ReportPresenter
{
public:
    // Records each previewed template's file name and its added variables as
    // "category|name|value", in the order they were added. There is one list per preview, so a
    // test can compare the header's order exactly.
    void preview(frReportManager &report) override
    {
        files.append(report.fileName());
        QStringList list;
        for (const Report::TemplateVariable &v : report.addedVariables())
            list.append(v.category + '|' + v.name + '|' + v.value);
        variables.append(list);
    }
    void design(frReportManager &) override {}

    QStringList files;
    QList<QStringList> variables;
};

} // namespace

class TestIndices : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestSession> m_session;
    // This recorder lives as long as the test object. init clears it before every slot, so counts
    // start at zero.
    ScopedMessageRecorder m_messages;

    // Key 61: the three companies; 62: company 1; 63: company 3; 64: a
    // company without periods.
    void usa(int key)
    {
        // Maps each key to its companies; key 64 has none. For key 64 the session company is then
        // set to the padded text "      99".
        static const QMap<int, QList<int>> empresas{
            {61, {1, 2, 3}}, {62, {1}}, {63, {3}}, {64, {}}};
        QVERIFY(m_session->choose(key, empresas.value(key)));
        if (key == 64)
            appData().oEmpresa = QStringLiteral("      99");
    }

private slots:
    void initTestCase()
    {
        m_session = std::make_unique<TestSession>();
        m_session->installTemplates({"Indicadores.fr3", "IndicadoresColumnaGraficas.fr3",
                                     "IndicadoresOcupacion.fr3", "IndicadoresEdades.fr3",
                                     "IndicadoresNivelSalarial.fr3", "IndicadoresBajas.fr3"});
    }

    // Runs before every slot. It reselects key 61 (all three companies), clears the messages and
    // discards pending statements. Slots that call usa change the selection afterwards.
    void init()
    {
        usa(61);
        m_messages.clear();
        m_session->takeStatements();
    }

    void cleanupTestCase() { m_session.reset(); }

    // Opening: the years newest first, then the newest year's rows for the screen.
    void alAbrir()
    {
        // The years come newest first, and the screen rows are asked for the first of them. The
        // key is sent padded, as "@llave =    61".
        const QStringList ayos = Indices::ayos();
        QCOMPARE(ayos, (QStringList{"2024", "2023", "2022"}));
        const RowSet filas = Indices::indicadores(ayos.first());
        QCOMPARE(m_session->takeStatements(),
                 (QStringList{" SELECT DISTINCT cast(ayo_operacion as char(4)) FROM periodos WHERE "
                              "empresa= 0 or 0 =0 Order by cast(ayo_operacion as char(4)) DESC",
                              " QuelvaroGetTotalIndicatorsMensuales @ayo=2024, @llave =    61, "
                              "@columnaGraficar=1"}));
        // Up to July, the latest operating month of the three.
        QCOMPARE(filas.size(), 7);
        QCOMPARE(filas.first().value(0).toString(), QStringLiteral("01 Enero"));
        QCOMPARE(filas.last().value(0).toString(), QStringLiteral("07 Julio"));
        // Every monthly row has 26 columns, and column 0 holds the month as "MM Name".
        QCOMPARE(filas.first().size(), 26);
        QCOMPARE(m_messages.count(), 0);
    }

    // A company without periods has no year: nothing is asked with an empty year.
    void sinAyos()
    {
        // With no year, none of the four calls below may send a statement. Of these calls, only
        // two produce a message, and both are the no-year stop. The takeStatements call drops the
        // year query itself.
        usa(64);
        QCOMPARE(Indices::ayos(), QStringList{});
        m_session->takeStatements();
        QCOMPARE(Indices::indicadores(QString()), RowSet{});
        QVERIFY(!Indices::imprimeRelacion(ParametrosIndices{}));
        ParametrosIndices p;
        // Column 11 is chosen so the chart cannot be refused for the month column; the refusal
        // must come from the missing year.
        p.columna = 11;
        QVERIFY(!Indices::graficaColumna(p));
        QCOMPARE(m_session->takeStatements(), QStringList{});
        const auto sinAyo = stop(Indices::mensajeSinAyo(), QStringLiteral("Atención!!!"));
        QCOMPARE(m_messages.entries(), (QList<MessageRecorder::Entry>{sinAyo, sinAyo}));
    }

    // The chart: the kind first (refused without one, whatever the column),
    // then the month column refused before the query.
    void graficaRechazada_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("columna");
        QTest::addColumn<MessageRecorder::Entry>("mensaje");
        // Key 63 (company 3, no stored kind) is refused for any column. Key 62 with column 1 gets
        // an Info message under the application title. In every row, the kind lookup for the
        // session company is the only statement sent, so the kind is read before the column is
        // checked.
        const auto sinTipo =
            stop("Configure el tipo de grafica a imprimir", "Tipo de grafica incorrecto");
        QTest::newRow("no kind, month column") << 63 << 1 << sinTipo;
        QTest::newRow("no kind, absences") << 63 << 11 << sinTipo;
        QTest::newRow("month column")
            << 62 << 1
            << MessageRecorder::Entry{
                   MsgKind::Info, applicationTitle(),
                   "Seleccione la columna a graficar, la columna mes no se puede graficar."};
    }
    void graficaRechazada()
    {
        QFETCH(int, key);
        QFETCH(int, columna);
        QFETCH(MessageRecorder::Entry, mensaje);
        usa(key);
        // The aggregate fields are year, column and month, in that order.
        QVERIFY(!Indices::graficaColumna(ParametrosIndices{"2024", columna, "03 Marzo"}));
        const QString company = appData().oEmpresa.value_or(QString());
        QCOMPARE(
            m_session->takeStatements(),
            QStringList{" SELECT empresa,tipografica FROM rhindicacng WHERE empresa= " + company});
        QCOMPARE(m_messages.entries(), QList<MessageRecorder::Entry>{mensaje});
    }

    // The stored kind: one company's, or that of several companies (company 0).
    void tipoGrafica_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QVariant>("tipo");
        // Several companies read the kind stored under company 0. A missing kind comes back as a
        // null QVariant, so nullness is compared before the value.
        QTest::newRow("company 1: bars") << 62 << QVariant(3);
        QTest::newRow("company 3: none") << 63 << QVariant();
        QTest::newRow("several companies: bars") << 61 << QVariant(3);
    }
    void tipoGrafica()
    {
        QFETCH(int, key);
        QFETCH(QVariant, tipo);
        usa(key);
        QCOMPARE(Indices::tipoGrafica().isNull(), tipo.isNull());
        if (!tipo.isNull())
            QCOMPARE(Indices::tipoGrafica().toInt(), tipo.toInt());
    }

    // "Aceptar": stored for the session's company, read back by the chart;
    // the message only once it was stored.
    void guardaTipoGrafica_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("empresa");
        QTest::addColumn<int>("tipo");
        // Key 63 stores under company 3 and key 61 under company 0. QTest runs slots in
        // declaration order, so these writes come after tipoGrafica has read the untouched kinds.
        // They are the reason impresiones stores kind 3 again.
        QTest::newRow("company 3, points") << 63 << 3 << 4;
        QTest::newRow("several companies, pie") << 61 << 0 << 1;
    }
    void guardaTipoGrafica()
    {
        QFETCH(int, key);
        QFETCH(int, empresa);
        QFETCH(int, tipo);
        usa(key);
        QVERIFY(Indices::guardaTipoGrafica(tipo));
        // The statement carries the kind first, then the session company. The row is read back as
        // a qlonglong because that is how stored values arrive.
        QCOMPARE(m_session->takeStatements(),
                 QStringList{QStringLiteral(" Exec QuelvaroGetTypeGraph %1 ,%2")
                                 .arg(tipo)
                                 .arg(appData().oEmpresa.value_or(QString()))});
        QCOMPARE(m_messages.entries(),
                 (QList<MessageRecorder::Entry>{{MsgKind::Info, applicationTitle(),
                                                 QStringLiteral("Tipo de gráfica guardado.")}}));
        QCOMPARE(m_session->stored(QStringLiteral("SELECT tipografica FROM rhindicacng "
                                                  "WHERE empresa = %1")
                                       .arg(empresa)),
                 (RowSet{Row{qlonglong(tipo)}}));
        QCOMPARE(Indices::tipoGrafica().toInt(), tipo);
    }

    // A save the database refuses is never announced as stored.
    void guardaTipoGraficaFallido()
    {
        // A non-numeric company must make the save fail. No statement is recorded, and the single
        // message is never the "stored" text.
        appData().oEmpresa = QStringLiteral("dos");
        QVERIFY(!Indices::guardaTipoGrafica(2));
        QCOMPARE(m_session->takeStatements(), QStringList{});
        QCOMPARE(m_messages.count(), 1);
        QVERIFY(m_messages.entries().first().text != Indices::mensajeTipoGuardado());
    }

    // Each dialog for the row of March 2024: its title and its screen statement.
    void dialogos_data()
    {
        QTest::addColumn<Dialogo>("dialogo");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("primera");
        // Titles keep their double blanks verbatim ("ocupacion  del", "de  Marzo"). Each procedure
        // formats the month and the padded key differently: "@mes=03" against "@mes_operacion=3",
        // and "   61" against "    61". Cost centres turn "03 Marzo" and "2024" into the range
        // '20240301' to '20240331'.
        QTest::newRow("occupation")
            << Dialogo::Ocupacion << "Indicadores por ocupacion  del mes de Marzo del 2024"
            << " EXEC QuelvaroGetOccupationalIndicators @mes=03, @ayo=2024, @llave =    61";
        QTest::newRow("ages") << Dialogo::Edades << "Indicadores por edades"
                              << " EXEC QuelvaroGetAgeIndicators @llave =   61";
        QTest::newRow("cost centres")
            << Dialogo::Centros << "Indicadores del mes de  Marzo del 2024"
            << " ObtenIndicadoresCentros @fechaInicio = '20240301', @fechatermino = '20240331', "
               "@llave =   61,@columnaGraficar=1";
        QTest::newRow("salary level")
            << Dialogo::NivelSalarial << "Indicadores por nivel salarial del mes de Marzo del 2024"
            << " EXEC QuelvaroGetWageIndicators @mes_operacion=3,@ayo_operacion=2024, @llave =    "
               "61";
        QTest::newRow("leaving reasons")
            << Dialogo::Motivos << "Bajas registradas en el mes de Marzo del 2024"
            << " QuelvaroGetReasonLow @mes_operacion=3,@ayo_operacion=2024, @llave =    61";
    }
    void dialogos()
    {
        QFETCH(Dialogo, dialogo);
        QFETCH(QString, titulo);
        QFETCH(QString, statement);
        const QString marzo = QStringLiteral("03 Marzo");
        QCOMPARE(Indices::titulo(dialogo, marzo, "2024"), titulo);
        const RowSet filas = Indices::filas(dialogo, marzo, "2024");
        QCOMPARE(m_session->takeStatements(), QStringList{statement});
        QVERIFY(!filas.isEmpty());
        QCOMPARE(m_messages.count(), 0);
    }

    // Without a month (an empty year) the month's dialogs ask for nothing; the ages still show.
    void dialogosSinMes()
    {
        // The four dialogs that need a month are each asked for rows and for a print with an empty
        // month. These eight calls send nothing and leave four messages, the first being the
        // no-month stop. Ages needs neither a month nor a year; its statement is sent after the
        // check and is not counted.
        for (const Dialogo d :
             {Dialogo::Ocupacion, Dialogo::Centros, Dialogo::NivelSalarial, Dialogo::Motivos}) {
            QCOMPARE(Indices::filas(d, QString(), "2024"), RowSet{});
            QVERIFY(!Indices::imprime(d, QString(), "2024"));
        }
        QCOMPARE(m_session->takeStatements(), QStringList{});
        QCOMPARE(m_messages.count(), 4);
        QCOMPARE(m_messages.entries().first(),
                 stop(Indices::mensajeSinMes(), QStringLiteral("Atención!!!")));
        QVERIFY(!Indices::filas(Dialogo::Edades, QString(), QString()).isEmpty());
    }

    // Every print: its statement, its template and its variables, the header
    // first (a quote in the company's name doubled, never ending the text).
    void impresiones_data()
    {
        // The template variables are expected in order: any extra company-name line, then the
        // header, then the print's own lines.
        QTest::addColumn<int>("cual"); // -1 the table, -2 the chart, else a dialog
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("plantilla");
        QTest::addColumn<QStringList>("extra");
        // Each header value is wrapped in single quotes with any inner quote doubled, so " Grupo
        // D'Angelo " becomes "' Grupo D''Angelo '". The table and chart also start with a trimmed
        // copy, "'Grupo D''Angelo'".
        const QStringList encabezado{"ZUNT|Nombre.Empresa|' Grupo D''Angelo '",
                                     "ZUNT|RFC.Empresa|'GDA010101AB1'",
                                     "ZUNT|RP.Empresa|'Y1234567890'"};
        QTest::newRow("table")
            << -1
            << " QuelvaroGetTotalIndicatorsMensuales @ayo=2024, @llave =    61, @columnaGraficar=1"
            << "Indicadores.fr3"
            << QStringList{"ZUNT|Nombre.Empresa|'Grupo D''Angelo'"} + encabezado +
                   QStringList{"ZUNT|Titulo.Reporte|'Indicadores del año 2024'"};
        // The chart adds the column from the parameters (11) and the stored kind (3), which the
        // INSERT in impresiones guarantees.
        QTest::newRow("chart of absences")
            << -2
            << " QuelvaroGetTotalIndicatorsMensuales @ayo=2024, @llave =    61, @columnaGraficar=11"
            << "IndicadoresColumnaGraficas.fr3"
            << QStringList{"ZUNT|Nombre.Empresa|'Grupo D''Angelo'"} + encabezado +
                   QStringList{"REPORTE|Imprime.Columna|11", "ZUNT|Imprime.Grafica|3",
                               "ZUNT|Titulo.Reporte|'Indicadores del año 2024'"};
        QTest::newRow("occupation")
            << int(Dialogo::Ocupacion)
            << " EXEC QuelvaroGetOccupationalIndicators @mes=03, @ayo=2024, @llave =    61"
            << "IndicadoresOcupacion.fr3"
            << encabezado + QStringList{"ZUNT|Titulo.Reporte|'Indicadores por ocupacion  del mes "
                                        "de Marzo del 2024'"};
        QTest::newRow("ages") << int(Dialogo::Edades)
                              << " EXEC QuelvaroGetAgeIndicators @llave =   61"
                              << "IndicadoresEdades.fr3"
                              << encabezado +
                                     QStringList{"ZUNT|Titulo.Reporte|'Indicadores por edades'"};
        // Column 2 is asked for; the selected column's tag goes to the template.
        QTest::newRow("cost centres")
            << int(Dialogo::Centros)
            << " ObtenIndicadoresCentros @fechaInicio = '20240301', @fechatermino = '20240331', "
               "@llave =   61,@columnaGraficar=2"
            << "Indicadores.fr3"
            << encabezado + QStringList{"REPORTE|Imprime.Columna|7",
                                        "ZUNT|Titulo.Reporte|'Indicadores del mes de  Marzo del "
                                        "2024'"};
        QTest::newRow("salary level")
            << int(Dialogo::NivelSalarial)
            << " EXEC QuelvaroGetWageIndicators @mes_operacion=3,@ayo_operacion=2024, @llave =    "
               "61"
            << "IndicadoresNivelSalarial.fr3"
            << encabezado + QStringList{"ZUNT|Titulo.Reporte|'Indicadores por nivel salarial del "
                                        "mes de Marzo del 2024'"};
        // The leaving-reasons print passes its title twice: once under REPORTE as Imprime.Titulo
        // and once under ZUNT as Titulo.Reporte.
        const QString bajas = "'Bajas registradas en el mes de Marzo del 2024'";
        QTest::newRow("leaving reasons")
            << int(Dialogo::Motivos)
            << " QuelvaroGetReasonLow @mes_operacion=3,@ayo_operacion=2024, @llave =    61"
            << "IndicadoresBajas.fr3"
            << encabezado +
                   QStringList{"REPORTE|Imprime.Titulo|" + bajas, "ZUNT|Titulo.Reporte|" + bajas};
    }
    void impresiones()
    {
        QFETCH(int, cual);
        QFETCH(QString, statement);
        QFETCH(QString, plantilla);
        QFETCH(QStringList, extra);
        // The header values are set just for this print and reset before QVERIFY, so a failing
        // check does not leave them set for later slots.
        appData().oEncabezadoNombre = QStringLiteral(" Grupo D'Angelo ");
        appData().oEncabezadoRFC = QStringLiteral("GDA010101AB1");
        appData().oEncabezadoRP = QStringLiteral("Y1234567890");
        // Bars for the three companies, whatever an earlier test stored.
        m_session->stored(
            "INSERT OR REPLACE INTO rhindicacng (empresa, tipografica) VALUES (0, 3)");
        VariablesPresenter presenter;
        ScopedReportPresenter scoped(&presenter);
        // March 2024 with column 11. The table still sends "@columnaGraficar=1", while the chart
        // sends 11 from these parameters.
        const ParametrosIndices p{"2024", 11, "03 Marzo"};
        const bool shown = cual == -1   ? Indices::imprimeRelacion(p)
                           : cual == -2 ? Indices::graficaColumna(p)
                                        : Indices::imprime(Dialogo(cual), p.mes, p.year, 7);
        appData().oEncabezadoNombre.reset();
        appData().oEncabezadoRFC.reset();
        appData().oEncabezadoRP.reset();
        QVERIFY(shown);
        QStringList sent = m_session->takeStatements();
        // The chart first reads its kind, so that lookup is dropped, leaving only the data
        // statement to compare.
        if (cual == -2)
            sent.removeFirst(); // the chart kind
        QCOMPARE(sent, QStringList{statement});
        QCOMPARE(presenter.files.size(), 1);
        // The presenter receives a full path, so only the ending is checked.
        QVERIFY2(presenter.files.first().endsWith("/" + plantilla),
                 qPrintable(presenter.files.first()));
        QCOMPARE(presenter.variables.first(), extra);
        QCOMPARE(m_messages.count(), 0);
    }

    // No rows for a print: the folder's message, nothing shown; a failed query
    // is not taken for no rows.
    void impresionSinDatos()
    {
        VariablesPresenter presenter;
        ScopedReportPresenter scoped(&presenter);
        // 1990 is expected to have no rows. Both prints must then show kSinDatos as a Stop and
        // preview nothing.
        QVERIFY(!Indices::imprimeRelacion(ParametrosIndices{"1990", 1, QString()}));
        QVERIFY(!Indices::imprime(Dialogo::Motivos, "01 Enero", "1990"));
        QCOMPARE(presenter.files, QStringList{});
        const auto sinDatos = stop(kSinDatos, QStringLiteral("Atención!!!"));
        QCOMPARE(m_messages.entries(), (QList<MessageRecorder::Entry>{sinDatos, sinDatos}));
    }

    // The year's figures are those the demo database stores: the hires and
    // leavings counted from the IMSS movements, the salaries from the lines of
    // the periods that end in the month, exact to the cent.
    void cifrasDelAyo()
    {
        // Key 62 is company 1 alone. Its 2023 rows cover all twelve months, so row mes - 1 is
        // month mes.
        usa(62);
        const RowSet filas = Indices::indicadores("2023");
        QCOMPARE(filas.size(), 12);
        for (int mes = 1; mes <= 12; ++mes) {
            const Row &fila = filas.at(mes - 1);
            // Builds the month's inclusive date range with SQLite's date(). For mes 2, this is
            // '2023-02-01' up to one day before March 1st, the last day of February.
            const QString rango = QStringLiteral("'2023-%1-01' AND date('2023-%1-01', "
                                                 "'+1 month', '-1 day')")
                                      .arg(mes, 2, 10, QLatin1Char('0'));
            const RowSet altas = m_session->stored(
                "SELECT count(*) FROM movimientos_imss WHERE empresa = 1 AND movimiento IN "
                "('A', 'RI') AND fecha BETWEEN " +
                rango);
            const RowSet bajas = m_session->stored(
                "SELECT count(*) FROM movimientos_imss WHERE empresa = 1 AND movimiento = 'B' "
                "AND fecha BETWEEN " +
                rango);
            const RowSet sueldos = m_session->stored(
                "SELECT sum(l.importe_cent) FROM nomina_lineas AS l JOIN periodos AS p ON "
                "p.empresa = l.empresa AND p.tipo_nomina = l.tipo_nomina AND p.ayo_operacion = "
                "l.ayo_operacion AND p.periodo = l.periodo WHERE l.empresa = 1 AND "
                "l.ayo_operacion = 2023 AND l.concepto = 1 AND p.fecha_fin BETWEEN " +
                rango);
            // Column 4 must equal the count of 'A' and 'RI' movements, and column 5 the count of
            // 'B' movements.
            QCOMPARE(fila.value(4).toLongLong(), altas.first().value(0).toLongLong());
            QCOMPARE(fila.value(5).toLongLong(), bajas.first().value(0).toLongLong());
            const qint64 centavos = sueldos.first().value(0).toLongLong();
            // Stored cents are formatted with a zero-padded remainder: 1234567 becomes "12345.67"
            // and 1205 becomes "12.05". Column 16 must match that text exactly.
            QCOMPARE(fila.value(16).toString(), QStringLiteral("%1.%2")
                                                    .arg(centavos / 100)
                                                    .arg(centavos % 100, 2, 10, QLatin1Char('0')));
        }
    }
};

// QTEST_MAIN supplies main(). The moc include is needed because the Q_OBJECT class is defined in
// this .cpp file.
QTEST_MAIN(TestIndices)
#include "tst_indices.moc"
