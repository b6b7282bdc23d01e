// The employees folder's actions on the demo database: the list each filter
// gives against the stored employees, the double-click marks, the marked
// employees named by company and code, and the password assignment: only the
// marked employees of their own company change, by RFC or by a random
// password of each one's own that is shown once and traced as '***'.

#include "support/TestSession.h"

#include "app/Administracion.h"
#include "app/mdlEncrypta.h"
#include "core/Messages.h"
#include "core/Platform.h"
#include "folders/empleados/Empleados.h"

#include <QFile>
#include <QSet>
#include <QTest>

#include <algorithm>

namespace {

// The demo's scrambling of a password, as the procedure stores an RFC.
QString scrambled(const QString &text)
{
    // Each character's code is raised by 9, 8 or 10 as (i + 1) % 3 cycles through 1, 2 and 0, then
    // wrapped at 256. For example, "AAA" becomes "JIK".
    QString out = text;
    for (int i = 0; i < out.size(); ++i)
        out[i] = QChar((out.at(i).unicode() + 10 - (i + 1) % 3) % 256);
    return out;
}

Row fila(int empresa, qlonglong codigo, const QString &marca)
{
    // A five-value row holding company, code, a fixed name, an empty value and the mark flag.
    return Row{empresa, codigo, QStringLiteral("NOMBRE"), QString(), marca};
}

// A snapshot of every password row, ordered by company and code, so snapshots taken before and
// after can be compared row by row.
const QString kPasswords = QStringLiteral(
    "select empresa, codigo, password, seleccionado from drelmo_empleados order by 1, 2");

} // namespace

using Filtro = ParametrosEmpleados::Filtro;
Q_DECLARE_METATYPE(Filtro)

class TestEmpleados : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestSession> m_session;

    // The session key is stored padded; the statements and queries expect it trimmed.
    QString key() const { return appData().oLlaveTemporal->trimmed(); }
    // The keys of one company's statements are drawn as 900.
    static void fixKey()
    {
        // Replaces the random source with a fixed draw, so the temporary key for one company, and
        // therefore the statements, can be compared exactly.
        Platform::setRandom([](int, int) { return 1797; });
    }
    // The statements of one company's employees under a key of its own.
    static QStringList soloEmpresa(int empresa, const QString &argumentos)
    {
        // The sequence for one company is: check that the key is free, clear it, insert the
        // company, run the procedure under that key, and clear the key again.
        return {QStringLiteral(" select count(*) from dbo.tmpAccesoQuelvaro where llave = 900"),
                QStringLiteral(" exec QuelvaroBorraEmpresasSeleccionadas   900"),
                QStringLiteral(" exec QuelvaroInsertaEmpresasSeleccionadas   900,%1").arg(empresa),
                QStringLiteral("exec dbo.ModificaAdminDrelmoPassword %1,900").arg(argumentos),
                QStringLiteral(" exec QuelvaroBorraEmpresasSeleccionadas   900")};
    }
    RowSet stored(const QString &sql) const { return m_session->stored(sql); }
    // The stored password of one employee (null when he has none).
    QVariant password(int empresa, int codigo) const
    {
        // Returns the first value of the query's result, which is null for an employee without a
        // password.
        return m_session->storedValue(
            QStringLiteral("select password from drelmo_empleados where empresa = %1 and "
                           "codigo = %2")
                .arg(empresa)
                .arg(codigo));
    }
    QString rfc(int empresa, int codigo) const
    {
        // The RFC is trimmed before it is compared with the stored, scrambled password.
        return m_session
            ->storedValue(QStringLiteral("select trim(rfc) from empleados where empresa = %1 "
                                         "and codigo = %2")
                              .arg(empresa)
                              .arg(codigo))
            .toString();
    }

private slots:
    void init()
    {
        // Each test gets a fresh session, because these tests change stored passwords and the
        // chosen companies.
        m_session = std::make_unique<TestSession>();
        QVERIFY(m_session->connected());
        // Chooses key 641 with companies 1, 2 and 3, so employee code 1001 appears once in each
        // company.
        QVERIFY(m_session->choose(641, {1, 2, 3}));
    }
    void cleanup()
    {
        // Restores the default random source, so a fixed draw does not reach later tests.
        Platform::setRandom({});
        m_session.reset();
    }

    void list_data()
    {
        QTest::addColumn<Filtro>("filtro");
        QTest::addColumn<QString>("condition");
        QTest::newRow("Activos") << Filtro::Activos << "activo = 1";
        QTest::newRow("Bajas") << Filtro::Bajas << "activo = 0";
        QTest::newRow("Todos") << Filtro::Todos << "1 = 1";
    }
    void list()
    {
        QFETCH(Filtro, filtro);
        QFETCH(QString, condition);
        ParametrosEmpleados p;
        p.filtro = filtro;
        // The list statement carries the filter's integer value and the trimmed key.
        const Gateway::Rows rows = Empleados::lista(p);
        QVERIFY(!rows.failed());
        QCOMPARE(m_session->takeStatements(),
                 QStringList{QStringLiteral(" exec dbo.ObtenAdminDrelmoEmpleadosActivos %1,%2")
                                 .arg(int(filtro))
                                 .arg(key())});
        // The expected list comes from the stored tables. The left join gives 'N' to employees
        // without a password row, and the ordering by company and code matches the procedure's
        // order.
        const RowSet expected =
            stored(QStringLiteral("select e.empresa, e.codigo, coalesce(d.seleccionado, 'N') from "
                                  "empleados as e left join drelmo_empleados as d using (empresa, "
                                  "codigo) where %1 order by 1, 2")
                       .arg(condition));
        QVERIFY(!expected.isEmpty());
        QCOMPARE(rows.size(), expected.size());
        for (int i = 0; i < rows.size(); ++i) {
            QCOMPARE(rows.at(i).value(Empleados::ColEmpresa).toLongLong(),
                     expected.at(i).at(0).toLongLong());
            QCOMPARE(rows.at(i).value(Empleados::ColCodigo).toLongLong(),
                     expected.at(i).at(1).toLongLong());
            QCOMPARE(rows.at(i).value(Empleados::ColMarca).toString(),
                     expected.at(i).at(2).toString());
        }
        // The three companies are there, each with its employee 1001.
        int directors = 0;
        for (const Row &r : rows)
            directors += r.value(Empleados::ColCodigo).toInt() == 1001;
        QCOMPARE(directors, filtro == Filtro::Bajas ? 0 : 3);
    }

    void toggle_data()
    {
        QTest::addColumn<Row>("row");
        QTest::addColumn<bool>("toggled");
        QTest::addColumn<QString>("after");
        // alternaMarca switches "S" and "N"; a trailing blank after the flag does not prevent the
        // switch.
        QTest::newRow("not marked") << fila(1, 1001, "N") << true << "S";
        QTest::newRow("marked") << fila(1, 1001, "S") << true << "N";
        QTest::newRow("with trailing blanks") << fila(1, 1001, "S ") << true << "N";
        // Any other flag, an empty flag or a missing column leaves the row unchanged and returns
        // false. The missing column reads back as an empty string.
        QTest::newRow("neither S nor N") << fila(1, 1001, "X") << false << "X";
        QTest::newRow("empty flag") << fila(1, 1001, "") << false << "";
        QTest::newRow("a row without the flag") << Row{1, 1001} << false << "";
    }
    void toggle()
    {
        QFETCH(Row, row);
        QFETCH(bool, toggled);
        QFETCH(QString, after);
        QCOMPARE(Empleados::alternaMarca(row), toggled);
        QCOMPARE(row.value(Empleados::ColMarca).toString(), after);
    }

    void codes_data()
    {
        QTest::addColumn<RowSet>("rows");
        QTest::addColumn<QString>("codes");
        // codigos lists only rows marked "S", as company:code in list order, separated by commas.
        QTest::newRow("none marked") << RowSet{fila(1, 105, "N"), fila(2, 105, "N")} << "";
        QTest::newRow("list order, company with each code")
            << RowSet{fila(1, 105, "S"), fila(1, 2231, "N"), fila(1, 2231, "S"),
                      fila(3, 40018, "S")}
            << "1:105,1:2231,3:40018";
        QTest::newRow("the same code in two companies")
            << RowSet{fila(1, 1001, "S"), fila(2, 1001, "N"), fila(3, 1001, "S")}
            << "1:1001,3:1001";
        // Codes longer than eight digits must not be cut or wrapped: 123456789012 stays whole.
        QTest::newRow("codes longer than eight digits stay whole")
            << RowSet{fila(12, 123456789012LL, "S"), fila(1, 7, "S")} << "12:123456789012,1:7";
        // Text with blanks and decimal values are normalised, so " 1005" becomes 1005 and 2.0
        // becomes 2.
        QTest::newRow("codes as text or decimals")
            << RowSet{Row{QStringLiteral("2"), QStringLiteral(" 1005"), {}, {}, "S"},
                      Row{2.0, 1010.0, {}, {}, "S"}}
            << "2:1005,2:1010";
    }
    void codes()
    {
        QFETCH(RowSet, rows);
        QFETCH(QString, codes);
        QCOMPARE(Empleados::codigos(rows), codes);
        ScopedMessageRecorder recorder;
        // An empty selection shows one Stop message and returns false; a non-empty selection shows
        // nothing.
        QCOMPARE(Empleados::revisaSeleccion(codes), !codes.isEmpty());
        using Entries = QList<MessageRecorder::Entry>;
        const Entries expected =
            codes.isEmpty() ? Entries{{MsgKind::Stop, QStringLiteral("Atención!!!"),
                                       QStringLiteral("No ha seleccionado a ningun empleado.")}}
                            : Entries{};
        QCOMPARE(recorder.entries(), expected);
    }

    void markByName_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("codes");
        // marca trims blanks around company and code, marks the named rows and unmarks the rest.
        // The result keeps list order, so 1:1002 comes before 3:1001.
        QTest::newRow("two of them") << QStringList{"3:1001", " 1 : 1002 "} << ""
                                     << "1:1002,3:1001";
        QTest::newRow("none unmarks all") << QStringList{} << ""
                                          << "";
        // On an error, marca returns the message and leaves every mark as it was, so the result
        // still gives the starting "1:1001,2:1002".
        QTest::newRow("not in the list")
            << QStringList{"1:1001", "4:1001"}
            << "El empleado 4:1001 no está en la lista de las empresas elegidas."
            << "1:1001,2:1002";
        QTest::newRow("a code without its company")
            << QStringList{"1001"} << "«1001» no es un empleado EMPRESA:CODIGO."
            << "1:1001,2:1002";
    }
    void markByName()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, error);
        QFETCH(QString, codes);
        RowSet rows{fila(1, 1001, "S"), fila(1, 1002, "N"), fila(2, 1002, "S"), fila(3, 1001, "N")};
        QCOMPARE(Empleados::marca(rows, names), error);
        QCOMPARE(Empleados::codigos(rows), codes);
    }

    // Company 1's employee 1001 is marked while the three companies are chosen:
    // only he changes; the other companies' 1001 keep their passwords.
    void rfcAcrossCompanies()
    {
        const RowSet before = stored(kPasswords);
        // Lists all employees of the three chosen companies with the default parameters.
        RowSet rows = Empleados::lista(ParametrosEmpleados());
        for (Row &r : rows) {
            if (r.value(Empleados::ColCodigo).toInt() == 1001 &&
                r.value(Empleados::ColEmpresa).toInt() == 1) {
                // Every mark is cleared first, then company 1's employee 1001 is toggled, which
                // has to succeed.
                r[Empleados::ColMarca] = QStringLiteral("N");
                QVERIFY(Empleados::alternaMarca(r));
            } else {
                r[Empleados::ColMarca] = QStringLiteral("N");
            }
        }
        const QString codes = Empleados::codigos(rows);
        QCOMPARE(codes, QStringLiteral("1:1001"));
        // The fixed draw has to be in place before asignaRFC, which chooses the temporary key for
        // one company.
        fixKey();
        m_session->takeStatements();
        const Administracion::Confirmados confirmados = Empleados::asignaRFC(codes);
        QVERIFY(confirmados.completo());
        QCOMPARE(confirmados.cambiados, qint64(1));
        // With three companies chosen, company 1's code is sent under a key for that company
        // alone; 'Null' is the password argument when the RFC is assigned.
        QCOMPARE(m_session->takeStatements(), soloEmpresa(1, "'1001','Null'"));
        // The stored password is the RFC scrambled, never the plain RFC.
        QCOMPARE(password(1, 1001).toString(), scrambled(rfc(1, 1001)));
        QVERIFY(password(1, 1001).toString() != rfc(1, 1001));
        RowSet after = stored(kPasswords);
        RowSet expected = before;
        // Removing the changed employee from both snapshots leaves every other row identical.
        expected.removeIf([](const Row &r) { return r.at(0) == 1 && r.at(1) == 1001; });
        after.removeIf([](const Row &r) { return r.at(0) == 1 && r.at(1) == 1001; });
        QCOMPARE(after, expected);
        QVERIFY(password(2, 1001) != password(1, 1001));
        QVERIFY(password(3, 1001) != password(1, 1001));
    }

    // The procedure takes plain codes and changes them in every company of the
    // key it is given, and the server's count says how many it changed.
    void procedureTakesPlainCodes_data()
    {
        QTest::addColumn<QList<int>>("companies");
        QTest::addColumn<QList<int>>("changed"); // the companies whose 1001 changes
        QTest::newRow("one company") << QList<int>{2} << QList<int>{2};
        QTest::newRow("three companies: each one's 1001")
            << QList<int>{1, 2, 3} << QList<int>{1, 2, 3};
    }
    void procedureTakesPlainCodes()
    {
        QFETCH(QList<int>, companies);
        QFETCH(QList<int>, changed);
        // A key of its own keeps this test's chosen companies apart from the session's earlier
        // key.
        QVERIFY(m_session->choose(642, companies));
        const QString marker = QStringLiteral("marca-2024");
        // Starting from -2 shows that the call actually wrote the count.
        qint64 count = -2;
        // Calls the procedure with the bare code "1001" under the session key, so it changes 1001
        // in every chosen company.
        QVERIFY(m_session->data().ModificaAdminDrelmoPassword(QStringLiteral("1001"), marker,
                                                              QString(), &count));
        QCOMPARE(count, qint64(changed.size()));
        for (int company : {1, 2, 3})
            QCOMPARE(password(company, 1001).toString() == marker, changed.contains(company));
    }

    // What the server is sent for the employees marked: each company's plain
    // codes in a statement of their own, under the session's key while that
    // company is the one chosen, otherwise under a key that names that company
    // alone and is forgotten at once. Exactly the marked employees change.
    void sentToTheServer_data()
    {
        QTest::addColumn<QList<int>>("companies");
        QTest::addColumn<QString>("codes");
        QTest::addColumn<QStringList>("sent"); // "session" for the session's key
        // With one company chosen, its codes go straight under the session key, joined as
        // '1001,1004'.
        QTest::newRow("one company chosen")
            << QList<int>{2} << "2:1001,2:1004"
            << QStringList{"exec dbo.ModificaAdminDrelmoPassword '1001,1004','Null',session"};
        QTest::newRow("three chosen, one company's employees")
            << QList<int>{1, 2, 3} << "2:1001,2:1004" << soloEmpresa(2, "'1001,1004','Null'");
        // Codes are grouped by company in the order each company first appears: company 3 with
        // both of its codes, then company 1.
        QTest::newRow("three chosen, two companies' employees")
            << QList<int>{1, 2, 3} << "3:1001,1:1001,3:1004"
            << soloEmpresa(3, "'1001,1004','Null'") + soloEmpresa(1, "'1001','Null'");
    }
    void sentToTheServer()
    {
        QFETCH(QList<int>, companies);
        QFETCH(QString, codes);
        QFETCH(QStringList, sent);
        QVERIFY(m_session->choose(643, companies));
        fixKey();
        const RowSet before = stored(kPasswords);
        m_session->takeStatements();
        const Administracion::Confirmados confirmados = Empleados::asignaRFC(codes);
        // The placeholder ",session" becomes the trimmed session key before the comparison.
        sent.replaceInStrings(QStringLiteral(",session"), QLatin1Char(',') + key());
        QCOMPARE(m_session->takeStatements(), sent);
        QList<QPair<int, int>> marked;
        // Turns each "company:code" entry into a pair, so the stored rows can be matched against
        // the marked employees.
        for (const QString &one : codes.split(QLatin1Char(',')))
            marked.append({one.section(QLatin1Char(':'), 0, 0).toInt(),
                           one.section(QLatin1Char(':'), 1, 1).toInt()});
        QVERIFY(confirmados.completo());
        // The server confirms exactly as many changes as there were marked employees.
        QCOMPARE(confirmados.pedidos, qint64(marked.size()));
        QCOMPARE(confirmados.cambiados, qint64(marked.size()));
        RowSet after = stored(kPasswords);
        RowSet expected = before;
        const auto chosen = [&marked](const Row &r) {
            return marked.contains({r.at(0).toInt(), r.at(1).toInt()});
        };
        // Each marked employee appears once in the stored table.
        QCOMPARE(std::count_if(after.cbegin(), after.cend(), chosen), marked.size());
        for (const auto &[empresa, codigo] : marked)
            QCOMPARE(password(empresa, codigo).toString(), scrambled(rfc(empresa, codigo)));
        expected.removeIf(chosen);
        after.removeIf(chosen);
        QCOMPARE(after, expected);
        // The keys of one company are gone; the session's selection is as it was.
        QCOMPARE(stored(QStringLiteral("select empresa from tmpAccesoQuelvaro where llave = 900")),
                 RowSet());
        // The session key still lists one row for each chosen company, so the temporary key did
        // not disturb it.
        QCOMPARE(stored(QStringLiteral("select count(*) from tmpAccesoQuelvaro where llave = %1")
                            .arg(key()))
                     .value(0)
                     .value(0)
                     .toInt(),
                 companies.size());
    }

    // What the server did not confirm is not reported as done: an employee it
    // changed nowhere, or a code alone while several companies are chosen.
    void notConfirmed_data()
    {
        QTest::addColumn<QList<int>>("companies");
        QTest::addColumn<QString>("codes");
        QTest::addColumn<qint64>("asked");
        QTest::addColumn<qint64>("changed");
        QTest::addColumn<QStringList>("messages");
        // Code 99999999 does not exist in company 2: two are asked, one is changed, and no message
        // is shown, but the result is not complete.
        QTest::newRow("one employee the company lacks")
            << QList<int>{1, 2, 3} << "2:1001,2:99999999" << qint64(2) << qint64(1)
            << QStringList{};
        // A bare code while several companies are chosen is refused before anything is sent:
        // nothing is asked or changed, and one message is shown.
        QTest::newRow("a code alone among several companies")
            << QList<int>{1, 2, 3} << "1001" << qint64(0) << qint64(0)
            << QStringList{"Atención!!!: «1001» no es un empleado EMPRESA:CODIGO."};
    }
    void notConfirmed()
    {
        QFETCH(QList<int>, companies);
        QFETCH(QString, codes);
        QFETCH(qint64, asked);
        QFETCH(qint64, changed);
        QFETCH(QStringList, messages);
        QVERIFY(m_session->choose(645, companies));
        ScopedMessageRecorder recorder;
        const Administracion::Confirmados confirmados = Empleados::asignaRFC(codes);
        QVERIFY(!confirmados.completo());
        QCOMPARE(confirmados.pedidos, asked);
        QCOMPARE(confirmados.cambiados, changed);
        QStringList shown;
        for (const MessageRecorder::Entry &e : recorder.entries())
            shown.append(e.title + QStringLiteral(": ") + e.text);
        QCOMPARE(shown, messages);
        // The summary message gives the changed count of the asked count, for example "confirmó 1
        // de 2".
        if (asked > 0)
            QCOMPARE(Administracion::mensajeConfirmados(confirmados),
                     QStringLiteral("No se asignó el password a todos los empleados: el "
                                    "servidor confirmó %1 de %2.")
                         .arg(changed)
                         .arg(asked));
    }

    void nothingMarkedSendsNothing()
    {
        // Empty codes give an incomplete result without sending any statement.
        QVERIFY(!Empleados::asignaRFC(QString()).completo());
        QCOMPARE(m_session->takeStatements(), QStringList());
    }

    // A random password of each one's own: shown once to whoever assigns it,
    // stored scrambled, '***' in the trace, nobody else changed.
    void randomPasswords()
    {
        int draw = 0;
        // Each draw returns low + (draw * 7) modulo the size of the range, so successive
        // characters differ but every run repeats.
        Platform::setRandom(
            [&draw](int low, int high) { return low + (draw++ * 7) % (high - low + 1); });
        const RowSet before = stored(kPasswords);
        const QString trace = m_session->path(QStringLiteral("traza.sql"));
        // The trace file records each statement as sent, so it can be checked for secrets.
        QVERIFY(m_session->source().setTraceFile(trace));
        ScopedMessageRecorder recorder;
        // The scripted "yes" answers the confirmation question.
        recorder.scriptAnswers({true});
        QVERIFY(Administracion::asignaPasswordAleatorio(QStringLiteral("1:1001,3:1001")));
        // Two messages are shown: the question, and the Info box with the new passwords.
        QCOMPARE(recorder.count(), 2);
        QCOMPARE(recorder.entries().first().text, QStringLiteral("¿Desea cambiar el password?"));
        const MessageRecorder::Entry shown = recorder.last();
        QCOMPARE(shown.kind, MsgKind::Info);
        QCOMPARE(shown.title, QStringLiteral("Atención!!!"));
        // The box text is split on carriage returns into a header and one "company:code: password"
        // line for each employee.
        const QStringList lines = shown.text.split(QLatin1Char('\r'));
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines.at(0),
                 QStringLiteral("Anote los nuevos password; no se volverán a mostrar:"));
        QVERIFY(lines.at(1).startsWith(QStringLiteral("1:1001: ")));
        QVERIFY(lines.at(2).startsWith(QStringLiteral("3:1001: ")));
        // mid(8) skips the prefix "1:1001: ", which is eight characters long.
        const QString first = lines.at(1).mid(8);
        const QString third = lines.at(2).mid(8);
        QCOMPARE(first.size(), 10);
        QVERIFY(first != third);
        // Each employee's password is stored as mdlEncrypta's Encryptedstring of the plain
        // password.
        QCOMPARE(password(1, 1001).toString(), mdlEncrypta().Encryptedstring(first).value());
        QCOMPARE(password(3, 1001).toString(), mdlEncrypta().Encryptedstring(third).value());

        // The trace must show each employee under a key for his company alone, with the password
        // masked as '***'.
        QFile file(trace);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString traced = QString::fromUtf8(file.readAll());
        // Each under a key of his company alone, the code by itself.
        QCOMPARE(traced.count(QStringLiteral("exec dbo.ModificaAdminDrelmoPassword '1001','***',")),
                 2);
        // Two inserts show that two temporary keys were used, one for each company.
        QCOMPARE(traced.count(QStringLiteral(" exec QuelvaroInsertaEmpresasSeleccionadas ")), 2);
        // Neither the plain passwords nor their stored forms appear anywhere in the trace.
        for (const QString &secret :
             {first, third, password(1, 1001).toString(), password(3, 1001).toString()})
            QVERIFY(!traced.contains(secret));

        RowSet after = stored(kPasswords);
        RowSet expected = before;
        // Only company 1's and company 3's employee 1001 may change; every other row must match
        // the earlier snapshot.
        const auto assigned = [](const Row &r) {
            return r.at(1) == 1001 && (r.at(0) == 1 || r.at(0) == 3);
        };
        after.removeIf(assigned);
        expected.removeIf(assigned);
        QCOMPARE(after, expected);
    }

    // Ten letters and digits without look-alikes, drawn from the random seam.
    void randomPasswordDraw_data()
    {
        QTest::addColumn<int>("step"); // each draw moves this far along the letters
        QTest::addColumn<QString>("password");
        QTest::newRow("always the first") << 0 << "AAAAAAAAAA";
        QTest::newRow("one after another") << 1 << "ABCDEFGHJK";
        // With a step of 9, the indexes are 0, 9, 18, 27, 36, 45 and 54, then they wrap modulo 57
        // to 6, 15 and 24.
        QTest::newRow("every ninth") << 9 << "AKUdnw7GRa";
    }
    void randomPasswordDraw()
    {
        QFETCH(int, step);
        QFETCH(QString, password);
        int draw = 0;
        QSet<QPair<int, int>> bounds;
        // Records every bound asked for and returns (draw * step) modulo (high + 1), which ignores
        // low, and low is 0 here.
        Platform::setRandom([&draw, &bounds, step](int low, int high) {
            bounds.insert({low, high});
            return (draw++ * step) % (high + 1);
        });
        QCOMPARE(Administracion::passwordAleatorio(), password);
        // All ten draws ask for the same range, 0 to 56.
        QCOMPARE(bounds, (QSet<QPair<int, int>>{{0, 56}})); // 57 letters and digits
        // With the default random source, only the length and the excluded look-alike characters
        // can be checked.
        Platform::setRandom({});
        const QString drawn = Administracion::passwordAleatorio();
        QCOMPARE(drawn.size(), 10);
        for (const QChar c : drawn)
            QVERIFY2(c.isLetterOrNumber() && !QStringLiteral("0O1lI").contains(c),
                     qPrintable(drawn));
    }

    void randomPasswordsNotAssigned_data()
    {
        QTest::addColumn<QString>("codes");
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<bool>("brokenKey");
        QTest::addColumn<int>("messages");
        // Answering "no" leaves only the question shown. With nobody marked, the question is never
        // asked and no message appears.
        QTest::newRow("answered no") << "1:1001" << QList<bool>{false} << false << 1;
        QTest::newRow("nobody marked") << "" << QList<bool>{true} << false << 0;
        // The statement is refused before it reaches the server: its error box,
        // and no password is shown as given.
        QTest::newRow("the statement fails") << "1:1001" << QList<bool>{true} << true << 2;
    }
    void randomPasswordsNotAssigned()
    {
        QFETCH(QString, codes);
        QFETCH(QList<bool>, answers);
        QFETCH(bool, brokenKey);
        QFETCH(int, messages);
        if (brokenKey) {
            // One company chosen: its employees go under the session's key.
            QVERIFY(m_session->choose(644, {1}));
            // An invalid key makes the statement fail, which adds its error box after the
            // question.
            appData().oLlaveTemporal = QStringLiteral("x1");
        }
        const RowSet before = stored(kPasswords);
        ScopedMessageRecorder recorder;
        recorder.scriptAnswers(answers);
        QVERIFY(!Administracion::asignaPasswordAleatorio(codes));
        QCOMPARE(recorder.count(), messages);
        // No Info message means no password was shown as given.
        for (const MessageRecorder::Entry &e : recorder.entries())
            QVERIFY(e.kind != MsgKind::Info);
        // The stored passwords stay exactly as they were before the call.
        QCOMPARE(stored(kPasswords), before);
    }
};

QTEST_GUILESS_MAIN(TestEmpleados)
#include "tst_empleados.moc"
