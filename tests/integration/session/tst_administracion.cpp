// The administration dialogs' actions on the demo database: the stored report
// header, the self-service access log through the report bridge, the
// self-service options and the employees' new passwords.

#include "support/TestSession.h"

#include "app/Administracion.h"
#include "app/Principal.h"
#include "app/Sesion.h"
#include "app/mdlEncrypta.h"
#include "core/Platform.h"
#include "core/SessionFormat.h"
#include "gateway/mdlData.h"
#include "gateway/mdlNomina.h"
#include "output/report/ReportPresenter.h"

#include <QDir>
#include <QGuiApplication>
#include <QTest>

namespace {

// The title that most expected boxes carry, so an expected entry is written as kTitle plus ": "
// plus its text; the password question in employeePassword is the exception and spells out its own
// shorter title.
const QString kTitle = QStringLiteral("Atención!!!");

// Flattens every recorded box, in order, to "title: text" so that a whole sequence of boxes
// compares in one QCOMPARE; the kind of box is not kept, so these comparisons do not tell an alert
// from a question.
QStringList texts(const MessageRecorder &recorder)
{
    QStringList out;
    for (const MessageRecorder::Entry &e : recorder.entries())
        out << e.title + QStringLiteral(": ") + e.text;
    return out;
}

} // namespace

// Each test gets a fresh TestSession and fresh model objects in init, and cleanup undoes the clock
// and date style that some tests inject into the static Platform and SessionFormat settings, so no
// test sees another's state.
class TestAdministracion : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestSession> m_session;

    // Logged in with these companies chosen.
    void choose(const QList<int> &companies)
    {
        Sesion::creaObjetos();
        appData().oAdo = appData().oAdo; // the session's recording connection stays
        Sesion::SeleccionEmpresas choice;
        // The real company dialog path is followed: load the list, mark the requested numbers,
        // then accept, which records the choice and fills the header values the administration
        // calls read.
        choice.carga();
        choice.marcaNumeros(companies);
        QVERIFY(choice.acepta());
        // Cleared so that a test's filters on sent see only the commands of the action under test,
        // not the company-choice commands sent here.
        m_session->sent.clear();
    }

private slots:
    void init()
    {
        m_session = std::make_unique<TestSession>();
        // Administracion works through these shared objects on appData, so each test replaces
        // whatever the previous test left there.
        appData().oNomina = std::make_shared<mdlNomina>();
        appData().oData = std::make_shared<mdlData>();
        appData().Encrypt = std::make_shared<mdlEncrypta>();
    }
    void cleanup()
    {
        // Both are process-wide settings; without the reset a day-first style or a fixed clock
        // from pickersStartDate would carry into later tests.
        SessionFormat::resetDateStyle();
        Platform::setClock({});
        m_session.reset();
    }

    void storedHeaderOverridesForSeveralCompanies_data()
    {
        QTest::addColumn<QList<int>>("companies");
        QTest::addColumn<QString>("name");
        // With one company chosen the header name is that company's own; with several it is the
        // name stored by the administration dialog.
        QTest::newRow("one company keeps its own") << QList<int>{3}
                                                   << QStringLiteral("Servicios Hoteleros de la "
                                                                     "Costa del Pacífico, S.A. "
                                                                     "de C.V.");
        QTest::newRow("several take the stored one")
            << QList<int>{1, 2} << "GRUPO CORPORATIVO VALLE NORTE Y COSTA";
    }
    void storedHeaderOverridesForSeveralCompanies()
    {
        QFETCH(QList<int>, companies);
        QFETCH(QString, name);
        choose(companies);
        Principal::llenaEncabezado();
        QCOMPARE(appData().oEncabezadoNombre, std::optional<QString>(name));
        // The stored header is expected to be readable only when more than one company is chosen.
        QCOMPARE(Administracion::leeEncabezado().has_value(), companies.size() > 1);
    }

    void saveHeader_data()
    {
        QTest::addColumn<QStringList>("values"); // name, RFC, registration
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("saved");
        // The question is asked before the fields are checked, so even rejected input shows it
        // first, and a "yes" is needed before any missing field is reported.
        const QString question = kTitle + ": ¿Desea Guardar los Cambios?";
        QTest::newRow("saved") << QStringList{"GRUPO NORTE", "GNO010101AB1", "Y5412345109"} << true
                               << QStringList{question, kTitle + ": Datos Guardados"} << true;
        QTest::newRow("answered no") << QStringList{"GRUPO NORTE", "GNO010101AB1", "Y5412345109"}
                                     << false << QStringList{question} << false;
        QTest::newRow("no name") << QStringList{"", "GNO010101AB1", "Y5412345109"} << true
                                 << QStringList{question, kTitle + ": No asigno el nombre."}
                                 << false;
        // Two blanks count as no RFC, so the check trims before testing for empty.
        QTest::newRow("no RFC") << QStringList{"GRUPO NORTE", "  ", "Y5412345109"} << true
                                << QStringList{question, kTitle + ": No asigno el RFC."} << false;
        QTest::newRow("no registration")
            << QStringList{"GRUPO NORTE", "GNO010101AB1", ""} << true
            << QStringList{question, kTitle + ": No asigno el Registro Patronal."} << false;
        // Seventy characters plus two trailing blanks is accepted; the stored name is compared
        // trimmed below.
        QTest::newRow("seventy characters, trailing blanks trimmed")
            << QStringList{QString(70, QLatin1Char('N')) + "  ", "R", "P"} << true
            << QStringList{question, kTitle + ": Datos Guardados"} << true;
    }
    void saveHeader()
    {
        QFETCH(QStringList, values);
        QFETCH(bool, answer);
        QFETCH(QStringList, messages);
        QFETCH(bool, saved);
        choose({1, 2});
        ScopedMessageRecorder recorder;
        // One scripted answer for the single save question.
        recorder.scriptAnswers({answer});
        QCOMPARE(Administracion::guardaEncabezado({values.at(0), values.at(1), values.at(2)}),
                 saved);
        QCOMPARE(texts(recorder), messages);
        const std::optional<Administracion::Encabezado> stored = Administracion::leeEncabezado();
        QVERIFY(stored);
        if (saved) {
            // The stored name is trimmed while the RFC is stored as typed.
            QCOMPARE(stored->nombre, values.at(0).trimmed());
            QCOMPARE(stored->rfc, values.at(1));
            // The reports use it at once.
            QCOMPARE(appData().oEncabezadoNombre, std::optional<QString>(values.at(0)));
        } else {
            // A refused or invalid save leaves the demo's previously stored name and sends no save
            // procedure at all.
            QCOMPARE(stored->nombre, QStringLiteral("GRUPO CORPORATIVO VALLE NORTE Y COSTA"));
            QCOMPARE(m_session->sent.filter("Guarda_QuelvaroEncabezados"), QStringList());
        }
    }

    void accessLog_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<bool>("rows");
        QTest::newRow("one week") << QDate(2024, 3, 4) << QDate(2024, 3, 8)
                                  << "DEL: 04/03/2024 AL: 08/03/2024" << true;
        // The range is not swapped or rejected: it is sent as given and simply finds no accesses.
        QTest::newRow("from after to")
            << QDate(2024, 3, 8) << QDate(2024, 3, 4) << "DEL: 08/03/2024 AL: 04/03/2024" << false;
        QTest::newRow("no accesses")
            << QDate(2021, 1, 1) << QDate(2021, 1, 31) << "DEL: 01/01/2021 AL: 31/01/2021" << false;
    }
    void accessLog()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QString, subtitle);
        QFETCH(bool, rows);
        // The print call is handed only dates, so the template is copied into the relative
        // FReports folder beforehand.
        QDir().mkpath("FReports");
        QVERIFY(QFile::copy(
            QStringLiteral(QUELVARO_SOURCE_DIR "/FReports/bitacoraAccesosDrelmoWeb.fr3"),
            "FReports/bitacoraAccesosDrelmoWeb.fr3"));
        RecordingReportPresenter presenter;
        ScopedReportPresenter scope(&presenter);
        ScopedMessageRecorder recorder;
        QCOMPARE(Administracion::imprimeBitacora(from, to), rows);
        // Dates go to the procedure as yyyyMMdd, so 4 March 2024 becomes '20240304'.
        QCOMPARE(m_session->sent.first(),
                 QStringLiteral(" exec dbo.ObtenAdminDrelmoEmpleadosAccesos '%1','%2'")
                     .arg(from.toString("yyyyMMdd"), to.toString("yyyyMMdd")));
        // With no rows the print call returns false after a single box and no preview is opened.
        if (!rows) {
            QCOMPARE(texts(recorder),
                     QStringList{kTitle + ": El Reporte no puede ser generado, no se encontro "
                                          "información."});
            QCOMPARE(presenter.previews.size(), 0);
            return;
        }
        QCOMPARE(recorder.count(), 0);
        QCOMPARE(presenter.previews.size(), 1);
        const QStringList page = presenter.previews.first().firstPageTexts;
        QVERIFY(page.contains(QStringLiteral("ACCESOS DRELMO WEB")));
        QVERIFY(page.contains(subtitle));
        // The header row, then the accesses with their dates as the template formats them.
        QCOMPARE(page.mid(2, 7), (QStringList{"Fecha", "Hora", "Emp.", "Código", "Empleado",
                                              "Acción", "Dirección IP"}));
        QCOMPARE(page.at(9), QStringLiteral("05/03/2024"));
    }

    void pickersStartDate_data()
    {
        QTest::addColumn<bool>("dayFirst");
        QTest::addColumn<QDate>("date");
        // With the month-first style the start date is today from the injected clock; with
        // day-first it is a fixed 13 April 2012.
        QTest::newRow("month first: today") << false << QDate(2024, 6, 10);
        QTest::newRow("day first: the design's date") << true << QDate(2012, 4, 13);
    }
    void pickersStartDate()
    {
        QFETCH(bool, dayFirst);
        QFETCH(QDate, date);
        // A fixed clock at 10 June 2024, 09:00 makes "today" the same on every run.
        Platform::setClock([] { return QDateTime(QDate(2024, 6, 10), QTime(9, 0)); });
        if (dayFirst)
            SessionFormat::switchToDayMonthLongYear();
        QCOMPARE(Administracion::fechaInicialBitacora(), date);
    }

    void options()
    {
        const std::optional<Administracion::Opciones> stored = Administracion::leeOpciones();
        QVERIFY(stored);
        // The demo database starts with "N" and "A" for the two options.
        QCOMPARE(stored->todas, QStringLiteral("N"));
        QCOMPARE(stored->autoriza, QStringLiteral("A"));

        ScopedMessageRecorder recorder;
        // The first save is answered no and the second yes; both ask the same question, hence two
        // equal entries below.
        recorder.scriptAnswers({false, true});
        QVERIFY(!Administracion::guardaOpciones(true, false));
        // A refused save leaves the stored option unchanged.
        QCOMPARE(Administracion::leeOpciones()->todas, QStringLiteral("N"));
        QVERIFY(Administracion::guardaOpciones(true, false));
        QCOMPARE(texts(recorder), QStringList(2, kTitle + ": ¿Desea realizar los cambios?"));
        QCOMPARE(Administracion::leeOpciones()->todas, QStringLiteral("S"));
        // guardaOpciones(true, false) is stored as "S" for todas and "O" for autoriza.
        QCOMPARE(Administracion::leeOpciones()->autoriza, QStringLiteral("O"));
    }

    void employeePassword_data()
    {
        QTest::addColumn<QString>("nuevo");
        QTest::addColumn<QString>("confirmar");
        QTest::addColumn<bool>("rfc");
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<QStringList>("messages");
        // "scrambled" stands for the encrypted form of clave2024, "Null" for the literal sent when
        // the RFC is used instead of a typed password, and an empty cell for no command sent.
        QTest::addColumn<QString>("sent"); // the password argument, or nothing sent
        const QString question = QStringLiteral("Atención!: ¿Desea cambiar el password?");
        // The count the server confirmed.
        const QString done =
            kTitle + QStringLiteral(": El servidor confirmó el nuevo password de 2 empleados.");
        // The confirmation with blanks around it still matches, so both fields are trimmed before
        // they are compared.
        QTest::newRow("typed twice") << "clave2024"
                                     << " clave2024 " << false << QList<bool>{true}
                                     << QStringList{question, done} << "scrambled";
        // When rfc is true the two typed fields are empty yet the change proceeds, sending Null as
        // the password argument.
        QTest::newRow("the RFC, edits ignored")
            << ""
            << "" << true << QList<bool>{true} << QStringList{question, done} << "Null";
        QTest::newRow("answered no")
            << "clave2024"
            << "clave2024" << false << QList<bool>{false} << QStringList{question} << "";
        QTest::newRow("no new password") << " "
                                         << "clave2024" << false << QList<bool>{}
                                         << QStringList{kTitle + ": No ha indicado el nuevo "
                                                                 "password."}
                                         << "";
        QTest::newRow("not confirmed") << "clave2024"
                                       << "" << false << QList<bool>{}
                                       << QStringList{kTitle + ": No ha confirmado el nuevo "
                                                               "password."}
                                       << "";
        // A confirmation that is only the start of the new password is refused, so the comparison
        // is of whole strings.
        QTest::newRow("confirmation only its beginning")
            << "clave2024"
            << "clave" << false << QList<bool>{}
            << QStringList{kTitle + ": Los password no coinciden."} << "";
        // Nothing is asked nor sent: a part of it would become the employees' password.
        QTest::newRow("a character the code page lacks")
            << QStringLiteral("\u03a9mega2024") << QStringLiteral("\u03a9mega2024") << false
            << QList<bool>{}
            << QStringList{QStringLiteral("ENCRIPTACION INCOMPLETA: El password tiene un carácter "
                                          "que no se puede usar.")}
            << "";
    }
    void employeePassword()
    {
        QFETCH(QString, nuevo);
        QFETCH(QString, confirmar);
        QFETCH(bool, rfc);
        QFETCH(QList<bool>, answers);
        QFETCH(QStringList, messages);
        QFETCH(QString, sent);
        choose({1});
        ScopedMessageRecorder recorder;
        recorder.scriptAnswers(answers);
        // The call returns true exactly when the password command is sent.
        QCOMPARE(Administracion::asignaPassword("1005,1010", nuevo, confirmar, rfc),
                 !sent.isEmpty());
        QCOMPARE(texts(recorder), messages);
        const QStringList calls = m_session->sent.filter("ModificaAdminDrelmoPassword");
        if (sent.isEmpty()) {
            QCOMPARE(calls, QStringList());
            return;
        }
        if (sent == QLatin1String("scrambled"))
            sent = mdlEncrypta().Encryptedstring("clave2024").value();
        // The command carries the employee list as given, the password argument quoted and the
        // session's temporary key trimmed and unquoted as the last argument.
        QCOMPARE(calls, QStringList{QStringLiteral("exec dbo.ModificaAdminDrelmoPassword "
                                                   "'1005,1010','%1',%2")
                                        .arg(sent, appData().oLlaveTemporal->trimmed())});
    }
};

QTEST_MAIN(TestAdministracion) // reports lay out text with fonts
#include "tst_administracion.moc"
