// Company choice on the demo database: the list each user sees, the marks, the
// selection recorded under a temporary key that no other session uses, and the
// header values handed to the main window.

#include "support/TestSession.h"

#include "app/Sesion.h"
#include "app/mdlEmpresa.h"
#include "core/Platform.h"

#include <QTest>

namespace {

// Joins one column of every row with commas, e.g. rows for companies 1, 2 and 3 give "1,2,3" and
// no rows give an empty string; plain query results pass column 0.
QString numbers(const RowSet &rows, int column = mdlEmpresa::Numero)
{
    QStringList out;
    for (const Row &row : rows)
        out.append(row.value(column).toString());
    return out.join(QLatin1Char(','));
}

// The random source answers these draws in turn.
void scriptDraws(QList<int> draws)
{
    // The lambda ignores the bounds and returns the next scripted draw; it is mutable because
    // takeFirst changes its own copy of the list.
    Platform::setRandom([draws](int, int) mutable { return draws.takeFirst(); });
}

QString chosenUnder(const QString &key)
{
    // Reads the selection table directly rather than through the application; the key is trimmed
    // and made an integer, so " 1235" and "1235" find the same rows, listed in ascending company
    // order.
    return numbers(
        TestSession::rows(QStringLiteral("select empresa from tmpAccesoQuelvaro where llave = %1 "
                                         "order by empresa")
                              .arg(key.trimmed().toInt())),
        0);
}

} // namespace

// Each test gets a fresh TestSession; cleanup clears the injected random source so scripted draws
// do not leak into the next test.
class TestEmpresas : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestSession> m_session;

private slots:
    void init() { m_session = std::make_unique<TestSession>(); }
    void cleanup()
    {
        // Cleared before the session is reset, so a later draw cannot reach a list emptied by this
        // test.
        Platform::setRandom({});
        m_session.reset();
    }

    void companiesOfEachUser_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("companies");
        QTest::newRow("administrator") << "administrador"
                                       << "1,2,3";
        QTest::newRow("two companies") << "mgarcia"
                                       << "1,3";
        QTest::newRow("one") << "consulta"
                             << "2";
        QTest::newRow("none") << "invitado"
                              << "";
        // A user name with a single quote has no companies but still reaches the procedure, quoted
        // safely as checked below.
        QTest::newRow("a quote in the name") << "o'brien"
                                             << "";
    }
    void companiesOfEachUser()
    {
        QFETCH(QString, user);
        QFETCH(QString, companies);
        // Set before carga, which sends this user to the list procedure.
        appData().UsuarioGet = user;
        ScopedMessageRecorder messages;
        Sesion::SeleccionEmpresas choice;
        choice.carga();
        QCOMPARE(numbers(choice.rows()), companies);
        // Nothing is marked after loading, and no box appears even for a user without companies;
        // that box comes only when accepting.
        QCOMPARE(choice.marcadas(), 0);
        QCOMPARE(messages.count(), 0);
        // A copy, because replace works in place; each single quote becomes two inside the quoted
        // argument.
        QString name = user;
        QCOMPARE(m_session->sent.first(), QStringLiteral(" exec QuelvaroGetCompanyList '") +
                                             name.replace("'", "''") + QStringLiteral("'"));
    }

    void listRow()
    {
        Sesion::SeleccionEmpresas choice;
        choice.carga();
        // The first column, the mark, starts empty; then number, name, registration and the RFC as
        // stored in the database.
        QCOMPARE(
            choice.rows().first(),
            (Row{QString(), 1, QStringLiteral("Comercializadora Valle del Bajío, S.A. de C.V."),
                 QStringLiteral("G2112345105"),
                 TestSession::value("select rfc_empresa from empresas where empresa = 1")}));
        QCOMPARE(choice.rows().first().value(mdlEmpresa::RFC).toString().size(), 12);
    }

    void marks_data()
    {
        QTest::addColumn<bool>("all");
        QTest::addColumn<QList<int>>("toggled");
        QTest::addColumn<QString>("chosen"); // one letter per row: x chosen
        // One character per row: alterna toggles a row, so a marked row toggled becomes unmarked
        // and one toggled twice returns to unmarked.
        QTest::newRow("all, then one double-clicked") << true << QList<int>{1} << "x.x";
        QTest::newRow("one double-clicked twice") << false << QList<int>{2, 2} << "...";
        QTest::newRow("two") << false << QList<int>{0, 2} << "x.x";
        QTest::newRow("all, then all toggled") << true << QList<int>{0, 1, 2} << "...";
        // Rows -1 and 3 lie outside the three loaded rows and are ignored without error.
        QTest::newRow("rows that do not exist") << false << QList<int>{-1, 3} << "...";
    }
    void marks()
    {
        QFETCH(bool, all);
        QFETCH(QList<int>, toggled);
        QFETCH(QString, chosen);
        Sesion::SeleccionEmpresas choice;
        choice.carga();
        if (all)
            choice.marcaTodas(true);
        for (const int row : toggled)
            choice.alterna(row);
        QString actual;
        for (int row = 0; row < choice.count(); ++row)
            actual += choice.marcada(row) ? QLatin1Char('x') : QLatin1Char('.');
        QCOMPARE(actual, chosen);
        QCOMPARE(choice.marcadas(), int(chosen.count(QLatin1Char('x'))));
        // The marks are exactly one blank or nothing.
        for (const Row &row : choice.rows())
            QVERIFY(row.first().toString() == QLatin1String(" ") ||
                    row.first().toString().isEmpty());
    }

    void accept_data()
    {
        QTest::addColumn<QList<int>>("companies");
        QTest::addColumn<QStringList>("header"); // number, name, RFC, registration
        QTest::addColumn<QString>("oEmpresa");
        // One company gives its number right-aligned to eight characters and its own name, RFC and
        // registration; several give an empty number, "MULTIPLE" in the other three, and "0" as
        // oEmpresa.
        QTest::newRow("one company")
            << QList<int>{2}
            << QStringList{"       2",
                           QStringLiteral("Industrias Metalúrgicas del Norte, S.A. de C.V."), "rfc",
                           "D4312345101"}
            << "       2";
        QTest::newRow("two companies")
            << QList<int>{1, 3} << QStringList{"", "MULTIPLE", "MULTIPLE", "MULTIPLE"} << "0";
        QTest::newRow("all three")
            << QList<int>{1, 2, 3} << QStringList{"", "MULTIPLE", "MULTIPLE", "MULTIPLE"} << "0";
    }
    void accept()
    {
        QFETCH(QList<int>, companies);
        QFETCH(QStringList, header);
        QFETCH(QString, oEmpresa);
        // "rfc" is a placeholder replaced with the RFC read from the demo database.
        if (header.at(2) == QLatin1String("rfc"))
            header[2] =
                TestSession::value("select rfc_empresa from empresas where empresa = 2").toString();
        Sesion::SeleccionEmpresas choice;
        choice.carga();
        QVERIFY(choice.marcaNumeros(companies));
        scriptDraws({2467}); // the key 1235
        m_session->sent.clear();
        ScopedMessageRecorder messages;
        const std::optional<Sesion::Encabezado> accepted = choice.acepta();
        QVERIFY(accepted);
        QCOMPARE((QStringList{accepted->numeroEmpresa, accepted->nombreEmpresa, accepted->RFC,
                              accepted->RegistroPatronal}),
                 header);
        QCOMPARE(accepted->varias(), companies.size() > 1);
        QCOMPARE(messages.count(), 0);

        AppData &session = appData();
        // The key is kept as text right-aligned to five characters, so 1235 becomes " 1235".
        QCOMPARE(session.oLlaveTemporal, std::optional<QString>(" 1235"));
        QCOMPARE(session.oEmpresa, std::optional<QString>(oEmpresa));
        QCOMPARE(session.oEncabezadoNombre, std::optional<QString>(header.at(1)));
        QCOMPARE(session.oEncabezadoRFC, std::optional<QString>(header.at(2)));
        QCOMPARE(session.oEncabezadoRP, std::optional<QString>(header.at(3)));

        // The sequence: check that the key is unused, delete any earlier selection under it, then
        // one insert per chosen company.
        QStringList expected{" select count(*) from dbo.tmpAccesoQuelvaro where llave = 1235",
                             " exec QuelvaroBorraEmpresasSeleccionadas  1235"};
        for (const int company : companies)
            expected.append(
                QStringLiteral(" exec QuelvaroInsertaEmpresasSeleccionadas  1235,%1").arg(company));
        QCOMPARE(m_session->sent, expected);
        QStringList chosen;
        for (const int company : companies)
            chosen.append(QString::number(company));
        QCOMPARE(chosenUnder(" 1235"), chosen.join(QLatin1Char(',')));
    }

    void insertsFollowTheGridOrder()
    {
        Sesion::SeleccionEmpresas choice;
        choice.carga();
        choice.marcaTodas(true);
        scriptDraws({0});
        m_session->sent.clear();
        // Sorted by a column so that the rows show as 3, 1, 2.
        QVERIFY(choice.acepta(3, {2, 0, 1}));
        // mid(2) skips the key check and the delete; draw 0 gives the key "    1".
        QCOMPARE(m_session->sent.mid(2),
                 (QStringList{" exec QuelvaroInsertaEmpresasSeleccionadas     1,3",
                              " exec QuelvaroInsertaEmpresasSeleccionadas     1,1",
                              " exec QuelvaroInsertaEmpresasSeleccionadas     1,2"}));
    }

    void nothingChosenIsRefusedAndTheRunGoesOn()
    {
        Sesion::SeleccionEmpresas choice;
        choice.carga();
        m_session->sent.clear();
        ScopedMessageRecorder messages;
        // With nothing marked acepta refuses before any command, leaves no key and keeps cIniciado
        // at ".f.".
        QVERIFY(!choice.acepta());
        QCOMPARE(messages.entries(),
                 (QList<MessageRecorder::Entry>{
                     {MsgKind::Stop, "Atención!!!", "No ha seleccionado ninguna empresa."}}));
        QCOMPARE(m_session->sent, QStringList());
        QCOMPARE(appData().oLlaveTemporal.has_value(), false);
        // The main window of a later, valid choice must not close at once.
        QCOMPARE(appData().cIniciado, QStringLiteral(".f."));

        // The same dialog object then accepts normally once a row is marked.
        choice.alterna(0);
        QVERIFY(choice.acepta());
        QCOMPARE(appData().cIniciado, QStringLiteral(".f."));
    }

    // The server takes the first companies and refuses the last (its log full):
    // what it took is taken back, the session keeps no key and no header, and
    // nothing goes to the main window, whose folders would find nothing.
    void aChoiceNotRecordedWholeIsNoChoice()
    {
        // The trigger lets the inserts for companies 1 and 2 through and aborts the one for
        // company 3.
        m_session->stored("CREATE TRIGGER lleno BEFORE INSERT ON tmpAccesoQuelvaro WHEN "
                          "NEW.empresa = 3 BEGIN SELECT RAISE(ABORT, 'The transaction log for "
                          "database ''QuelvaroDemo'' is full.'); END");
        Sesion::SeleccionEmpresas choice;
        choice.carga();
        choice.marcaTodas(true);
        scriptDraws({2467}); // the key 1235
        m_session->sent.clear();
        ScopedMessageRecorder messages;
        QVERIFY(!choice.acepta());
        QCOMPARE(messages.count(), 2);
        QCOMPARE(messages.entries().first().kind, MsgKind::Alert);
        QVERIFY(messages.entries().first().text.contains(QStringLiteral("is full.")));
        QCOMPARE(messages.last().kind, MsgKind::Stop);
        QCOMPARE(messages.last().title, QStringLiteral("Atención!!!"));
        QCOMPARE(messages.last().text,
                 QStringLiteral("La base de datos no aceptó registrar las empresas "
                                "seleccionadas, y sin ese registro no se puede continuar. Intente "
                                "de nuevo en un momento; si sigue fallando, avise a su "
                                "administrador de sistemas."));
        // mid(1) skips the key check; after the failed third insert a second delete under the same
        // key removes the two companies already taken.
        QCOMPARE(m_session->sent.mid(1),
                 (QStringList{" exec QuelvaroBorraEmpresasSeleccionadas  1235",
                              " exec QuelvaroInsertaEmpresasSeleccionadas  1235,1",
                              " exec QuelvaroInsertaEmpresasSeleccionadas  1235,2",
                              " exec QuelvaroInsertaEmpresasSeleccionadas  1235,3",
                              " exec QuelvaroBorraEmpresasSeleccionadas  1235"}));
        QCOMPARE(chosenUnder(" 1235"), QString());
        QCOMPARE(appData().oLlaveTemporal.has_value(), false);
        QCOMPARE(appData().oEncabezadoNombre.has_value(), false);
    }

    // A list the database did not give is not a user without companies.
    void aListThatCannotBeRead()
    {
        // Renaming the table makes the list query fail, which is kept apart from an empty list.
        m_session->stored("ALTER TABLE empresas RENAME TO empresas_fuera");
        Sesion::SeleccionEmpresas choice;
        ScopedMessageRecorder messages;
        choice.carga();
        QVERIFY(choice.listaFallida());
        QCOMPARE(messages.count(), 1); // the database's error box
        messages.clear();
        // Accepting a list that failed gives its own stop box, not the box for a user without
        // companies.
        QVERIFY(!choice.acepta());
        QCOMPARE(messages.entries(),
                 (QList<MessageRecorder::Entry>{
                     {MsgKind::Stop, "Atención!!!",
                      "No se pudo leer la lista de empresas de la base de datos. Intente de "
                      "nuevo en un momento; si sigue fallando, avise a su administrador de "
                      "sistemas."}}));
    }

    void emptyList_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<int>("shown");
        QTest::addColumn<QString>("message");
        QTest::newRow("no company for the user")
            << "invitado" << 0
            << "El usuario no tiene permisos para ver alguna empresa. Avise a su administrador "
               "de sistemas ZUNT.";
        // Every row is marked, yet with no row shown acepta refuses; only a user without companies
        // gets a box, titled with the program's name.
        QTest::newRow("a filter hides every row") << "administrador" << 0 << "";
    }
    void emptyList()
    {
        QFETCH(QString, user);
        QFETCH(int, shown);
        QFETCH(QString, message);
        appData().UsuarioGet = user;
        Sesion::SeleccionEmpresas choice;
        choice.carga();
        choice.marcaTodas(true);
        m_session->sent.clear();
        ScopedMessageRecorder messages;
        // Zero shown rows and an empty order: nothing is inserted and no command is sent in either
        // row.
        QVERIFY(!choice.acepta(shown, {}));
        QCOMPARE(messages.count(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty()) {
            QCOMPARE(messages.last().kind, MsgKind::Info);
            QCOMPARE(messages.last().title, QStringLiteral("Quelvaro"));
            QCOMPARE(messages.last().text, message);
        }
        QCOMPARE(m_session->sent, QStringList());
    }

    void leaving_data()
    {
        QTest::addColumn<bool>("marked");
        QTest::addColumn<QString>("iniciado");
        // Leaving with nothing marked sets cIniciado to ".t."; with a company marked it stays
        // ".f.".
        QTest::newRow("without a company") << false << ".t.";
        QTest::newRow("with a company marked") << true << ".f.";
    }
    void leaving()
    {
        QFETCH(bool, marked);
        QFETCH(QString, iniciado);
        Sesion::SeleccionEmpresas choice;
        choice.carga();
        if (marked)
            choice.alterna(1);
        choice.sale();
        QCOMPARE(appData().cIniciado, iniciado);
    }

    void keyDraw_data()
    {
        QTest::addColumn<QList<int>>("draws");
        QTest::addColumn<QList<int>>("inUse");
        QTest::addColumn<QString>("key");
        // The draws here map as 0→1, 1→2, 3→3, 40→21, 2467→1235, 19997→10000, that is (draw + 1) /
        // 2 + 1 in integer arithmetic, each key right-aligned to five characters.
        QTest::newRow("lowest") << QList<int>{0} << QList<int>{} << "    1";
        QTest::newRow("10000 can occur") << QList<int>{19997} << QList<int>{} << "10000";
        QTest::newRow("two half-steps per number") << QList<int>{1} << QList<int>{} << "    2";
        QTest::newRow("a key in use is drawn again")
            << QList<int>{0, 19997} << QList<int>{1} << "10000";
        // Draw 0 gives key 1 and draw 1 gives key 2, both inserted below as in use, so a third
        // draw, 3, gives the free key 3.
        QTest::newRow("twice") << QList<int>{0, 1, 3} << QList<int>{1, 2} << "    3";
    }
    void keyDraw()
    {
        QFETCH(QList<int>, draws);
        QFETCH(QList<int>, inUse);
        QFETCH(QString, key);
        // Keys put in the selection table beforehand stand for other sessions, and a drawn key
        // found there is drawn again.
        for (const int used : inUse)
            QVERIFY(appData().oAdo->Execute(
                QStringLiteral("insert into tmpAccesoQuelvaro values (%1, 2)").arg(used)));
        QList<std::pair<int, int>> bounds;
        // Captures by reference so that the test can see each draw's bounds and confirm every
        // scripted draw was used.
        Platform::setRandom([&draws, &bounds](int low, int high) {
            bounds.append({low, high});
            return draws.takeFirst();
        });
        QCOMPARE(Sesion::sorteaLlave(), key);
        QCOMPARE(draws, QList<int>{});
        // The first draw asks for a value between 0 and 19997.
        QCOMPARE(bounds.first(), (std::pair<int, int>{0, 19997}));
    }

    void viewer_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("values"); // column 2 of each row
        QTest::newRow("Empresa") << "Empresa"
                                 << QStringLiteral("Comercializadora Valle del Bajío, S.A. de "
                                                   "C.V.|Servicios Hoteleros de la Costa del "
                                                   "Pacífico, S.A. de C.V.");
        QTest::newRow("RP") << "RP"
                            << "G2112345105|C1212345108";
        QTest::newRow("RFC") << "RFC"
                             << "rfc";
    }
    void viewer()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, values);
        if (values == QLatin1String("rfc"))
            values = numbers(TestSession::rows("select rfc_empresa from empresas where empresa "
                                               "in (1, 3) order by empresa"),
                             0)
                         .replace(QLatin1Char(','), QLatin1Char('|'));
        Sesion::SeleccionEmpresas choice;
        choice.carga();
        choice.marcaNumeros({1, 3});
        // Draw 40 gives the key 21, which is the first argument of the view list procedure below.
        scriptDraws({40});
        QVERIFY(choice.acepta());
        m_session->sent.clear();
        const RowSet rows = mdlEmpresa().obtenEmpresasDeConsulta(tipo);
        QCOMPARE(
            m_session->sent,
            QStringList{QStringLiteral(" Exec QuelvaroGetCompanyViewList    21,'%1'").arg(tipo)});
        // Rows come back for companies 1 and 3 only, the ones chosen under key 21; the second
        // column depends on the requested type.
        QCOMPARE(numbers(rows, 0), QStringLiteral("1,3"));
        QStringList second;
        for (const Row &row : rows)
            second.append(row.value(1).toString());
        QCOMPARE(second.join(QLatin1Char('|')), values);
        QCOMPARE(rows.first().value(2).toString(), QStringLiteral("León"));
    }

    void receiptCompanyData_data()
    {
        QTest::addColumn<QString>("empresa");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("value");
        // valor 1 gives the company's name, 2 its registration and 3 its RFC; an unknown company
        // or valor 4 gives an empty string.
        QTest::newRow("name") << "1"
                              << "1"
                              << QStringLiteral("Comercializadora Valle del Bajío, S.A. de C.V.");
        QTest::newRow("registration") << "3"
                                      << "2"
                                      << "C1212345108";
        QTest::newRow("RFC") << "2"
                             << "3"
                             << "rfc";
        QTest::newRow("no such company") << "9"
                                         << "1"
                                         << "";
        QTest::newRow("no such value") << "1"
                                       << "4"
                                       << "";
    }
    void receiptCompanyData()
    {
        QFETCH(QString, empresa);
        QFETCH(QString, valor);
        QFETCH(QString, value);
        if (value == QLatin1String("rfc"))
            value =
                TestSession::value("select rfc_empresa from empresas where empresa = 2").toString();
        QCOMPARE(mdlEmpresa().obtenDatosEmpresaRecibo(empresa, valor).toString(), value);
    }

    void deletingTheSelection()
    {
        // Set directly without a draw; the padded key appears as "   77" in the commands, after
        // the separating blank.
        appData().oLlaveTemporal = QStringLiteral("   77");
        const mdlEmpresa empresas;
        empresas.insertaEmpresasSeleccionadas("1");
        empresas.insertaEmpresasSeleccionadas("3");
        // chosenUnder trims and converts the key, so "77" finds what was inserted under "   77".
        QCOMPARE(chosenUnder("77"), QStringLiteral("1,3"));
        empresas.eliminaEmpresasSeleccionadas();
        QCOMPARE(chosenUnder("77"), QString());
        QCOMPARE(m_session->sent.at(0),
                 QStringLiteral(" exec QuelvaroInsertaEmpresasSeleccionadas    77,1"));
        QCOMPARE(m_session->sent.at(3),
                 QStringLiteral(" exec QuelvaroBorraEmpresasSeleccionadas    77"));
    }
};

// No window or font is needed for the company choice.
QTEST_GUILESS_MAIN(TestEmpresas)
#include "tst_empresas.moc"
