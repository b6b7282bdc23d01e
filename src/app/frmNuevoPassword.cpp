/*
 * Builds a non-modal, centred dialog with two password fields, two checkboxes and two buttons.
 * Aceptar hands the employee codes set through setCodigos to Administracion, either for a random
 * password or for the typed pair plus the RFC option. The dialog closes only when that call
 * reports success, so a failed attempt keeps what was entered. The two checkboxes exclude each
 * other.
 */
#include "app/frmNuevoPassword.h"

#include "app/Administracion.h"
#include "ui/FormKit.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

frmNuevoPassword::frmNuevoPassword(QWidget *parent) : QDialog(parent)
{
    CreateForm();
}

void frmNuevoPassword::CreateForm()
{
    setObjectName(QStringLiteral("frmNuevoPassword"));
    setModal(false);
    FormKit::FormSettings form;
    form.caption = QStringLiteral("Asigna el nuevo password");
    form.left = 415;
    form.top = 250;
    form.clientWidth = 291;
    form.clientHeight = 197;
    form.border = FormKit::Border::Dialog;
    form.centred = true;
    FormKit::setupForm(this, form);

    QGroupBox *group = FormKit::groupBox(this, QStringLiteral("oGroupBox1"),
                                         QStringLiteral("Nuevo Pasword:"), 0, 4, 290, 138);
    FormKit::label(group, QStringLiteral("oLabel1"), QStringLiteral("Nuevo Password:"), 24, 36, 85,
                   14);
    m_oEdit1 = FormKit::edit(group, QStringLiteral("oEdit1"), QString(), 112, 28, 166, 20,
                             FormKit::Password);
    FormKit::label(group, QStringLiteral("oLabel2"), QStringLiteral("Confirmar:"), 60, 60, 48, 14);
    m_oEdit2 = FormKit::edit(group, QStringLiteral("oEdit2"), QString(), 112, 56, 166, 20,
                             FormKit::Password);
    m_oCheckbox1 = FormKit::checkBox(group, QStringLiteral("oCheckbox1"),
                                     QStringLiteral("Asignar RFC como password"), 64, 104, 182, 18);
    m_oCheckbox2 = FormKit::checkBox(group, QStringLiteral("oCheckbox2"),
                                     QStringLiteral("Asignar password aleatorio"), 64, 82, 182, 18);
    // Ticking one box unticks the other, so at most one option is set when Aceptar is pressed.
    FormKit::onUserChange(m_oCheckbox1, this, [this] {
        if (m_oCheckbox1->isChecked())
            m_oCheckbox2->setChecked(false);
    });
    FormKit::onUserChange(m_oCheckbox2, this, [this] {
        if (m_oCheckbox2->isChecked())
            m_oCheckbox1->setChecked(false);
    });

    m_oButton1 = FormKit::pushButton(this, QStringLiteral("oButton1"), QStringLiteral("Aceptar"),
                                     24, 152, 122, 34);
    m_oButton2 = FormKit::pushButton(this, QStringLiteral("oButton2"), QStringLiteral("Salir"), 152,
                                     152, 118, 34);
    FormKit::bind(m_oButton1, this, &frmNuevoPassword::Button1Click);
    FormKit::bind(m_oButton2, this, &frmNuevoPassword::Button2Click);
}

void frmNuevoPassword::Button1Click()
{
    // The random option takes precedence, and the two typed fields are then ignored.
    if (m_oCheckbox2->isChecked()) {
        if (Administracion::asignaPasswordAleatorio(m_codigos))
            close();
        // Returns whether or not the assignment succeeded, so the typed-password path below never
        // runs for a random request.
        return;
    }
    // Passes both typed texts and the RFC flag to Administracion, which decides whether they are
    // accepted. m_codigos must be set through setCodigos before the click.
    if (Administracion::asignaPassword(m_codigos, m_oEdit1->text(), m_oEdit2->text(),
                                       m_oCheckbox1->isChecked()))
        close();
}

void frmNuevoPassword::Button2Click()
{
    close();
}
