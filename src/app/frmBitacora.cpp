/*
 * Builds a non-modal, centred dialog that holds two date pickers in a group box and two buttons.
 * Imprimir passes the two picked dates to Administracion::imprimeBitacora, and Salir closes the
 * dialog. The dialog keeps no other state.
 */
#include "app/frmBitacora.h"

#include "app/Administracion.h"
#include "ui/DatePicker.h"
#include "ui/FormKit.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

frmBitacora::frmBitacora(QWidget *parent) : QDialog(parent)
{
    CreateForm();
}

void frmBitacora::CreateForm()
{
    setObjectName(QStringLiteral("frmBitacora"));
    // Non-modal, so the main window stays usable while the dialog is open.
    setModal(false);
    FormKit::FormSettings form;
    form.caption = QStringLiteral("Accesos");
    form.left = 415;
    form.top = 250;
    form.clientWidth = 283;
    form.clientHeight = 152;
    form.border = FormKit::Border::Dialog;
    form.centred = true;
    FormKit::setupForm(this, form);

    const QFont narrow = FormKit::font(QStringLiteral("Arial Narrow"), 10);
    QGroupBox *group = FormKit::groupBox(this, QStringLiteral("oGroupBox1"),
                                         QStringLiteral("Bitacora de Accesos:"), 0, 0, 282, 102);
    group->setFont(narrow);
    FormKit::label(group, QStringLiteral("oLabel1"), QStringLiteral("Del:"), 20, 40, 20, 17)
        ->setFont(narrow);
    m_oDatePicker1 = FormKit::datePicker(group, QStringLiteral("oDatePicker1"), 44, 40, 90, 20);
    FormKit::label(group, QStringLiteral("oLabel2"), QStringLiteral("Al:"), 148, 40, 13, 17)
        ->setFont(narrow);
    m_oDatePicker2 = FormKit::datePicker(group, QStringLiteral("oDatePicker2"), 164, 40, 90, 20);
    for (DatePicker *picker : {m_oDatePicker1, m_oDatePicker2}) {
        picker->setFont(narrow);
        // Both pickers start on Administracion::fechaInicialBitacora(), so the initial range
        // covers that single day.
        picker->setDate(Administracion::fechaInicialBitacora());
    }

    m_oBtnBmp1 = FormKit::bitmapButton(this, QStringLiteral("oBtnBmp1"), QStringLiteral("Imprimir"),
                                       QString(), 32, 108, 102, 34);
    m_oBtnBmp2 = FormKit::bitmapButton(this, QStringLiteral("oBtnBmp2"), QStringLiteral("Salir"),
                                       QString(), 144, 108, 102, 34);
    FormKit::bind(m_oBtnBmp1, this, &frmBitacora::BtnBmp1Click);
    FormKit::bind(m_oBtnBmp2, this, &frmBitacora::BtnBmp2Click);
}

void frmBitacora::BtnBmp1Click()
{
    // The dates go to imprimeBitacora as picked, first picker as the start and second as the end.
    Administracion::imprimeBitacora(m_oDatePicker1->date(), m_oDatePicker2->date());
}

void frmBitacora::BtnBmp2Click()
{
    close();
}
