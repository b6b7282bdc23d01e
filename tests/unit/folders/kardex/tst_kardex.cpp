// The record card's actions on the demo database (companies 1, 2 and 3
// chosen): the month range and its text, the statements one person's card
// sends, the fields of a person with one employment and of one with several
// checked against the stored tables, the payments split by concept, finding a
// person by code and company, and the printed card's nine data sets and
// variables.

#include "support/TestSession.h"

#include "core/Messages.h"
#include "core/SessionFormat.h"
#include "folders/kardex/Kardex.h"
#include "output/report/ReportDataSet.h"
#include "output/report/ReportPresenter.h"
#include "output/report/frReportManager.h"

#include <QTest>

// Checks the record card against the demo database through a TestSession that records every
// statement sent, so the exact SQL text can be compared. Helpers in the anonymous namespace
// rebuild the expected statements and convert stored values, and the Inspector presenter records
// what a printed report was handed instead of showing it. TestKardex opens one session for the
// whole run, chooses key 701 with companies 1 to 3, and writes a bare template for printing.
// Before every test function, init resets the key, the message recorder and the statement log, so
// each test sees only its own statements and messages. Kardex::Periodo is registered as a metatype
// so data rows can carry it.
Q_DECLARE_METATYPE(Kardex::Periodo)

namespace {

// The key as it appears inside the statements, padded with spaces to five characters; every
// expected statement is built with it, so it must match the 701 chosen in initTestCase.
const QString kLlave = QStringLiteral("  701");

// Keeps the data sets and variables each previewed report was given.
class Inspector : public ReportPresenter
{
public:
    struct Shown
    {
        QString fileName;
        QStringList dataSets;
        QList<Report::TemplateVariable> variables;
    };
    // Copies the file name, the names of the attached data sets in their order, and the variables
    // added to the report, then appends them to shown. Nothing is displayed.
    void preview(frReportManager &report) override
    {
        Shown s;
        s.fileName = report.fileName();
        for (const Report::ReportDataSet *ds : report.dataSets())
            s.dataSets.append(ds->name());
        s.variables = report.addedVariables();
        shown.append(s);
    }
    // Designing is not exercised, so this override records nothing.
    void design(frReportManager &) override {}
    QList<Shown> shown;
};

// Builds the five statements that load one person's card, in the order they are sent, joined by
// newlines. Only the notices statement takes the month and year range. The text is compared
// character for character, so even the uneven spacing around "=" must match what Kardex sends.
QString cardStatements(const QString &nss, const Kardex::Periodo &p)
{
    return QStringList{
        QStringLiteral(" EXEC QuelvaroKardexGetEmployeeData @llave = %1, @afiliacion='%2'")
            .arg(kLlave, nss),
        QStringLiteral(" EXEC QuelvaroKardexGetImssNotifications @llave =%1,@afiliacion ='%2',"
                       "@mes_operacion_ini =%3,@mes_operacion_fin = %4,@ayo_operacion_ini = "
                       "%5,@ayo_operacion_fin = %6")
            .arg(kLlave, nss)
            .arg(p.mesIni)
            .arg(p.mesFin)
            .arg(p.ayoIni)
            .arg(p.ayoFin),
        QStringLiteral(" EXEC QuelvaroKardexGetEmployeeLanguages @llave =%1,@afiliacion ='%2'")
            .arg(kLlave, nss),
        QStringLiteral(
            " EXEC QuelvaroKardexGetEmployeeEducationalLevel @llave =%1,@afiliacion ='%2'")
            .arg(kLlave, nss),
        QStringLiteral(" EXEC QuelvaroKardexGetEmployeeCoursesTaken @llave =%1,@afiliacion ='%2'")
            .arg(kLlave, nss),
    }
        .join(QLatin1Char('\n'));
}

// Builds the payments statement for one Filtro (T, V or A in these tests) and one detalle (Det or
// Tot), with the same range arguments as the notices statement.
QString paymentStatement(const QString &nss, const Kardex::Periodo &p, const QString &filtro,
                         const QString &det)
{
    return QStringLiteral(" EXEC QuelvaroKardexGetKardexEmployee  @llave =%1,@afiliacion ='%2',"
                          "@mes_operacion_ini =%3,@mes_operacion_fin = %4,@ayo_operacion_ini = "
                          "%5,@ayo_operacion_fin = %6,@Filtro='%7',@detalle='%8'")
        .arg(kLlave, nss)
        .arg(p.mesIni)
        .arg(p.mesFin)
        .arg(p.ayoIni)
        .arg(p.ayoFin)
        .arg(filtro, det);
}

// Turns an ISO date into the day/month/year text the card shows, e.g. "2019-03-05" becomes
// "05/03/2019"; a value that does not parse gives an empty string.
QString isoToShown(const QVariant &iso)
{
    return QDate::fromString(iso.toString(), Qt::ISODate).toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

class TestKardex : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestSession> m_session;
    // Collects the messages raised by the code under test; tests count them and read the last
    // one's kind, title and text.
    ScopedMessageRecorder m_messages;

    const TestSession &db() const { return *m_session; }

    // A person employed once in the chosen companies, with languages, schooling and courses.
    QString unEmpleo() const
    {
        // The filters are what later tests rely on: exactly one row in empleados and no earlier
        // employment, so the card has no grid; at least one language, schooling and course; a
        // credit number; active; and a vacation line (concept 30) in 2024, so a 2024 card has
        // payments and vacations. The lowest company and code wins.
        return db()
            .storedValue(QStringLiteral(
                "select e.afiliacion from empleados as e where (select count(*) from empleados "
                "as o where o.afiliacion = e.afiliacion) = 1 and not exists (select 1 from "
                "rh_empleos_anteriores as x where x.afiliacion = e.afiliacion) and exists "
                "(select 1 from rh_idiomas as i where i.afiliacion = e.afiliacion) and exists "
                "(select 1 from rh_cursos as c where c.empresa = e.empresa and c.codigo = "
                "e.codigo) and exists (select 1 from rh_escolaridad as s where s.afiliacion = "
                "e.afiliacion) and e.credito_infonavit is not null and e.activo = 1 and exists "
                "(select 1 "
                "from nomina_lineas as l where l.empresa = e.empresa and l.codigo = e.codigo and "
                "l.ayo_operacion = 2024 and l.concepto = 30) order by e.empresa, e.codigo "
                "limit 1"))
            .toString();
    }
    // A person with an earlier employment in another chosen company.
    QString variosEmpleos() const
    {
        // The earlier employment with the lowest company and code gives the person; nothing here
        // checks that the person also has a current employment.
        return db()
            .storedValue(QStringLiteral("select x.afiliacion from rh_empleos_anteriores as x "
                                        "order by x.empresa, x.codigo limit 1"))
            .toString();
    }
    int ultimoAyo() const
    {
        // The latest operating year in periodos, which the default range must pick.
        return db().storedValue(QStringLiteral("select max(ayo_operacion) from periodos")).toInt();
    }

private slots:
    void initTestCase()
    {
        // One session serves every test; it is released in cleanupTestCase.
        m_session = std::make_unique<TestSession>();
        QVERIFY(m_session->connected());
        // Key 701 with companies 1, 2 and 3; the expected statements and the company filters in
        // the lookups assume this choice.
        QVERIFY(m_session->choose(701, {1, 2, 3}));
        // The bare template: the actions are checked here, the layout by the verb's tests.
        QDir(m_session->dir()).mkpath(QStringLiteral("FReports"));
        // Printing loads FReports/Kardex.fr3 from the session's directory, so a minimal but valid
        // template is written there first.
        QFile plantilla(m_session->path(QStringLiteral("FReports/Kardex.fr3")));
        QVERIFY(plantilla.open(QIODevice::WriteOnly));
        plantilla.write("<?xml version=\"1.0\" encoding=\"utf-8\"?><TfrxReport><TfrxReportPage "
                        "Name=\"Page1\"/></TfrxReport>");
        // Both candidates must exist, or later tests would run with an empty number and prove
        // nothing.
        QVERIFY(!unEmpleo().isEmpty());
        QVERIFY(!variosEmpleos().isEmpty());
    }

    void init()
    {
        TestSession::useKey(701);
        m_messages.clear();
        // Drops statements left by earlier tests or by setup, so each test compares only what it
        // sends.
        m_session->takeStatements();
    }

    void cleanupTestCase() { m_session.reset(); }

    void textoDelPeriodo_data()
    {
        QTest::addColumn<int>("mesIni");
        QTest::addColumn<int>("mesFin");
        QTest::addColumn<int>("ayoIni");
        QTest::addColumn<int>("ayoFin");
        QTest::addColumn<QString>("texto");
        // The starting month is in capitals and the final one only capitalised; both texts are
        // compared verbatim.
        QTest::newRow("el año entero")
            << 1 << 12 << 2024 << 2024
            << "El reporte se genero desde ENERO del 2024 hasta Diciembre del 2024";
        QTest::newRow("dos años") << 9 << 2 << 2023 << 2024
                                  << "El reporte se genero desde SEPTIEMBRE del 2023 hasta "
                                     "Febrero del 2024";
        QTest::newRow("un mes") << 6 << 6 << 2022 << 2022
                                << "El reporte se genero desde JUNIO del 2022 hasta Junio del 2022";
    }

    void textoDelPeriodo()
    {
        QFETCH(int, mesIni);
        QFETCH(int, mesFin);
        QFETCH(int, ayoIni);
        QFETCH(int, ayoFin);
        QFETCH(QString, texto);
        // textoPeriodo uses only the four numbers and sends no statement.
        QCOMPARE(Kardex::textoPeriodo(Kardex::Periodo{mesIni, mesFin, ayoIni, ayoFin}), texto);
    }

    void revisionDelPeriodo_data()
    {
        QTest::addColumn<int>("mesIni");
        QTest::addColumn<int>("mesFin");
        QTest::addColumn<int>("ayoIni");
        QTest::addColumn<int>("ayoFin");
        QTest::addColumn<bool>("valido");
        // A valid range yields an empty string and an invalid one yields mensajePeriodo(). The
        // crossing row, November 2023 to February 2024, is valid even though mesIni is greater
        // than mesFin, because the years differ. Within one year, mesIni 7 and mesFin 6 is
        // refused.
        QTest::newRow("enero a diciembre") << 1 << 12 << 2024 << 2024 << true;
        QTest::newRow("un solo mes") << 5 << 5 << 2024 << 2024 << true;
        QTest::newRow("de un año al siguiente") << 11 << 2 << 2023 << 2024 << true;
        QTest::newRow("meses al revés") << 7 << 6 << 2024 << 2024 << false;
        QTest::newRow("años al revés") << 1 << 12 << 2024 << 2023 << false;
    }

    void revisionDelPeriodo()
    {
        QFETCH(int, mesIni);
        QFETCH(int, mesFin);
        QFETCH(int, ayoIni);
        QFETCH(int, ayoFin);
        QFETCH(bool, valido);
        const QString problema =
            Kardex::revisaPeriodo(Kardex::Periodo{mesIni, mesFin, ayoIni, ayoFin});
        QCOMPARE(problema, valido ? QString() : Kardex::mensajePeriodo());
    }

    // A year of 0 is the latest operating year of the companies.
    void periodoPorOmision()
    {
        // years() lists the operating years newest first, so its first entry must equal
        // max(ayo_operacion).
        const QStringList years = Kardex::years();
        QVERIFY(years.size() >= 2);
        QCOMPARE(years.first().toInt(), ultimoAyo());
        // Clears the statement sent by years() so that only the one sent by periodo() is checked
        // below.
        m_session->takeStatements();
        // A default ParametrosKardex has no years, so periodo() looks up the years and takes
        // January to December of the latest one.
        const Kardex::Periodo p = Kardex::periodo(ParametrosKardex());
        QCOMPARE(p, (Kardex::Periodo{1, 12, ultimoAyo(), ultimoAyo()}));
        // Exactly one statement is expected even though ultimoAyo() ran just before, so lookups
        // through db() are not among the recorded statements.
        QCOMPARE(m_session->takeStatements(),
                 QStringList{" SELECT DISTINCT cast(ayo_operacion as char(4)) FROM periodos "
                             "WHERE empresa= 0 or 0 =0 Order by cast(ayo_operacion as char(4)) "
                             "DESC"});
        ParametrosKardex dado;
        dado.ayoInicial = 2022;
        dado.ayoFinal = 2023;
        // With both years given, the range is January to December from 2022 to 2023 and no
        // statement is sent.
        QCOMPARE(Kardex::periodo(dado), (Kardex::Periodo{1, 12, 2022, 2023}));
        QVERIFY(m_session->takeStatements().isEmpty());
    }

    // One person's card: six statements in the page's order, the range in the
    // notices and the payments only.
    void consultasDeLaTarjeta_data()
    {
        QTest::addColumn<Kardex::Periodo>("periodo");
        QTest::newRow("el año 2024") << Kardex::Periodo{1, 12, 2024, 2024};
        QTest::newRow("de noviembre a marzo") << Kardex::Periodo{11, 3, 2022, 2023};
    }

    void consultasDeLaTarjeta()
    {
        QFETCH(Kardex::Periodo, periodo);
        const QString nss = unEmpleo();
        Kardex::carga(nss, periodo);
        // carga sends the five card statements and then the detailed payments of every concept (T,
        // Det), which makes six statements. Both ranges, including the one crossing a year, must
        // appear unchanged in the notices and payments statements.
        QCOMPARE(m_session->takeStatements().join(QLatin1Char('\n')),
                 cardStatements(nss, periodo) + QLatin1Char('\n') +
                     paymentStatement(nss, periodo, QStringLiteral("T"), QStringLiteral("Det")));
        // Loading alone raises no message.
        QCOMPARE(m_messages.count(), 0);
    }

    // One employment: every field from the stored person and employment.
    void unEmpleoEnLaFicha()
    {
        const QString nss = unEmpleo();
        const Kardex::Tarjeta t = Kardex::carga(nss, Kardex::Periodo{1, 12, 2024, 2024});
        const Kardex::Ficha &f = t.ficha;
        const Row e =
            db().stored(QStringLiteral("select e.rfc, e.curp, e.afiliacion, e.fecha_ingreso, "
                                       "e.puesto, e.credito_infonavit, g.codigo_postal, "
                                       "g.domicilio, g.padre, g.madre, e.tipo_nomina, "
                                       "t.descripcion from empleados as e left join rh_personas "
                                       "as g on g.afiliacion = e.afiliacion left join "
                                       "tipos_nomina as t on t.tipo_nomina = e.tipo_nomina "
                                       "where e.afiliacion = '%1'")
                            .arg(nss))
                .value(0);
        // The stored RFC is split 4-6-3 with dashes, e.g. "ABCD010203XY1" becomes
        // "ABCD-010203-XY1".
        const QString rfc = e.at(0).toString();
        QCOMPARE(f.rfc, rfc.left(4) + "-" + rfc.mid(4, 6) + "-" + rfc.mid(10, 3));
        QCOMPARE(f.curp, e.at(1).toString());
        // The eleven-character number is shown as ten characters, a dash and the final one.
        QCOMPARE(f.afiliacion, nss.left(10) + "-" + nss.mid(10, 1));
        QCOMPARE(f.alta, isoToShown(e.at(3)));
        QCOMPARE(f.puesto, e.at(4).toString());
        // The credit number is zero-padded to 12 digits and the postal code to 5, e.g. 1234
        // becomes "01234".
        QCOMPARE(f.numCredito, QStringLiteral("%1").arg(e.at(5).toLongLong(), 12, 10, QChar('0')));
        QCOMPARE(f.cp, QStringLiteral("%1").arg(e.at(6).toInt(), 5, 10, QChar('0')));
        QCOMPARE(f.domicilio, e.at(7).toString());
        QCOMPARE(f.padre, e.at(8).toString());
        QCOMPARE(f.madre, e.at(9).toString());
        // The payroll type is shown as its code, a dash and the description from tipos_nomina.
        QCOMPARE(f.tipoNomina, e.at(10).toString() + "-" + e.at(11).toString());
        QVERIFY(!f.variosEmpleos);
        QVERIFY(f.empleos.isEmpty());
        // These lists are non-empty because unEmpleo() requires a credit, languages, schooling and
        // courses.
        QVERIFY(!f.amortizacion.isEmpty());
        QVERIFY(!f.otorgamiento.trimmed().isEmpty());
        QVERIFY(!t.idiomas.isEmpty());
        QVERIFY(!t.escolaridad.isEmpty());
        QVERIFY(!t.cursos.isEmpty());
    }

    // Several employments: the grid's rows (columns 1 to 11, one per
    // employment) and no employment field.
    void variosEmpleosEnLaFicha()
    {
        const QString nss = variosEmpleos();
        const Kardex::Ficha f = Kardex::carga(nss, Kardex::Periodo{1, 12, 2024, 2024}).ficha;
        // Expected number of grid rows: current employments plus earlier ones for the same number.
        const qlonglong empleos =
            db().storedValue(QStringLiteral("select (select count(*) from empleados where "
                                            "afiliacion = '%1') + (select count(*) from "
                                            "rh_empleos_anteriores where afiliacion = '%1')")
                                 .arg(nss))
                .toLongLong();
        QVERIFY(empleos >= 2);
        QVERIFY(f.variosEmpleos);
        QCOMPARE(f.empleos.size(), empleos);
        for (const Row &r : f.empleos)
            QCOMPARE(r.size(), 11);
        // With several employments, hire date, position and amortisation are left empty; only the
        // grid carries them.
        QVERIFY(f.alta.isEmpty());
        QVERIFY(f.puesto.isEmpty());
        QVERIFY(f.amortizacion.isEmpty());
        QCOMPARE(f.afiliacion, nss.left(10) + "-" + nss.mid(10, 1));
    }

    // Fixed-width numbers are padded with zeros; empty columns stay empty.
    void numerosConCeros_data()
    {
        QTest::addColumn<QVariant>("rfcFecha");
        QTest::addColumn<QVariant>("cp");
        QTest::addColumn<QVariant>("credito");
        QTest::addColumn<QVariant>("otorgamiento");
        QTest::addColumn<QString>("rfc");
        QTest::addColumn<QString>("cpTexto");
        QTest::addColumn<QString>("creditoTexto");
        QTest::addColumn<QString>("otorgamientoTexto");
        QTest::newRow("ceros a la izquierda")
            << QVariant(10203) << QVariant(1234) << QVariant(QStringLiteral("1234567"))
            << QVariant(QDate(2019, 3, 5)) << "ABCD-010203-XY1"
            << "01234"
            << "000001234567"
            << "05/03/2019";
        QTest::newRow("cifras completas")
            << QVariant(991231) << QVariant(64000) << QVariant(QStringLiteral("1419876543"))
            << QVariant(QStringLiteral("2020-11-30")) << "ABCD-991231-XY1"
            << "64000"
            << "001419876543"
            << "30/11/2020";
        QTest::newRow("sin crédito")
            << QVariant(500101) << QVariant(3100) << QVariant() << QVariant() << "ABCD-500101-XY1"
            << "03100"
            << ""
            << "  /  /    ";
    }

    void numerosConCeros()
    {
        QFETCH(QVariant, rfcFecha);
        QFETCH(QVariant, cp);
        QFETCH(QVariant, credito);
        QFETCH(QVariant, otorgamiento);
        QFETCH(QString, rfc);
        QFETCH(QString, cpTexto);
        QFETCH(QString, creditoTexto);
        QFETCH(QString, otorgamientoTexto);
        // The grant date is printed in this session format; an empty one still shows the mask "  /
        // /    ".
        SessionFormat::switchToDayMonthLongYear();
        // A row of 41 columns holding only the columns ficha() reads for these four fields: 13 to
        // 15 for the RFC parts, 23 for the postal code, 33 for the credit and 36 for the grant
        // date. Trailing spaces are dropped from column 15, as "XY1 " shows.
        Row r(41);
        r[13] = QStringLiteral("ABCD");
        r[14] = rfcFecha;
        r[15] = QStringLiteral("XY1 ");
        r[23] = cp;
        r[33] = credito;
        r[36] = otorgamiento;
        const Kardex::Ficha f = Kardex::ficha(RowSet{r});
        QCOMPARE(f.rfc, rfc);
        QCOMPARE(f.cp, cpTexto);
        QCOMPARE(f.numCredito, creditoTexto);
        QCOMPARE(f.otorgamiento, otorgamientoTexto);
    }

    // Without rows every field is empty: nothing of another person can stay.
    void fichaVacia()
    {
        // An empty row set gives a default Ficha, so no field can keep a previous person's value.
        QCOMPARE(Kardex::ficha(RowSet()), Kardex::Ficha());
        const Kardex::Tarjeta t =
            Kardex::carga(QStringLiteral("00000000000"), Kardex::Periodo{1, 12, 2024, 2024});
        QCOMPARE(t.ficha, Kardex::Ficha());
        QVERIFY(t.pagos.isEmpty());
        QVERIFY(t.imss.isEmpty());
        QCOMPARE(m_messages.count(), 0);
    }

    // The payments of the range split by concept: every stored line, the
    // vacation lines (30) and the absence lines (108 to 111).
    void pagosPorConcepto_data()
    {
        QTest::addColumn<Kardex::Periodo>("periodo");
        QTest::newRow("2024") << Kardex::Periodo{1, 12, 2024, 2024};
        QTest::newRow("2023") << Kardex::Periodo{1, 12, 2023, 2023};
        QTest::newRow("marzo a agosto de 2023") << Kardex::Periodo{3, 8, 2023, 2023};
    }

    void pagosPorConcepto()
    {
        QFETCH(Kardex::Periodo, periodo);
        // The person with the most vacation and absence lines.
        const QString nss =
            db()
                .storedValue(QStringLiteral(
                    "select e.afiliacion from nomina_lineas as l join empleados as e on "
                    "e.empresa = l.empresa and e.codigo = l.codigo where l.concepto = 30 or "
                    "l.concepto between 108 and 111 group by e.afiliacion order by count(*) "
                    "desc, e.afiliacion limit 1"))
                .toString();
        const Kardex::Tarjeta t = Kardex::carga(nss, periodo);
        // Counts and sums the stored lines that the card must show. Lines of concepts of type 'O'
        // are excluded, and the range is compared as year*100+month, e.g. March to August 2023
        // becomes 202303 to 202308.
        const QString lineas =
            QStringLiteral(
                "select count(*), coalesce(sum(l.importe_cent), 0) from nomina_lineas as l join "
                "recibos as r on r.empresa = l.empresa and r.tipo_nomina = l.tipo_nomina and "
                "r.ayo_operacion = l.ayo_operacion and r.periodo = l.periodo and r.nomina = "
                "l.nomina and r.codigo = l.codigo join empleados as e on e.empresa = r.empresa "
                "and e.codigo = r.codigo join conceptos as c on c.concepto = l.concepto where "
                "e.afiliacion = '%1' and c.tipo <> 'O' and r.ayo_operacion * 100 + "
                "r.mes_operacion between %2 and %3")
                .arg(nss)
                .arg(periodo.ayoIni * 100 + periodo.mesIni)
                .arg(periodo.ayoFin * 100 + periodo.mesFin);
        // Adds up column 4 of the shown rows in cents, so it can be compared with the stored
        // importe_cent total.
        const auto suma = [](const RowSet &rows) {
            qint64 total = 0;
            for (const Row &r : rows)
                total += cents(r.value(4));
            return total;
        };
        // Pairs each card list with the extra condition that selects the same lines. The
        // references stay valid because t outlives the loop.
        const struct
        {
            const RowSet &rows;
            QString donde;
        } listas[] = {{t.pagos, QString()},
                      {t.vacaciones, QStringLiteral(" and l.concepto = 30")},
                      {t.ausencias, QStringLiteral(" and l.concepto between 108 and 111")}};
        for (const auto &lista : listas) {
            const Row stored = db().stored(lineas + lista.donde).value(0);
            QCOMPARE(lista.rows.size(), stored.value(0).toLongLong());
            QCOMPARE(suma(lista.rows), stored.value(1).toLongLong());
        }
        // The chosen person has the most vacation and absence lines, but the range may miss them,
        // so only one of the two lists is required to be non-empty.
        QVERIFY(!t.vacaciones.isEmpty() || !t.ausencias.isEmpty());
        for (const Row &r : t.vacaciones)
            QCOMPARE(r.value(2).toInt(), 30);
        for (const Row &r : t.ausencias)
            QVERIFY(r.value(2).toInt() >= 108 && r.value(2).toInt() <= 111);
    }

    // A person found by code and company, among the employments of the list.
    void porCodigoYEmpresa()
    {
        // The first employee of company 2, who must be found by code and company.
        const Row e =
            db().stored(QStringLiteral("select codigo, empresa, afiliacion from empleados "
                                       "where empresa = 2 order by codigo limit 1"))
                .value(0);
        QCOMPARE(Kardex::afiliacionDeCodigo(e.at(0).toInt(), e.at(1).toInt()), e.at(2).toString());
        // An earlier employment is found under its own code and company.
        const Row x = db().stored(QStringLiteral("select codigo, empresa, afiliacion from "
                                                 "rh_empleos_anteriores order by empresa, "
                                                 "codigo limit 1"))
                          .value(0);
        QCOMPARE(Kardex::afiliacionDeCodigo(x.at(0).toInt(), x.at(1).toInt()), x.at(2).toString());
        // An unknown code, or a company outside the chosen ones, gives an empty number.
        QCOMPARE(Kardex::afiliacionDeCodigo(99999, 2), QString());
        QCOMPARE(Kardex::afiliacionDeCodigo(e.at(0).toInt(), 9), QString());
    }

    // The printed card: the nine queries in order, the data sets without rows
    // left out under their own numbers, and the variables.
    void tarjetaImpresa_data()
    {
        QTest::addColumn<bool>("detalle");
        QTest::addColumn<Kardex::Periodo>("periodo");
        QTest::addColumn<QStringList>("sets");
        const Kardex::Periodo ultimo{1, 12, 2024, 2024};
        // An empty list means the expected data sets are worked out from the person's loaded card
        // inside the test.
        QTest::newRow("con detalle") << true << ultimo << QStringList();
        QTest::newRow("sin detalle") << false << ultimo << QStringList();
        // Before the person was hired: no notices and no payments.
        QTest::newRow("sin historia en el periodo")
            << true << Kardex::Periodo{1, 3, 2000, 2000}
            << QStringList{"Datos1", "Datos3", "Datos4", "Datos5"};
    }

    void tarjetaImpresa()
    {
        QFETCH(bool, detalle);
        QFETCH(Kardex::Periodo, periodo);
        QFETCH(QStringList, sets);
        const QString nss = unEmpleo();
        const Kardex::Periodo p = periodo;
        Inspector inspector;
        // Routes previews to the Inspector while this scope lasts.
        ScopedReportPresenter scoped(&inspector);
        QVERIFY(Kardex::imprimeKardex(nss, p, detalle));
        // The print path sends the five card statements, then detailed payments of all concepts,
        // vacations and absences, then the totals: nine in all.
        QStringList expected = cardStatements(nss, p).split(QLatin1Char('\n'));
        expected << paymentStatement(nss, p, "T", "Det") << paymentStatement(nss, p, "V", "Det")
                 << paymentStatement(nss, p, "A", "Det") << paymentStatement(nss, p, "T", "Tot");
        QCOMPARE(m_session->takeStatements(), expected);
        QCOMPARE(m_messages.count(), 0);
        QCOMPARE(inspector.shown.size(), 1);
        QVERIFY(inspector.shown.first().fileName.endsWith(QStringLiteral("FReports/Kardex.fr3")));
        // Which data sets have rows, from the screen's view of the same person.
        if (sets.isEmpty()) {
            const Kardex::Tarjeta t = Kardex::carga(nss, p);
            // Data sets are numbered by position and empty ones are skipped without renumbering.
            // Datos1 is always present, Datos2 to Datos8 follow the seven lists when they have
            // rows, and Datos9 (the totals) appears when there are payments. For example, with no
            // notices the list reads Datos1, Datos3 and so on.
            sets << "Datos1";
            const RowSet *listas[] = {&t.imss,  &t.idiomas,    &t.escolaridad, &t.cursos,
                                      &t.pagos, &t.vacaciones, &t.ausencias};
            for (int i = 0; i < 7; ++i)
                if (!listas[i]->isEmpty())
                    sets << QStringLiteral("Datos%1").arg(i + 2);
            if (!t.pagos.isEmpty())
                sets << QStringLiteral("Datos9");
            // For 2024, unEmpleo() guarantees a concept 30 line, so payments (Datos6) and
            // vacations (Datos7) must be present.
            QVERIFY(sets.contains(QStringLiteral("Datos6")));
            QVERIFY(sets.contains(QStringLiteral("Datos7")));
        }
        QCOMPARE(inspector.shown.first().dataSets, sets);
        const QList<Report::TemplateVariable> v = inspector.shown.first().variables;
        QVERIFY(v.size() >= 2);
        // The last two variables are the range text in single quotes and the detail flag as "1" or
        // "0".
        QCOMPARE(v.at(v.size() - 2),
                 (Report::TemplateVariable{"ZUNT", "PeriodoDelReporte",
                                           "'" + Kardex::textoPeriodo(p) + "'"}));
        QCOMPARE(v.last(), (Report::TemplateVariable{"ZUNT", "Detalle", detalle ? "1" : "0"}));
    }

    // A query that fails stops the card at once: one message (the
    // connection's), nothing more asked, nothing printed.
    void consultaFallida()
    {
        RecordingReportPresenter presenter;
        ScopedReportPresenter scoped(&presenter);
        // A key that is not a number makes the first statement fail before it is recorded.
        appData().oLlaveTemporal = QStringLiteral("x1"); // no number: the statement is refused
        QVERIFY(!Kardex::imprimeKardex(unEmpleo(), Kardex::Periodo{1, 12, 2024, 2024}, true));
        QCOMPARE(presenter.previews.size(), 0);
        QCOMPARE(m_session->takeStatements(), QStringList());
        // The single message is the failure itself; no further query is sent and nothing is
        // previewed.
        QCOMPARE(m_messages.count(), 1);
    }

    // The print button's refusals, each with its message and nothing printed.
    void rechazos_data()
    {
        QTest::addColumn<QString>("afiliacion");
        QTest::addColumn<int>("mesIni");
        QTest::addColumn<int>("mesFin");
        QTest::addColumn<QString>("mensaje");
        QTest::addColumn<int>("enviadas");
        // Each row gives the expected message and how many statements are sent before the refusal:
        // none for a blank number or a reversed range, nine when the full card was queried and
        // found nobody.
        QTest::newRow("sin trabajador") << "  " << 1 << 12 << Kardex::mensajeSinTrabajador() << 0;
        QTest::newRow("periodo al revés") << "x" << 12 << 1 << Kardex::mensajePeriodo() << 0;
        QTest::newRow("nadie con ese número")
            << "00000000000" << 1 << 12 << Kardex::mensajeNoEncontrado("00000000000") << 9;
    }

    void rechazos()
    {
        QFETCH(QString, afiliacion);
        QFETCH(int, mesIni);
        QFETCH(int, mesFin);
        QFETCH(QString, mensaje);
        QFETCH(int, enviadas);
        if (afiliacion == QLatin1String("x"))
            afiliacion = unEmpleo();
        RecordingReportPresenter presenter;
        ScopedReportPresenter scoped(&presenter);
        ParametrosKardex p;
        p.afiliacion = afiliacion;
        p.mesInicial = mesIni;
        p.mesFinal = mesFin;
        p.ayoInicial = 2024;
        p.ayoFinal = 2024;
        // Every refusal returns false, opens no preview and raises one Stop message titled
        // "Atención!!!".
        QVERIFY(!Kardex::imprime(p));
        QCOMPARE(presenter.previews.size(), 0);
        QCOMPARE(m_session->takeStatements().size(), enviadas);
        QCOMPARE(m_messages.count(), 1);
        QCOMPARE(m_messages.last().kind, MsgKind::Stop);
        QCOMPARE(m_messages.last().title, QStringLiteral("Atención!!!"));
        QCOMPARE(m_messages.last().text, mensaje);
    }
};

// Creates the application and runs every private slot of TestKardex in order, with each data
// function driving its test.
QTEST_MAIN(TestKardex)
#include "tst_kardex.moc"
