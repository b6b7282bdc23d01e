/*
 * Drives the TAConfig connection dialog through QTest against a config.ini in a temporary working
 * directory. writeConfig seeds the file, the test builds the dialog and reads or clicks its
 * widgets, and entry reads keys back through IniFile. init runs before each test function: it
 * points Paths at the temporary directory, deletes any config.ini left by the previous test and
 * resets AppData. Every test therefore starts with no file and a fresh session state. The tests
 * pin down the layout, how the CONFIG keys fill the edits, that the check box saves AUTOWIN on
 * each click, that "Aceptar" saves trimmed edits and session values, and that "Salir" saves
 * nothing.
 */
#include "app/TAConfig.h"
#include "app/mdlConexion.h"
#include "core/AppData.h"
#include "core/IniFile.h"
#include "core/Paths.h"
#include "ui/FormKit.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

class TestTAConfig : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Replaces the whole file with the given bytes, so a test's seed never mixes with earlier
    // content; an empty array still creates an empty file, which is why callers skip it when they
    // mean "no file".
    static void writeConfig(const QByteArray &content)
    {
        QFile f(Paths::workDir() + QStringLiteral("/config.ini"));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    }
    // Returns the stored value of a key, or the literal "<missing>" when the key is absent, so a
    // test can tell an absent key from an empty one.
    static QString entry(const char *section, const char *key)
    {
        return IniFile(Paths::configIni())
            .GetEntry(QString::fromLatin1(section), QString::fromLatin1(key), "<missing>");
    }

private slots:
    // The directory must exist before init hands it to Paths; a scale of 1.0 is the one the
    // literal rectangles in controls_data are written for.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        FormKit::initResources();
        FormKit::setScale(1.0);
    }
    void init()
    {
        Paths::setWorkDir(m_dir.path());
        // Removing the file rather than emptying it makes the "no file" rows in the data tables
        // test a true first run.
        QFile::remove(m_dir.filePath(QStringLiteral("config.ini")));
        // Clears the session fields (cDataBase, oEmpresa) that the accept and leave tests inspect,
        // so a value set by an earlier accept cannot leak into a later test.
        AppData::reset();
    }

    // One row per child widget: its objectName, the objectName of its direct parent, its visible
    // text and its geometry relative to that parent.
    void controls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QRect>("bounds");
        // A group box is none of the three types controls() reads text from, so its caption column
        // stays empty whatever its title is.
        QTest::newRow("oGroupBox1") << "oGroupBox1"
                                    << "TAConfig"
                                    << "" << QRect(4, 4, 362, 142);
        QTest::newRow("oLabel1") << "oLabel1"
                                 << "oGroupBox1"
                                 << "Nombre del Servidor" << QRect(8, 14, 97, 14);
        QTest::newRow("txtServidor") << "txtServidor"
                                     << "oGroupBox1"
                                     << "" << QRect(112, 11, 242, 20);
        QTest::newRow("oLabel4") << "oLabel4"
                                 << "oGroupBox1"
                                 << "Base de Datos" << QRect(34, 40, 71, 14);
        QTest::newRow("txtBaseDeDAtos") << "txtBaseDeDAtos"
                                        << "oGroupBox1"
                                        << "" << QRect(112, 36, 242, 20);
        QTest::newRow("oLabel2") << "oLabel2"
                                 << "oGroupBox1"
                                 << "Usuario" << QRect(68, 64, 37, 14);
        QTest::newRow("txtUsuario") << "txtUsuario"
                                    << "oGroupBox1"
                                    << "" << QRect(112, 60, 90, 20);
        QTest::newRow("oLabel3") << "oLabel3"
                                 << "oGroupBox1"
                                 << "Password" << QRect(58, 88, 47, 14);
        QTest::newRow("txtPassword") << "txtPassword"
                                     << "oGroupBox1"
                                     << "" << QRect(112, 84, 94, 20);
        QTest::newRow("chkAutentificacion")
            << "chkAutentificacion"
            << "oGroupBox1"
            << "Autentificación de Windows" << QRect(112, 112, 158, 18);
        QTest::newRow("btnEmpresa") << "btnEmpresa"
                                    << "TAConfig"
                                    << "Aceptar" << QRect(72, 156, 110, 30);
        QTest::newRow("btnSalir") << "btnSalir"
                                  << "TAConfig"
                                  << "Salir" << QRect(192, 156, 110, 30);
    }
    // findChild searches recursively, so widgets inside oGroupBox1 are found from the form, and
    // the parent column then checks the nesting.
    void controls()
    {
        QFETCH(QString, name);
        QFETCH(QString, parent);
        QFETCH(QString, caption);
        QFETCH(QRect, bounds);
        TAConfig form;
        // QVERIFY2 prints the missing name when the lookup fails, which tells at once which row
        // broke.
        auto *w = form.findChild<QWidget *>(name);
        QVERIFY2(w, qPrintable(name));
        QCOMPARE(w->parentWidget()->objectName(), parent);
        QCOMPARE(w->geometry(), bounds);
        QString text;
        // The casts are tried in order. A QCheckBox is a QAbstractButton and is read through the
        // second branch. The edits are expected empty because init removed config.ini before the
        // form was built.
        if (auto *l = qobject_cast<QLabel *>(w))
            text = l->text();
        else if (auto *b = qobject_cast<QAbstractButton *>(w))
            text = b->text();
        else if (auto *e = qobject_cast<QLineEdit *>(w))
            text = e->text(); // the design text is replaced on initialisation
        QCOMPARE(text, caption);
    }

    // Equal minimum and maximum sizes mean the dialog cannot be resized by the user; the icon
    // check only requires that some icon was loaded from the resources.
    void formSettings()
    {
        TAConfig form;
        QCOMPARE(form.windowTitle(), QStringLiteral("Configuración de Empresas"));
        QCOMPARE(form.isModal(), false);
        QCOMPARE(form.size(), QSize(383, 194));
        QCOMPARE(form.minimumSize(), form.maximumSize());
        QCOMPARE(form.pos(), QPoint(300, 250));
        QCOMPARE(form.palette().color(QPalette::Window), QColor(Qt::white));
        QCOMPARE(form.txtPassword()->echoMode(), QLineEdit::Password);
        QCOMPARE(form.btnSalir()->icon().isNull(), false);
    }

    // The rows show that section and key names match in any case ("[config]", "bd", "Server"),
    // that both CRLF and LF line endings are read, and that a key that is not there leaves its
    // edit empty.
    void initializeFromConfig_data()
    {
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<QStringList>("edits"); // server, database, user, password
        QTest::addColumn<bool>("ticked");
        QTest::newRow("all keys") << QByteArray("[CONFIG]\r\nSERVER=SRV01\\SQL\r\nBD=Nomina\r\n"
                                                "ID=sa\r\nPWD=s3creta\r\nAUTOWIN=.T.\r\n")
                                  << QStringList{"SRV01\\SQL", "Nomina", "sa", "s3creta"} << true;
        // Only the exact upper-case ".T." ticks the box, so ".t." reads as unticked.
        QTest::newRow("lower-case .t. leaves the box unticked")
            << QByteArray("[CONFIG]\nServer=(local)\nAUTOWIN=.t.\n")
            << QStringList{"(local)", "", "", ""} << false;
        QTest::newRow(".F.") << QByteArray("[config]\nautowin=.F.\nbd=Demo\n")
                             << QStringList{"", "Demo", "", ""} << false;
        QTest::newRow("no AUTOWIN")
            << QByteArray("[CONFIG]\nID=nominas\n") << QStringList{"", "", "nominas", ""} << false;
        // An empty array means no file is written, and the form must still open with every field
        // blank.
        QTest::newRow("no file") << QByteArray() << QStringList{"", "", "", ""} << false;
    }
    void initializeFromConfig()
    {
        QFETCH(QByteArray, config);
        QFETCH(QStringList, edits);
        QFETCH(bool, ticked);
        // Writing an empty array would create an empty file instead of leaving none, so this row
        // is skipped to keep "no file" meaningful.
        if (!config.isEmpty())
            writeConfig(config);
        TAConfig form;
        QCOMPARE(form.txtServidor()->text(), edits.at(0));
        QCOMPARE(form.txtBaseDeDAtos()->text(), edits.at(1));
        QCOMPARE(form.txtUsuario()->text(), edits.at(2));
        QCOMPARE(form.txtPassword()->text(), edits.at(3));
        QCOMPARE(form.chkAutentificacion()->isChecked(), ticked);
    }

    // autowin seeds the file, clicks toggles the box that many times and written is the value
    // expected after leaving. For example, ".F." with two clicks goes ticked then unticked and
    // ends as ".F.".
    void checkBoxWritesAtOnce_data()
    {
        QTest::addColumn<QByteArray>("autowin");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<QString>("written");
        QTest::newRow("ticked") << QByteArray(".F.") << 1 << ".T.";
        QTest::newRow("ticked and unticked") << QByteArray(".F.") << 2 << ".F.";
        QTest::newRow("unticked") << QByteArray(".T.") << 1 << ".F.";
        // ".t." opens unticked, so one click ticks the box, and the value is then written in upper
        // case as ".T.".
        QTest::newRow("from .t.") << QByteArray(".t.") << 1 << ".T.";
    }
    void checkBoxWritesAtOnce()
    {
        QFETCH(QByteArray, autowin);
        QFETCH(int, clicks);
        QFETCH(QString, written);
        writeConfig("[CONFIG]\nSERVER=uno\nAUTOWIN=" + autowin + "\n");
        TAConfig form;
        // The form must be shown for QTest's mouse clicks to reach the widgets.
        form.show();
        // The server edit is changed so that the check at the end can prove that only the check
        // box was written.
        form.txtServidor()->setText(QStringLiteral("otro"));
        for (int i = 0; i < clicks; ++i) {
            // The click lands six pixels in from the left edge, halfway down, rather than at the
            // widget's centre.
            QTest::mouseClick(form.chkAutentificacion(), Qt::LeftButton, {},
                              QPoint(6, form.chkAutentificacion()->height() / 2));
            // Written before anything else is pressed.
            QCOMPARE(entry("CONFIG", "AUTOWIN"), form.chkAutentificacion()->isChecked()
                                                     ? QStringLiteral(".T.")
                                                     : QStringLiteral(".F."));
        }
        // Salir hides the form without saving the edits, so SERVER keeps the seeded "uno" while
        // AUTOWIN keeps what the clicks wrote.
        QTest::mouseClick(form.btnSalir(), Qt::LeftButton);
        QCOMPARE(form.isVisible(), false);
        QCOMPARE(entry("CONFIG", "AUTOWIN"), written);
        QCOMPARE(entry("CONFIG", "SERVER"), QStringLiteral("uno")); // edits not written
    }

    // Writing is tied to a user click, not to any change of state: ticking from code leaves the
    // stored ".t." untouched, where a write would have turned it into ".T.".
    void settingTheBoxFromCodeWritesNothing()
    {
        writeConfig("[CONFIG]\nAUTOWIN=.t.\n");
        TAConfig form;
        form.chkAutentificacion()->setChecked(true);
        QCOMPARE(entry("CONFIG", "AUTOWIN"), QStringLiteral(".t."));
    }

    // The Empresa value in VARIABLES is read trimmed into the session. Without that section the
    // expected value is an optional holding an empty string, not an empty optional.
    void acceptWritesTrimmedValues_data()
    {
        QTest::addColumn<QByteArray>("variables");
        QTest::addColumn<QString>("empresa");
        QTest::newRow("with company") << QByteArray("[VARIABLES]\nEmpresa=  3 \n") << "3";
        QTest::newRow("without company") << QByteArray() << "";
    }
    // Each edit gets leading or trailing spaces, or both. After Aceptar each key is stored trimmed
    // while inner spaces survive, as in "clave con espacio". AUTOWIN keeps the ".T." the box
    // showed.
    void acceptWritesTrimmedValues()
    {
        QFETCH(QByteArray, variables);
        QFETCH(QString, empresa);
        writeConfig("[CONFIG]\nSERVER=viejo\nAUTOWIN=.T.\n" + variables);
        TAConfig form;
        form.show();
        form.txtServidor()->setText(QStringLiteral("  (local) "));
        form.txtBaseDeDAtos()->setText(QStringLiteral(" Nomina2024"));
        form.txtUsuario()->setText(QStringLiteral("sa  "));
        form.txtPassword()->setText(QStringLiteral(" clave con espacio "));
        QTest::mouseClick(form.btnEmpresa(), Qt::LeftButton);

        QCOMPARE(form.isVisible(), false);
        QCOMPARE(entry("CONFIG", "SERVER"), QStringLiteral("(local)"));
        QCOMPARE(entry("CONFIG", "BD"), QStringLiteral("Nomina2024"));
        QCOMPARE(entry("CONFIG", "ID"), QStringLiteral("sa"));
        QCOMPARE(entry("CONFIG", "PWD"), QStringLiteral("clave con espacio"));
        QCOMPARE(entry("CONFIG", "AUTOWIN"), QStringLiteral(".T."));
        // Accepting also puts the database name and the trimmed company into AppData, which
        // leavingLeavesSessionAlone checks Salir never does.
        QCOMPARE(appData().cDataBase, QStringLiteral("Nomina2024"));
        QCOMPARE(appData().oEmpresa, std::optional<QString>(empresa));
    }

    // "Aceptar" writes the authentication mode the box shows, clicked or not, so
    // that the settings it leaves always give a connection string.
    void acceptWritesTheModeShown_data()
    {
        // config seeds the file (empty means none), tick says whether the box is clicked before
        // accepting, and written is the AUTOWIN value expected afterwards.
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<bool>("tick");
        QTest::addColumn<QString>("written");
        QTest::newRow("first run, no file") << QByteArray() << false << ".F.";
        QTest::newRow("no AUTOWIN key") << QByteArray("[CONFIG]\nSERVER=srv\n") << false << ".F.";
        // A lower-case ".f." is rewritten in upper case even though the box was never touched.
        QTest::newRow("lower-case .f.") << QByteArray("[CONFIG]\nAUTOWIN=.f.\n") << false << ".F.";
        QTest::newRow(".T. shown ticked") << QByteArray("[CONFIG]\nAUTOWIN=.T.\n") << false
                                          << ".T.";
        QTest::newRow("ticked on a first run") << QByteArray() << true << ".T.";
    }
    // After accepting, all five stored keys are loaded into an mdlConexion, exactly as they sit in
    // the file, to show that they yield a non-empty connection string in which the server appears
    // as a value ending in ";".
    void acceptWritesTheModeShown()
    {
        QFETCH(QByteArray, config);
        QFETCH(bool, tick);
        QFETCH(QString, written);
        if (!config.isEmpty())
            writeConfig(config);
        TAConfig form;
        form.show();
        form.txtServidor()->setText(QStringLiteral("SRV01"));
        form.txtBaseDeDAtos()->setText(QStringLiteral("Nomina"));
        form.txtUsuario()->setText(QStringLiteral("sa"));
        form.txtPassword()->setText(QStringLiteral("clave"));
        if (tick)
            QTest::mouseClick(form.chkAutentificacion(), Qt::LeftButton, {},
                              QPoint(6, form.chkAutentificacion()->height() / 2));
        QTest::mouseClick(form.btnEmpresa(), Qt::LeftButton);
        // AUTOWIN is written on every accept: ".F." for an unticked box even when the key was
        // missing, which keeps the connection's authentication flag from reading as "<missing>".
        QCOMPARE(entry("CONFIG", "AUTOWIN"), written);
        mdlConexion conexion;
        conexion.cServidor = entry("CONFIG", "SERVER");
        conexion.cBaseDeDatos = entry("CONFIG", "BD");
        conexion.cUsuario = entry("CONFIG", "ID");
        conexion.cPassword = entry("CONFIG", "PWD");
        conexion.lAutowin = entry("CONFIG", "AUTOWIN");
        QCOMPARE(conexion.connectionString().isEmpty(), false);
        QVERIFY(conexion.connectionString().contains(QStringLiteral("=SRV01;")));
    }

    // The file holds both a database and a company, yet leaving must neither save the edited
    // "Otra" nor fill the session fields from the file.
    void leavingLeavesSessionAlone()
    {
        writeConfig("[CONFIG]\nBD=Nomina\n[VARIABLES]\nEmpresa=3\n");
        TAConfig form;
        form.show();
        form.txtBaseDeDAtos()->setText(QStringLiteral("Otra"));
        QTest::mouseClick(form.btnSalir(), Qt::LeftButton);
        QCOMPARE(entry("CONFIG", "BD"), QStringLiteral("Nomina"));
        // cDataBase must still be 50 spaces, while oEmpresa must hold no value, unlike the accept
        // case where it holds the trimmed company.
        QCOMPARE(appData().cDataBase, QString(50, QLatin1Char(' ')));
        QCOMPARE(appData().oEmpresa.has_value(), false);
    }
};

// QTEST_MAIN builds the application object that the widgets need and runs each private slot in
// turn, with init before each one.
QTEST_MAIN(TestTAConfig)
#include "tst_taconfig.moc"
