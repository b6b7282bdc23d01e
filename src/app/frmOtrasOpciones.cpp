/*
 * Shows and edits two stored site options as two pairs of radio buttons. CreateForm builds the
 * widgets with the first button of each pair ticked. FormInitialize then overwrites those ticks
 * from Administracion::leeOpciones. Aceptar hands the second button of the first pair and the
 * first button of the second pair to Administracion::guardaOpciones. The constructor runs
 * CreateForm before FormInitialize, so the widgets exist before any stored value is applied to
 * them.
 */
#include "app/frmOtrasOpciones.h"

#include "app/Administracion.h"
#include "ui/FormKit.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

frmOtrasOpciones::frmOtrasOpciones(QWidget *parent) : QDialog(parent)
{
    CreateForm();
    FormInitialize();
}

void frmOtrasOpciones::CreateForm()
{
    setObjectName(QStringLiteral("frmOtrasOpciones"));
    setModal(false);
    FormKit::FormSettings form;
    form.caption = QStringLiteral("Otras Opciones");
    form.left = 779;
    form.top = 390;
    form.clientWidth = 417;
    form.clientHeight = 180;
    form.border = FormKit::Border::Dialog;
    form.centred = true;
    FormKit::setupForm(this, form);

    QGroupBox *employees =
        FormKit::groupBox(this, QStringLiteral("oGroupBox1"),
                          QStringLiteral("Información Empleados:"), 0, 0, 274, 90);
    m_oRadio1 = FormKit::radio(employees, QStringLiteral("oRadio1"),
                               QStringLiteral("Solo información de empresa donde esta activo"), 16,
                               28, 262, 18);
    m_oRadio2 = FormKit::radio(employees, QStringLiteral("oRadio2"),
                               QStringLiteral("De todas las empresas"), 16, 52, 174, 18);
    QGroupBox *vacations =
        FormKit::groupBox(this, QStringLiteral("oGroupBox2"),
                          QStringLiteral("Solicitud de vacaciones:"), 0, 88, 274, 90);
    m_oRadio3 = FormKit::radio(vacations, QStringLiteral("oRadio3"), QStringLiteral("ZUNT"), 16, 28,
                               90, 18);
    m_oRadio4 = FormKit::radio(vacations, QStringLiteral("oRadio4"), QStringLiteral("OTRO MODULO"),
                               16, 52, 126, 18);
    // These defaults stand until FormInitialize replaces them. With no stored options only the
    // first pair is cleared, so the vacation pair still shows its first choice.
    m_oRadio1->setChecked(true);
    m_oRadio3->setChecked(true);

    m_oButton1 = FormKit::pushButton(this, QStringLiteral("oButton1"), QStringLiteral("Aceptar"),
                                     284, 40, 130, 26);
    m_oButton2 = FormKit::pushButton(this, QStringLiteral("oButton2"), QStringLiteral("Salir"), 284,
                                     72, 130, 26);
    FormKit::bind(m_oButton1, this, &frmOtrasOpciones::Button1Click);
    FormKit::bind(m_oButton2, this, &frmOtrasOpciones::Button2Click);
}

void frmOtrasOpciones::FormInitialize()
{
    const std::optional<Administracion::Opciones> stored = Administracion::leeOpciones();
    if (!stored) {
        // The site holds no options yet: the first choice shows neither radio ticked.
        m_oRadio1->setAutoExclusive(false);
        m_oRadio1->setChecked(false);
        m_oRadio1->setAutoExclusive(true);
        return;
    }
    // Each pair is set by the first letter of its stored text. For example, todas "S..." ticks
    // m_oRadio2, and that check clears m_oRadio1. A text that starts with neither letter leaves
    // the tick CreateForm set.
    m_oRadio1->setChecked(stored->todas.startsWith(QLatin1Char('N')));
    m_oRadio2->setChecked(stored->todas.startsWith(QLatin1Char('S')));
    m_oRadio3->setChecked(stored->autoriza.startsWith(QLatin1Char('A')));
    m_oRadio4->setChecked(stored->autoriza.startsWith(QLatin1Char('O')));
}

void frmOtrasOpciones::Button1Click()
{
    // The form closes only when saving succeeds; otherwise it stays open with the user's choice.
    if (Administracion::guardaOpciones(m_oRadio2->isChecked(), m_oRadio3->isChecked()))
        close();
}

void frmOtrasOpciones::Button2Click()
{
    close();
}
