/*
 * The first window of the program. The constructor builds the controls and then runs
 * FormInitialize, which makes the session objects, fills the name and password, connects with the
 * settings of config.ini and shows the company caption. Whenever the window becomes active again,
 * for example after the connection form closes, FormActivate decides whether to connect again. It
 * compares config.ini with the settings of the last attempt and uses a flag to ignore activations
 * caused while an attempt is under way. "Entrar" checks the data and the user through Sesion, then
 * hands over to the company form and closes this one.
 */
#include "app/TLogin.h"

#include "app/Sesion.h"
#include "app/TAConfig.h"
#include "app/TEmpresa.h"
#include "app/TFrmMainMaster.h"
#include "core/AppData.h"
#include "core/IniFile.h"
#include "core/Paths.h"
#include "gateway/TAdoDataSource.h"
#include "ui/FormKit.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>

TLogin::TLogin(QWidget *parent) : QWidget(parent)
{
    CreateForm();
    // FormInitialize uses the controls CreateForm made, so it must come second.
    FormInitialize();
}

void TLogin::CreateForm()
{
    setObjectName(QStringLiteral("TLogin"));
    FormKit::FormSettings form;
    form.caption = QStringLiteral("QUELVARO");
    form.left = 533;
    form.top = 326;
    form.clientWidth = 383;
    form.clientHeight = 217;
    form.border = FormKit::Border::Single;
    form.centred = true;
    FormKit::setupForm(this, form);
    // No close box: the way out is "Salir".
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    // The help of this form: F1 and the help button open this topic.
    setProperty("helpTopic", QStringLiteral("Introduccion"));

    m_oGroupBox1 = FormKit::groupBox(this, QStringLiteral("oGroupBox1"), QString(), 4, 8, 374, 58);
    // Centred across the whole group: "database / server" is wider than the few
    // pixels the design gave the label's text.
    m_lblEmpresa = FormKit::label(m_oGroupBox1, QStringLiteral("lblEmpresa"),
                                  QStringLiteral("empresa"), 8, 18, 358, 24);
    m_lblEmpresa->setFont(FormKit::font(QStringLiteral("MS Sans Serif"), 12, true));
    m_lblEmpresa->setAlignment(Qt::AlignCenter);
    QPalette maroon = m_lblEmpresa->palette();
    maroon.setColor(QPalette::WindowText, FormKit::windowsColor(128));
    m_lblEmpresa->setPalette(maroon);

    m_grpUsuarios =
        FormKit::groupBox(this, QStringLiteral("grpUsuarios"), QString(), 4, 68, 374, 94);
    m_txtUsuario =
        FormKit::edit(m_grpUsuarios, QStringLiteral("txtUsuario"), QStringLiteral("administrador"),
                      116, 24, 218, 20, FormKit::SelectAllOnEntry);
    m_txtUsuario->setFont(FormKit::font(QStringLiteral("MS Sans Serif"), 10));
    m_txtUsuario->setToolTip(
        QStringLiteral("Escriba el usuario que le fue asignado para utilizar el sistema."));
    m_txtPassword =
        FormKit::edit(m_grpUsuarios, QStringLiteral("txtPassword"), QStringLiteral("tolu4471"), 116,
                      52, 218, 20, FormKit::Password | FormKit::SelectAllOnEntry);
    m_txtPassword->setFont(FormKit::font(QStringLiteral("Tahoma"), 10));
    m_txtPassword->setToolTip(QStringLiteral("Escriba el password."));
    m_oLabel2 = FormKit::label(m_grpUsuarios, QStringLiteral("oLabel2"), QStringLiteral("Password"),
                               48, 52, 61, 17);
    m_oLabel2->setFont(FormKit::font(QStringLiteral("MS Sans Serif"), 10));
    m_oLabel1 = FormKit::label(m_grpUsuarios, QStringLiteral("oLabel1"), QStringLiteral("Usuario"),
                               56, 28, 48, 17);
    m_oLabel1->setFont(FormKit::font(QStringLiteral("MS Sans Serif"), 10));
    // The title bar's help button of the design, where every platform shows it.
    m_btnAyuda = new QToolButton(m_grpUsuarios);
    m_btnAyuda->setObjectName(QStringLiteral("btnAyuda"));
    m_btnAyuda->setText(QStringLiteral("?"));
    m_btnAyuda->setToolTip(QStringLiteral("Ayuda (F1)"));
    m_btnAyuda->setFont(FormKit::font(QStringLiteral("MS Sans Serif"), 10, true));
    m_btnAyuda->setCursor(Qt::ArrowCursor);
    FormKit::place(m_btnAyuda, 344, 10, 22, 22);
    connect(m_btnAyuda, &QToolButton::clicked, this, &TLogin::btnAyudaClick);
    // HelpContents is the platform's help key, F1 on most desktops; this window has its own
    // shortcut because no main window filter exists yet.
    auto *f1 = new QShortcut(QKeySequence::HelpContents, this);
    connect(f1, &QShortcut::activated, this, &TLogin::btnAyudaClick);

    m_btnEntrar = FormKit::bitmapButton(this, QStringLiteral("btnEntrar"), QStringLiteral("Entrar"),
                                        QStringLiteral("angulo2"), 14, 175, 110, 34);
    m_btnEntrar->setToolTip(QStringLiteral(
        "Escriba el usuario y el password  y presione Entrar para acceder al sistema."));
    m_btnConfigurar =
        FormKit::bitmapButton(this, QStringLiteral("btnConfigurar"), QStringLiteral("Configurar"),
                              QString(), 136, 176, 110, 34);
    m_btnSalir = FormKit::bitmapButton(this, QStringLiteral("btnSalir"), QStringLiteral("Salir"),
                                       QStringLiteral("puertasalida"), 256, 176, 110, 34);
    m_btnSalir->setToolTip(QStringLiteral("Salir del sistema."));
    for (QPushButton *button : {m_btnEntrar, m_btnConfigurar, m_btnSalir}) {
        button->setFont(FormKit::font(QStringLiteral("MS Sans Serif"), 10));
        button->setCursor(Qt::ArrowCursor);
    }
    m_btnEntrar->setDefault(true);
    m_btnEntrar->setAutoDefault(true);

    FormKit::bind(m_btnEntrar, this, &TLogin::btnEntrarClick);
    FormKit::bind(m_btnConfigurar, this, &TLogin::btnConfigurarClick);
    FormKit::bind(m_btnSalir, this, &TLogin::btnSalirClick);
    // Enter in either edit is "Entrar".
    connect(m_txtUsuario, &QLineEdit::returnPressed, this, &TLogin::btnEntrarClick);
    connect(m_txtPassword, &QLineEdit::returnPressed, this, &TLogin::btnEntrarClick);
}

void TLogin::FormInitialize()
{
    // The session objects are made before the initial credentials are read and before the
    // connection is tried.
    Sesion::creaObjetos();
    m_txtUsuario->setText(Sesion::usuarioInicial());
    m_txtPassword->setText(Sesion::passwordInicial());
    // A name on the command line fills the name only: the password is still asked,
    // so that nobody enters without it.
    if (appData().UsuarioGet) {
        // The typed-in password is cleared and the focus put on its field.
        m_txtUsuario->setText(*appData().UsuarioGet);
        m_txtPassword->clear();
        m_txtPassword->setFocus();
    }
    conecta();
    m_lblEmpresa->setText(Sesion::captionEmpresa());
}

QStringList TLogin::ajustesConexion()
{
    const IniFile ini(Paths::configIni());
    QStringList values;
    // These are ten keys of the CONFIG section in a fixed order, each missing key read as empty.
    // Two lists are equal only when every key holds the same text, so a change to any one of them
    // counts as new settings.
    for (const char *key : {"SERVER", "BD", "ID", "PWD", "AUTOWIN", "DEMO", "TRAZASQL", "CIFRADO",
                            "CIFRADOCA", "ESPERASQL"})
        values << ini.GetEntry(QStringLiteral("CONFIG"), QString::fromLatin1(key), "");
    return values;
}

void TLogin::conecta()
{
    // The flag is up for the whole attempt, so activations caused by its error box return at once
    // in FormActivate. The settings are recorded before trying, so they describe the attempt even
    // when it fails.
    m_conectando = true;
    m_ajustesIntento = ajustesConexion();
    Sesion::conecta();
    m_conectando = false;
}

void TLogin::FormActivate()
{
    m_lblEmpresa->setText(Sesion::captionEmpresa());
    // Settings changed in the connection form take effect here. A connection that
    // failed is not tried again with the same settings: closing its error box
    // activates this form, which would show the box again for ever. "Entrar" tries
    // it again (a query reopens a closed connection), and so do new settings.
    if (m_conectando)
        return;
    // Example: a failed attempt with SERVER A is not repeated on each activation, but once the
    // connection form saves SERVER B the lists differ and it connects again. A session that is
    // connected is reconnected on every activation.
    const bool fallida = !appData().oAdo || !appData().oAdo->lConnected();
    if (fallida && ajustesConexion() == m_ajustesIntento)
        return;
    conecta();
}

void TLogin::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // ActivationChange arrives both when the window gains and when it loses activation;
    // isActiveWindow keeps only the gain.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TLogin::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    // The picture is requested at the window's size and stretched over the whole client rect; it
    // is drawn after the base paint, and the child controls paint over it.
    painter.drawPixmap(rect(), FormKit::pixmap(QStringLiteral("empresas"), size()));
}

void TLogin::btnEntrarClick()
{
    const QString usuario = m_txtUsuario->text();
    const QString password = m_txtPassword->text();
    // When either check fails, this form stays open with what was typed.
    if (!Sesion::ValidaDatos(usuario, password))
        return;
    if (!Sesion::ExisteUsuario(usuario, password))
        return;
    // The company form has no parent and deletes itself on close. It is shown before this form
    // closes, so a top-level window stays visible during the handover.
    auto *empresa = new TEmpresa();
    empresa->setAttribute(Qt::WA_DeleteOnClose);
    empresa->show();
    close();
}

void TLogin::btnConfigurarClick()
{
    // The connection form is a child of this form and deletes itself on close; show() returns
    // without waiting for it.
    auto *config = new TAConfig(this);
    config->setAttribute(Qt::WA_DeleteOnClose);
    config->show();
    const IniFile ini(Paths::configIni());
    // The company and database names in appData are taken from config.ini as it stands when the
    // button is pressed.
    appData().oEmpresa = ini.GetEntry(QStringLiteral("VARIABLES"), QStringLiteral("Empresa"), "");
    appData().cDataBase = ini.GetEntry(QStringLiteral("CONFIG"), QStringLiteral("bd"), "");
}

void TLogin::btnSalirClick()
{
    close();
}

void TLogin::btnAyudaClick()
{
    // It opens the same topic as F1, through the static lookup that needs no main window.
    TFrmMainMaster::MuestraAyuda(property("helpTopic").toString());
}
