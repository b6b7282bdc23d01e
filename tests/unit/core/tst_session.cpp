/*
 * Checks three pieces of process-wide session support: the state of the shared application data
 * after a reset, the titles the message functions carry as seen through a recorder, and path
 * resolution that ignores letter case and backslashes. AppData, the message recorder and the
 * current directory are global, so each test sets up the state it reads and the path test puts the
 * current directory back when it ends.
 */
#include "core/AppData.h"
#include "core/Messages.h"
#include "core/Paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestSession : public QObject
{
    Q_OBJECT
private slots:
    void initialSlots()
    {
        // A reset without a user name leaves every optional slot empty and puts the two text
        // fields back at their starting values.
        AppData::reset();
        const AppData &s = appData();
        QVERIFY(!s.oAdo);
        QVERIFY(!s.UsuarioGet.has_value());
        QVERIFY(!s.oEmpresa.has_value());
        QVERIFY(!s.oLlaveTemporal.has_value());
        QVERIFY(!s.oEncabezadoNombre.has_value());
        // cDataBase starts as fifty spaces rather than an empty string, so a check for emptiness
        // would fail on a freshly reset session.
        QCOMPARE(s.cDataBase, QString(50, QLatin1Char(' ')));
        QCOMPARE(s.cIniciado, QStringLiteral(".f."));

        // Passing a name to reset puts it in UsuarioGet; the reset above must come first so that
        // the empty state is checked without it.
        AppData::reset(QStringLiteral("maria"));
        QCOMPARE(appData().UsuarioGet.value(), QStringLiteral("maria"));
    }

    void messagesCarryTheApplicationTitle()
    {
        // The recorder captures the messages shown while it is in scope, and MsgYesNo takes the
        // scripted answers in order: true for the first question, false for the second.
        ScopedMessageRecorder recorder;
        recorder.scriptAnswers({true, false});
        MsgInfo("uno");
        MsgStop("dos", "Atención!!!");
        MsgAlert("tres");
        QVERIFY(MsgYesNo("¿cuatro?"));
        QVERIFY(!MsgYesNo("¿cinco?"));
        QVERIFY(!MsgYesNo("¿seis?")); // script used up: the default answer
        // Each entry holds the kind, the title and the text; a call without a title gets the
        // application title, while MsgStop's second argument takes its place.
        const QList<MessageRecorder::Entry> expected = {
            {MsgKind::Info, "Quelvaro", "uno"},      {MsgKind::Stop, "Atención!!!", "dos"},
            {MsgKind::Alert, "Quelvaro", "tres"},    {MsgKind::YesNo, "Quelvaro", "¿cuatro?"},
            {MsgKind::YesNo, "Quelvaro", "¿cinco?"}, {MsgKind::YesNo, "Quelvaro", "¿seis?"}};
        QCOMPARE(recorder.entries(), expected);
    }

    void pathsResolveWhateverTheCase()
    {
        QTemporaryDir dir;
        // On disk the folder is "FReports" and the file is "config.ini", while the requests below
        // use other cases and backslash separators.
        QDir(dir.path()).mkpath("FReports");
        QFile f(dir.filePath("FReports/Indicadores.fr3"));
        f.open(QIODevice::WriteOnly);
        f.close();
        QFile c(dir.filePath("config.ini"));
        c.open(QIODevice::WriteOnly);
        c.close();
        // The current directory is saved so that the test can leave it as it found it after
        // setWorkDir.
        const QString previous = QDir::currentPath();
        QDir(dir.path()).mkpath("bin");
        Paths::setWorkDir(dir.filePath("bin"));
        // From "bin", ".." climbs to the temporary directory, and "Freports" still finds
        // "FReports"; the expected value is built from the canonical form of the temporary
        // directory.
        QCOMPARE(Paths::resolve("..\\Freports\\Indicadores.fr3"),
                 QDir(dir.path()).canonicalPath() + "/FReports/Indicadores.fr3");
        QCOMPARE(Paths::resolve("../FREPORTS/indicadores.FR3"),
                 QDir(dir.path()).canonicalPath() + "/FReports/Indicadores.fr3");
        // A leading ".\" segment is skipped, and "Config.ini" matches the lower-case file.
        QCOMPARE(Paths::resolve(".\\..\\Config.ini"), QDir(dir.path()).canonicalPath() + "/config.ini");
        // A name that exists in no case comes back as given, made absolute.
        QCOMPARE(Paths::resolve("nuevo.pdf"), QDir::currentPath() + "/nuevo.pdf");
        // Restoring the directory keeps later tests from resolving paths against the deleted
        // temporary folder.
        QDir::setCurrent(previous);
    }
};

QTEST_GUILESS_MAIN(TestSession)
#include "tst_session.moc"
