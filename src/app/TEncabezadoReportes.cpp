/*
 * Edits the company name, RFC and employer registration printed in report headers. FormInitialize
 * fills the three edits from Administracion::leeEncabezado, or leaves them empty when it returns
 * nothing. "Guardar" passes the texts to Administracion::guardaEncabezado and closes with accept()
 * only when that returns true. Otherwise the form stays open with the values typed. "Salir" closes
 * with reject() and stores nothing.
 */
#include "app/TEncabezadoReportes.h"

#include "app/Administracion.h"
#include "ui/FormKit.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TEncabezadoReportes::TEncabezadoReportes(QWidget *parent) : QDialog(parent)
{
    CreateForm();
    FormInitialize();
}

void TEncabezadoReportes::CreateForm()
{
    setObjectName(QStringLiteral("TEncabezadoReportes"));
    // Modal, so the caller's exec() learns from accept or reject whether the header was saved.
    setModal(true);
    FormKit::FormSettings form;
    form.caption = QStringLiteral("Encabezado de Reportes");
    form.left = 694;
    form.top = 430;
    form.clientWidth = 514;
    form.clientHeight = 174;
    form.border = FormKit::Border::Single;
    form.centred = true;
    FormKit::setupForm(this, form);

    QGroupBox *group =
        FormKit::groupBox(this, QStringLiteral("oGroupBox1"), QString(), 4, 4, 494, 118);
    FormKit::label(group, QStringLiteral("oLabel1"),
                   QStringLiteral("Escriba el nombre de la empresa que aparecerá en el encabezado "
                                  "de los reportes."),
                   8, 16, 400, 15);
    FormKit::label(group, QStringLiteral("oLabel3"), QStringLiteral("Nombre"), 44, 40, 38, 15);
    m_txtNombreEmpresa = FormKit::edit(group, QStringLiteral("txtNombreEmpresa"), QString(), 84, 36,
                                       390, 20, FormKit::UpperCase, 70);
    FormKit::label(group, QStringLiteral("oLabel2"), QStringLiteral("RFC"), 60, 64, 21, 15);
    m_txtRFC = FormKit::edit(group, QStringLiteral("txtRFC"), QString(), 84, 60, 130, 20,
                             FormKit::UpperCase, 15);
    FormKit::label(group, QStringLiteral("oLabel4"), QStringLiteral("Reg. Patronal"), 16, 88, 65,
                   15);
    m_txtRP = FormKit::edit(group, QStringLiteral("txtRP"), QString(), 84, 84, 130, 20,
                            FormKit::UpperCase, 15);

    m_btnGuardar =
        FormKit::bitmapButton(this, QStringLiteral("btnGuardar"), QStringLiteral("Guardar"),
                              QStringLiteral("editar"), 148, 132, 102, 30);
    m_btnSalir = FormKit::bitmapButton(this, QStringLiteral("btnSalir"), QStringLiteral("Salir"),
                                       QStringLiteral("puertasalida"), 256, 132, 102, 30);
    FormKit::bind(m_btnGuardar, this, &TEncabezadoReportes::btnGuardarClick);
    FormKit::bind(m_btnSalir, this, &TEncabezadoReportes::btnSalirClick);
}

void TEncabezadoReportes::FormInitialize()
{
    // One read fills all three edits; with nothing stored, each edit gets an empty string rather
    // than keeping older text.
    const std::optional<Administracion::Encabezado> stored = Administracion::leeEncabezado();
    m_txtNombreEmpresa->setText(stored ? stored->nombre : QString());
    m_txtRFC->setText(stored ? stored->rfc : QString());
    m_txtRP->setText(stored ? stored->rp : QString());
}

void TEncabezadoReportes::btnGuardarClick()
{
    // Values are taken positionally as name, RFC, registration, the order leeEncabezado's fields
    // are read back in; swapping two edits here would store one value under the other.
    if (Administracion::guardaEncabezado(
            {m_txtNombreEmpresa->text(), m_txtRFC->text(), m_txtRP->text()}))
        accept();
}

void TEncabezadoReportes::btnSalirClick()
{
    // Rejecting stores nothing; values typed since opening are lost.
    reject();
}
