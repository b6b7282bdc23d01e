/*
 * A non-modal dialog that collects the settings of the CFDI receipts movements report and passes
 * them to MovimientosCfdi::Reportes. Four lists cascade: payroll type, then year, then period,
 * then payroll. Each list is filled from MovimientosCfdi using the texts already chosen in the
 * lists before it. The report kind and grouping lists get fixed items. Each change handler refills
 * only the lists after the one that changed, in order, so every query sees the choices it depends
 * on.
 */
#include "folders/cfdi/frmMovimientosCFDI.h"

#include "folders/cfdi/MovimientosCfdi.h"
#include "ui/FormKit.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace {

// Replaces the items from code (no change handler runs) and chooses the first.
void llena(QComboBox *combo, const QStringList &items)
{
    // Clearing first stops the list from growing on each refill. With no items, the request for
    // index 0 leaves nothing selected, and currentText() gives an empty text to the lists after
    // it.
    combo->clear();
    combo->addItems(items);
    combo->setCurrentIndex(0);
}

} // namespace

frmMovimientosCFDI::frmMovimientosCFDI(QWidget *parent) : QDialog(parent)
{
    // FormInitialize reads the type list's current text, so the controls must exist before it
    // runs.
    CreateForm();
    FormInitialize();
}

void frmMovimientosCFDI::CreateForm()
{
    setObjectName(QStringLiteral("frmMovimientosCFDI"));
    // Non-modal, so the window does not block input to the application's other windows.
    setModal(false);
    FormKit::FormSettings form;
    form.caption = QStringLiteral("Reporte de movmientos de Recibos CFDI");
    form.left = 482;
    form.top = 337;
    form.clientWidth = 428;
    form.clientHeight = 273;
    form.border = FormKit::Border::Dialog;
    FormKit::setupForm(this, form);

    FormKit::label(this, QStringLiteral("oLabel1"), QStringLiteral("Reporte"), 108, 16, 39, 14);
    m_oCombobox1 = FormKit::comboBox(this, QStringLiteral("oCombobox1"), 148, 12, 162, 21,
                                     MovimientosCfdi::itemsReporte());
    QGroupBox *oGroupBox1 = FormKit::groupBox(this, QStringLiteral("oGroupBox1"),
                                              QStringLiteral("GroupBox1"), 0, 48, 426, 150);
    FormKit::label(oGroupBox1, QStringLiteral("oLabel3"), QStringLiteral("Ejercicio"), 59, 60, 41,
                   14);
    FormKit::label(oGroupBox1, QStringLiteral("oLabel2"), QStringLiteral("Tipo de nomina:"), 24, 32,
                   77, 14);
    m_oCombobox2 = FormKit::comboBox(oGroupBox1, QStringLiteral("oCombobox2"), 108, 24, 100, 21);
    m_oCombobox3 = FormKit::comboBox(oGroupBox1, QStringLiteral("oCombobox3"), 108, 52, 100, 21);
    FormKit::label(oGroupBox1, QStringLiteral("oLabel4"), QStringLiteral("Periodo"), 63, 88, 37,
                   14);
    m_oCombobox4 = FormKit::comboBox(oGroupBox1, QStringLiteral("oCombobox4"), 108, 80, 100, 21);
    FormKit::label(oGroupBox1, QStringLiteral("oLabel5"), QStringLiteral("Nomina:"), 61, 112, 40,
                   14);
    m_oCombobox5 = FormKit::comboBox(oGroupBox1, QStringLiteral("oCombobox5"), 108, 108, 100, 21);
    FormKit::label(oGroupBox1, QStringLiteral("oLabel6"), QStringLiteral("Agrupado por:"), 236, 72,
                   68, 14);
    m_oCombobox6 = FormKit::comboBox(oGroupBox1, QStringLiteral("oCombobox6"), 312, 68, 106, 21,
                                     MovimientosCfdi::itemsGrupo());
    // The lists only take choices from their own items, so each text passed to MovimientosCfdi is
    // one it supplied or an empty text.
    for (QComboBox *combo :
         {m_oCombobox1, m_oCombobox2, m_oCombobox3, m_oCombobox4, m_oCombobox5, m_oCombobox6})
        combo->setEditable(false);
    // Starts the report kind and the grouping on their first item, which parametros turns into
    // enum value 1.
    m_oCombobox1->setCurrentIndex(0);
    m_oCombobox6->setCurrentIndex(0);

    m_oButton1 = FormKit::pushButton(this, QStringLiteral("oButton1"), QStringLiteral("Imprimir"),
                                     88, 216, 126, 34);
    m_oButton2 = FormKit::pushButton(this, QStringLiteral("oButton2"), QStringLiteral("Cancelar"),
                                     224, 216, 126, 34);

    // Only the three cascading lists get change handlers; report kind, payroll and grouping are
    // read only when printing.
    FormKit::bind(m_oCombobox2, this, &frmMovimientosCFDI::Combobox2Change);
    FormKit::bind(m_oCombobox3, this, &frmMovimientosCFDI::Combobox3Change);
    FormKit::bind(m_oCombobox4, this, &frmMovimientosCFDI::Combobox4Change);
    FormKit::bind(m_oButton1, this, &frmMovimientosCFDI::Button1Click);
    FormKit::bind(m_oButton2, this, &frmMovimientosCFDI::Button2Click);
}

void frmMovimientosCFDI::FormInitialize()
{
    // Fills the types first, then Combobox2Change cascades through years, periods and payrolls
    // from the first type.
    tiposNom();
    Combobox2Change();
}

void frmMovimientosCFDI::tiposNom()
{
    llena(m_oCombobox2, MovimientosCfdi::tiposNom());
}

void frmMovimientosCFDI::ejercicios()
{
    llena(m_oCombobox3, MovimientosCfdi::ejercicios(m_oCombobox2->currentText()));
}

void frmMovimientosCFDI::periodos()
{
    llena(m_oCombobox4,
          MovimientosCfdi::periodos(m_oCombobox2->currentText(), m_oCombobox3->currentText()));
}

void frmMovimientosCFDI::nominas()
{
    llena(m_oCombobox5,
          MovimientosCfdi::nominas(m_oCombobox2->currentText(), m_oCombobox3->currentText(),
                                   m_oCombobox4->currentText()));
}

// Order matters: periodos reads the year that ejercicios just set, and nominas reads the period
// that periodos just set.
void frmMovimientosCFDI::Combobox2Change()
{
    ejercicios();
    periodos();
    nominas();
}

void frmMovimientosCFDI::Combobox3Change()
{
    periodos();
    nominas();
}

void frmMovimientosCFDI::Combobox4Change()
{
    nominas();
}

ParametrosMovimientosCfdi frmMovimientosCFDI::parametros() const
{
    using P = ParametrosMovimientosCfdi;
    P p;
    // Index 0 maps to enum value 1, index 1 to 2, and so on; an empty list (index −1) would give
    // 0.
    p.reporte = static_cast<P::Reporte>(m_oCombobox1->currentIndex() + 1);
    p.tipoNomina = m_oCombobox2->currentText();
    p.ejercicio = m_oCombobox3->currentText();
    p.periodo = m_oCombobox4->currentText();
    p.nomina = m_oCombobox5->currentText();
    // The grouping list uses the same index-plus-one mapping.
    p.grupo = static_cast<P::Grupo>(m_oCombobox6->currentIndex() + 1);
    return p;
}

void frmMovimientosCFDI::Button1Click()
{
    // The parameters are built fresh on each click, so the report uses whatever the lists show at
    // that moment.
    MovimientosCfdi::Reportes(parametros());
}

void frmMovimientosCFDI::Button2Click()
{
    // When the window was opened through abreMovimientosCFDI, closing it also deletes it.
    close();
}

frmMovimientosCFDI *abreMovimientosCFDI(QWidget *parent)
{
    auto *window = new frmMovimientosCFDI(parent);
    // WA_DeleteOnClose frees the window when it closes, so the returned pointer must not be used
    // after that.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    return window;
}
