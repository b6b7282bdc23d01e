/*
 * Builds the modeless connection settings form, fills it from the [CONFIG] section of config.ini
 * and writes it back there. The constructor builds the controls and then loads them, so every edit
 * exists before its value is set. Ticking the authentication box stores its mode on the spot.
 * "Aceptar" stores all four edits and the box, then sets the session's database and company from
 * the file and closes. "Salir" only closes, so edits not yet saved are dropped, but a click on the
 * box has already been written.
 */
#include "app/TAConfig.h"

#include "core/AppData.h"
#include "core/IniFile.h"
#include "core/Paths.h"
#include "ui/FormKit.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Section of config.ini that holds the server, database, login and authentication mode this form
// edits.
const QString kConfig = QStringLiteral("CONFIG");
// Section of config.ini whose Empresa entry becomes the session's company when the settings are
// accepted.
const QString kVariables = QStringLiteral("VARIABLES");

} // namespace

// CreateForm must run first: FormInitialize writes into the edits it creates.
TAConfig::TAConfig(QWidget *parent) : QDialog(parent)
{
    CreateForm();
    FormInitialize();
}

void TAConfig::CreateForm()
{
    setObjectName(QStringLiteral("TAConfig"));
    // Modeless, so the login form beneath stays usable while the settings are open.
    setModal(false);

    FormKit::FormSettings form;
    form.caption = QStringLiteral("Configuración de Empresas");
    form.left = 483;
    form.top = 268;
    form.clientWidth = 383;
    form.clientHeight = 194;
    form.background = Qt::white;
    form.border = FormKit::Border::Single;
    form.centred = true;
    FormKit::setupForm(this, form);

    m_oGroupBox1 = FormKit::groupBox(this, QStringLiteral("oGroupBox1"), QString(), 4, 4, 362, 142);
    QWidget *group = m_oGroupBox1;
    m_oLabel1 = FormKit::label(group, QStringLiteral("oLabel1"),
                               QStringLiteral("Nombre del Servidor"), 8, 14, 97, 14);
    // The "(local)" text does not last: the constructor calls FormInitialize, which sets this edit
    // to the server entry of config.ini.
    m_txtServidor = FormKit::edit(group, QStringLiteral("txtServidor"), QStringLiteral("(local)"),
                                  112, 11, 242, 20, FormKit::SelectAllOnEntry);
    m_oLabel4 = FormKit::label(group, QStringLiteral("oLabel4"), QStringLiteral("Base de Datos"),
                               34, 40, 71, 14);
    m_txtBaseDeDAtos =
        FormKit::edit(group, QStringLiteral("txtBaseDeDAtos"), QString(), 112, 36, 242, 20);
    m_oLabel2 =
        FormKit::label(group, QStringLiteral("oLabel2"), QStringLiteral("Usuario"), 68, 64, 37, 14);
    m_txtUsuario = FormKit::edit(group, QStringLiteral("txtUsuario"), QString(), 112, 60, 90, 20,
                                 FormKit::SelectAllOnEntry);
    m_oLabel3 = FormKit::label(group, QStringLiteral("oLabel3"), QStringLiteral("Password"), 58, 88,
                               47, 14);
    // The password is not shown in clear on our screens.
    m_txtPassword = FormKit::edit(group, QStringLiteral("txtPassword"), QString(), 112, 84, 94, 20,
                                  FormKit::SelectAllOnEntry | FormKit::Password);
    m_chkAutentificacion =
        FormKit::checkBox(group, QStringLiteral("chkAutentificacion"),
                          QStringLiteral("Autentificación de Windows"), 112, 112, 158, 18);

    m_btnEmpresa =
        FormKit::bitmapButton(this, QStringLiteral("btnEmpresa"), QStringLiteral("Aceptar"),
                              QStringLiteral("aceptar"), 72, 156, 110, 30);
    m_btnSalir = FormKit::bitmapButton(this, QStringLiteral("btnSalir"), QStringLiteral("Salir"),
                                       QStringLiteral("puertasalida"), 192, 156, 110, 30);

    // Each control's click handler; the box writes config.ini on every click, not on "Aceptar".
    FormKit::bind(m_chkAutentificacion, this, &TAConfig::chkAutentificacionClick);
    FormKit::bind(m_btnEmpresa, this, &TAConfig::btnEmpresaClick);
    FormKit::bind(m_btnSalir, this, &TAConfig::btnSalirClick);
}

void TAConfig::FormInitialize()
{
    FormKit::moveForm(this, 300, 250);

    // Read-only here; the ini keys are read with an empty default, so a first run shows empty
    // edits.
    const IniFile ini(Paths::configIni());
    m_txtServidor->setText(ini.GetEntry(kConfig, QStringLiteral("server"), ""));
    m_txtUsuario->setText(ini.GetEntry(kConfig, QStringLiteral("id"), ""));
    m_txtBaseDeDAtos->setText(ini.GetEntry(kConfig, QStringLiteral("bd"), ""));
    m_txtPassword->setText(ini.GetEntry(kConfig, QStringLiteral("pwd"), ""));
    // Exactly ".T.": ".t." also means Windows authentication to the connection, but
    // the box has always shown it unticked.
    m_chkAutentificacion->setChecked(ini.GetEntry(kConfig, QStringLiteral("AutoWin"), "") ==
                                     QLatin1String(".T."));
}

// Saves the box's state as ".T." or ".F." under the same key "Aceptar" writes.
void TAConfig::chkAutentificacionClick()
{
    // Written at once: "Salir" does not take it back.
    IniFile ini(Paths::configIni());
    ini.SetEntry(kConfig, QStringLiteral("AUTOWIN"),
                 m_chkAutentificacion->isChecked() ? QStringLiteral(".T.") : QStringLiteral(".F."));
}

void TAConfig::btnEmpresaClick()
{
    IniFile ini(Paths::configIni());
    // The four edits go to the file exactly as typed, untrimmed, and empty edits are stored as
    // empty entries.
    ini.SetEntry(kConfig, QStringLiteral("SERVER"), m_txtServidor->text());
    ini.SetEntry(kConfig, QStringLiteral("bd"), m_txtBaseDeDAtos->text());
    ini.SetEntry(kConfig, QStringLiteral("id"), m_txtUsuario->text());
    ini.SetEntry(kConfig, QStringLiteral("pwd"), m_txtPassword->text());
    // The mode the box shows, also when it was never clicked: a form filled in on a
    // first run must give a connection, not an empty connection string.
    ini.SetEntry(kConfig, QStringLiteral("AUTOWIN"),
                 m_chkAutentificacion->isChecked() ? QStringLiteral(".T.") : QStringLiteral(".F."));

    // The session object shared by the other forms; only its database name and company are set
    // here.
    AppData &session = appData();
    // Read back from the file just written rather than from the edit, so the session holds what
    // config.ini now holds.
    session.cDataBase = ini.GetEntry(kConfig, QStringLiteral("bd"), "");
    // The company is not on this form; it comes from [VARIABLES] as the file already had it.
    session.oEmpresa = ini.GetEntry(kVariables, QStringLiteral("Empresa"), "");
    // Closing lets the login form, once active again, reconnect with the stored settings.
    close();
}

void TAConfig::btnSalirClick()
{
    close();
}
