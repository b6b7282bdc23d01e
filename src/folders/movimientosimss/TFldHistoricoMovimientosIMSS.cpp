/*
 * Builds the IMSS movement history page and turns its controls into calls on
 * HistoricoMovimientosIMSS. CreateForm lays out the filter group, the grid and three buttons, and
 * binds the user actions. Every handler rebuilds the parameters from the controls through
 * parametros(), so no filter state is kept between calls. The list-changing handlers go through
 * CargaListado, the print button through Reportes, and "Archivo SAT" through the callback that the
 * registration sets. FormInitialize fills the payroll-type list before the first load, so that
 * first load reads a chosen item.
 */
#include "folders/movimientosimss/TFldHistoricoMovimientosIMSS.h"

#include "app/FolderRegistry.h"
#include "folders/sat/TarchivoSAT.h"
#include "folders/movimientosimss/HistoricoMovimientosIMSS.h"
#include "ui/ArrayBrowse.h"
#include "ui/DatePicker.h"
#include "ui/FormKit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>

namespace {

namespace H = HistoricoMovimientosIMSS;

// Builds one grid column of the given width. Only a column passed right=true is right-aligned and
// vertically centred; the others keep ArrayBrowseColumn's own default alignment.
ArrayBrowseColumn columna(const QString &header, int width, bool right = false)
{
    ArrayBrowseColumn c;
    c.header = header;
    c.width = width;
    if (right)
        c.alignment = Qt::AlignRight | Qt::AlignVCenter;
    return c;
}

} // namespace

TFldHistoricoMovimientosIMSS::TFldHistoricoMovimientosIMSS(QWidget *parent) : TFormFolder(parent)
{
    setObjectName(QStringLiteral("TFldHistoricoMovimientosIMSS"));
}

void TFldHistoricoMovimientosIMSS::CreateForm(bool lCreate)
{
    // Title, font, palette, size and Create run only when lCreate is set, but the controls below
    // are built on every call.
    if (lCreate) {
        // A page, not a window: the tab strip gives it its place; the design's
        // bounds (444, 134, 765 × 583) only size it before that.
        setWindowTitle(QStringLiteral("Historico de Movimientos del IMSS"));
        setFont(FormKit::font(QStringLiteral("MS Sans Serif"), 8));
        QPalette pal = palette();
        pal.setColor(QPalette::Window, Qt::white);
        setPalette(pal);
        setAutoFillBackground(true);
        resize(FormKit::scaled(749), FormKit::scaled(545));
        Create(folderControl());
    }

    QGroupBox *oGroupBox1 = FormKit::groupBox(this, QStringLiteral("oGroupBox1"),
                                              QStringLiteral("Movimientos:"), 4, 0, 742, 110);
    FormKit::label(oGroupBox1, QStringLiteral("oLabel36"), QStringLiteral("a"), 228, 32, 7, 14);
    // A default-constructed parameter set gives the pickers their starting dates, so the page and
    // the command line start from the same dates.
    const ParametrosHistoricoMovimientosIMSS inicial;
    m_dtpMovDe = FormKit::datePicker(oGroupBox1, QStringLiteral("dtpMovDe"), 128, 28, 90, 20);
    m_dtpMovDe->setDate(inicial.de);
    m_dtpMovA = FormKit::datePicker(oGroupBox1, QStringLiteral("dtpMovA"), 244, 28, 90, 20);
    m_dtpMovA->setDate(inicial.a);
    FormKit::label(oGroupBox1, QStringLiteral("oLabel35"), QStringLiteral("Fechas de Movimiento"),
                   16, 32, 108, 14);
    m_oCombobox1 = FormKit::comboBox(oGroupBox1, QStringLiteral("oCombobox1"), 448, 24, 202, 21);
    m_cmbMovimientos = FormKit::comboBox(oGroupBox1, QStringLiteral("cmbMovimientos"), 448, 52, 202,
                                         21, H::itemsMovimientos());
    m_cmbMovimientos->setCurrentIndex(0);
    FormKit::label(oGroupBox1, QStringLiteral("lblmov"), QStringLiteral("Movimiento"), 388, 56, 55,
                   14);
    m_oCheckbox1 =
        FormKit::checkBox(oGroupBox1, QStringLiteral("oCheckbox1"),
                          QStringLiteral("Incluir Detalle de Ausentismos"), 20, 56, 174, 18);
    m_oCheckbox2 =
        FormKit::checkBox(oGroupBox1, QStringLiteral("oCheckbox2"),
                          QStringLiteral("Solo incluir cambios de sueldo"), 20, 80, 182, 18);
    m_oCheckbox2->hide();
    FormKit::label(oGroupBox1, QStringLiteral("oLabel37"), QStringLiteral("Tipo de Nomina"), 368,
                   28, 76, 14);
    m_oCombobox2 = FormKit::comboBox(oGroupBox1, QStringLiteral("oCombobox2"), 448, 80, 202, 21,
                                     H::itemsEmpleados());
    m_oCombobox2->setCurrentIndex(0);
    FormKit::label(oGroupBox1, QStringLiteral("oLabel38"), QStringLiteral("Tipo de Empleado"), 356,
                   84, 87, 14);

    QGroupBox *oGroupBox2 =
        FormKit::groupBox(this, QStringLiteral("oGroupBox2"), QString(), 4, 112, 742, 386);
    m_arrayHistoricoMov = new ArrayBrowse(oGroupBox2);
    m_arrayHistoricoMov->setObjectName(QStringLiteral("arrayHistoricoMov"));
    FormKit::place(m_arrayHistoricoMov, 0, 0, 742, 390);
    m_arrayHistoricoMov->setRecordSelector(true);
    m_arrayHistoricoMov->setGridLines(true, false);
    m_arrayHistoricoMov->setRowHighlight(true);
    m_arrayHistoricoMov->setHeaderHeight(36);
    m_arrayHistoricoMov->setFilterBarVisible(true);
    // The grid and the CSV take their headings from this one list. Eight headings are read by
    // index, so the list must hold at least eight.
    const QStringList h = H::encabezadosListado();
    QList<ArrayBrowseColumn> columnas{columna(h.at(0), 79),       columna(h.at(1), 77),
                                      columna(h.at(2), 159),      columna(h.at(3), 42),
                                      columna(h.at(4), 82, true), columna(h.at(5), 72, true),
                                      columna(h.at(6), 90, true), columna(h.at(7), 90, true)};
    columnas[6].headerAlignment = Qt::AlignCenter;
    columnas[7].headerAlignment = Qt::AlignCenter;
    m_arrayHistoricoMov->setColumns(columnas);

    m_btnImprimir = FormKit::bitmapButton(this, QStringLiteral("btnImprimir"),
                                          QStringLiteral("Imprimir Reporte"),
                                          QStringLiteral("printer1"), 288, 504, 154, 33);
    m_btnFiltrarMov = FormKit::pushButton(this, QStringLiteral("btnFiltrarMov"),
                                          QStringLiteral("Consultar Datos"), 80, 504, 166, 34);
    m_oBtnBmp1 =
        FormKit::bitmapButton(this, QStringLiteral("oBtnBmp1"), QStringLiteral("Archivo SAT"),
                              QStringLiteral("printer1"), 480, 504, 166, 33);

    // User actions only: choosing an item from code runs no handler.
    FormKit::bind(m_oCombobox1, this, &TFldHistoricoMovimientosIMSS::Combobox1Change);
    FormKit::bind(m_cmbMovimientos, this, &TFldHistoricoMovimientosIMSS::cmbMovimientosChange);
    FormKit::bind(m_oCheckbox2, this, &TFldHistoricoMovimientosIMSS::Checkbox2Change);
    FormKit::bind(m_oCombobox2, this, &TFldHistoricoMovimientosIMSS::Combobox2Change);
    FormKit::bind(m_btnImprimir, this, &TFldHistoricoMovimientosIMSS::btnImprimirClick);
    FormKit::bind(m_btnFiltrarMov, this, &TFldHistoricoMovimientosIMSS::btnFiltrarMovClick);
    FormKit::bind(m_oBtnBmp1, this, &TFldHistoricoMovimientosIMSS::BtnBmp1Click);
}

// The payroll list is filled first so that the load reads a real item. The load has to be called
// here because choosing an item from code runs no handler.
void TFldHistoricoMovimientosIMSS::FormInitialize()
{
    ComboTiposNom();
    Combobox1Change();
}

// The combo positions are zero-based and the enums start at 1, so each index is shifted by one.
ParametrosHistoricoMovimientosIMSS TFldHistoricoMovimientosIMSS::parametros() const
{
    using P = ParametrosHistoricoMovimientosIMSS;
    P p;
    p.de = m_dtpMovDe->date();
    p.a = m_dtpMovA->date();
    // Index 3 gives Movimiento 4, ModificacionesSalario, the one choice that shows the salary box.
    p.movimiento = static_cast<P::Movimiento>(m_cmbMovimientos->currentIndex() + 1);
    p.soloCambiosSueldo = m_oCheckbox2->isChecked();
    // The chosen text "01 Semanal" gives 1, and "00 No hay informacion" gives 0.
    p.tipoNomina = H::numeroTipoNomina(m_oCombobox1->currentText());
    p.empleados = static_cast<P::Empleados>(m_oCombobox2->currentIndex() + 1);
    p.detalleAusentismos = m_oCheckbox1->isChecked();
    return p;
}

void TFldHistoricoMovimientosIMSS::ComboTiposNom()
{
    // The list is cleared before refilling so that repeated calls do not pile up items. The
    // selection set here triggers no reload.
    m_oCombobox1->clear();
    m_oCombobox1->addItems(H::itemsTiposNomina());
    m_oCombobox1->setCurrentIndex(0);
}

void TFldHistoricoMovimientosIMSS::CargaListado()
{
    // The box first, then the flag: a box just hidden and unticked must not
    // send the state it had before.
    const bool visible = H::cajaSueldoVisible(parametros().movimiento);
    m_oCheckbox2->setVisible(visible);
    if (!visible)
        m_oCheckbox2->setChecked(false);
    // parametros() is read a second time here so the flag sent reflects the untick just done, not
    // the state read above.
    m_arrayHistoricoMov->setRows(H::listado(parametros()));
}

void TFldHistoricoMovimientosIMSS::Combobox1Change()
{
    CargaListado();
}

void TFldHistoricoMovimientosIMSS::Combobox2Change()
{
    CargaListado();
}

void TFldHistoricoMovimientosIMSS::cmbMovimientosChange()
{
    CargaListado();
}

void TFldHistoricoMovimientosIMSS::Checkbox2Change()
{
    CargaListado();
}

void TFldHistoricoMovimientosIMSS::btnFiltrarMovClick()
{
    CargaListado();
}

void TFldHistoricoMovimientosIMSS::btnImprimirClick()
{
    Reportes(1);
}

// The result of imprime is dropped, because it has already shown its own no-data or error message.
void TFldHistoricoMovimientosIMSS::Reportes(int nReporte)
{
    Q_UNUSED(nReporte); // one report, with or without the absences
    H::imprime(parametros());
}

void TFldHistoricoMovimientosIMSS::BtnBmp1Click()
{
    // An unset callback leaves the button doing nothing.
    if (abreArchivoSat)
        abreArchivoSat(this);
}

void registraCarpetaHistoricoMovimientosIMSS()
{
    // The factory builds a new page each time the registry calls it, and sets the SAT callback
    // before handing the page over.
    FolderRegistry::registra(QStringLiteral("HistoricoMovimientosIMSS"), [] {
        auto *page = new TFldHistoricoMovimientosIMSS;
        // "Archivo SAT" opens the SAT listing window, which lives on its own.
        page->abreArchivoSat = [](QWidget *parent) { abreArchivoSAT(parent); };
        return page;
    });
}
