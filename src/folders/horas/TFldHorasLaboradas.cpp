/*
 * Builds the worked-hours page and links its controls to the HorasLaboradas functions. CreateForm
 * lays out the "Reporte por", "Imprimir", "Parametros" and "Ordenado por" groups and binds their
 * handlers. FormInitialize then fills the year list and cascades into the payroll types and
 * periods. The radio handlers work out which controls are enabled from parametros(), which reads
 * every control afresh, and the print button passes that same snapshot to
 * HorasLaboradas::imprimeReporte.
 */
#include "folders/horas/TFldHorasLaboradas.h"

#include "app/FolderRegistry.h"
#include "folders/horas/HorasLaboradas.h"
#include "ui/FormKit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

namespace {

using P = ParametrosHorasLaboradas;

// Selects the first item, or none when the list is empty. With none selected currentText() is
// empty, and HorasLaboradas::revisa catches that at print time.
void llena(QComboBox *combo, const QStringList &items)
{
    combo->clear();
    combo->addItems(items);
    combo->setCurrentIndex(items.isEmpty() ? -1 : 0);
}

} // namespace

TFldHorasLaboradas::TFldHorasLaboradas(QWidget *parent) : TFormFolder(parent)
{
    setObjectName(QStringLiteral("TFldHorasLaboradas"));
}

void TFldHorasLaboradas::CreateForm(bool lCreate)
{
    // Window settings are applied only when lCreate is set; the controls below are built on every
    // call.
    if (lCreate) {
        // A page, not a window: the tab strip gives it its place; the design's
        // bounds (562, 86, 770 × 574) only size it before that.
        setWindowTitle(QStringLiteral("Horas Laboradas"));
        setFont(FormKit::font(QStringLiteral("MS Sans Serif"), 8));
        QPalette pal = palette();
        pal.setColor(QPalette::Window, Qt::white);
        setPalette(pal);
        setAutoFillBackground(true);
        resize(FormKit::scaled(754), FormKit::scaled(536));
        Create(folderControl());
    }

    QGroupBox *grpHorasLaboradas =
        FormKit::groupBox(this, QStringLiteral("grpHorasLaboradas"), QString(), 52, 4, 650, 526);

    QGroupBox *grupoHorarioCC =
        FormKit::groupBox(grpHorasLaboradas, QStringLiteral("grupoHorarioCC"),
                          QStringLiteral("Reporte por"), 168, 120, 306, 118);
    m_optPorHorario = FormKit::radio(grupoHorarioCC, QStringLiteral("optPorHorario"),
                                     QStringLiteral("Horario"), 44, 16, 90, 18);
    m_optPorHorario->setChecked(true);
    m_optHorarioyCC =
        FormKit::radio(grupoHorarioCC, QStringLiteral("optHorarioyCC"),
                       QStringLiteral("Por Horario y Centro de Costos"), 44, 36, 174, 18);
    m_optPorCC = FormKit::radio(grupoHorarioCC, QStringLiteral("optPorCC"),
                                QStringLiteral("Por Centro de Costos"), 44, 56, 162, 18);
    m_optPorPuesto = FormKit::radio(grupoHorarioCC, QStringLiteral("optPorPuesto"),
                                    QStringLiteral("Por Puesto"), 44, 96, 162, 18);
    m_chkDesglozado =
        FormKit::checkBox(grupoHorarioCC, QStringLiteral("chkDesglozado"),
                          QStringLiteral("Desglozado Directos e Indirectos"), 80, 76, 194, 18);
    // The box starts disabled to match the initial Horario radio, for which desglozadoHabilitado
    // also returns false.
    m_chkDesglozado->setEnabled(false);

    QGroupBox *oGroupBox13 = FormKit::groupBox(grpHorasLaboradas, QStringLiteral("oGroupBox13"),
                                               QStringLiteral("Imprimir"), 168, 48, 306, 70);
    m_optDetalle = FormKit::radio(oGroupBox13, QStringLiteral("optDetalle"),
                                  QStringLiteral("Detalle"), 44, 20, 90, 18);
    m_optDetalle->setChecked(true);
    m_optTotalGeneral = FormKit::radio(oGroupBox13, QStringLiteral("optTotalGeneral"),
                                       QStringLiteral("Total General"), 44, 40, 90, 18);
    m_optDepartamento = FormKit::radio(oGroupBox13, QStringLiteral("optDepartamento"),
                                       QStringLiteral("Total Por Departamento"), 260, 20, 46, 18);
    // The radio is hidden but still created, because RegresaOrden1 reads its checked state.
    m_optDepartamento->setVisible(false);

    QGroupBox *oGroupBox12 = FormKit::groupBox(grpHorasLaboradas, QStringLiteral("oGroupBox12"),
                                               QStringLiteral("Parametros"), 168, 240, 306, 112);
    FormKit::label(oGroupBox12, QStringLiteral("oLabel32"), QStringLiteral("Al periodo"), 44, 88,
                   48, 14);
    m_cmbYear = FormKit::comboBox(oGroupBox12, QStringLiteral("cmbYear"), 136, 12, 100, 21);
    m_cmbTipoNomina =
        FormKit::comboBox(oGroupBox12, QStringLiteral("cmbTipoNomina"), 136, 36, 146, 21);
    // Sorted lists: the periods are listed in text order ("1", "10", "2"),
    // HorasLaboradas::periodos() gives them so.
    m_cmbPeriodo1 = FormKit::comboBox(oGroupBox12, QStringLiteral("cmbPeriodo1"), 136, 60, 100, 21);
    m_cmbPeriodo2 = FormKit::comboBox(oGroupBox12, QStringLiteral("cmbPeriodo2"), 136, 84, 100, 21);
    FormKit::label(oGroupBox12, QStringLiteral("oLabel31"), QStringLiteral("Periodo"), 44, 64, 37,
                   14);
    FormKit::label(oGroupBox12, QStringLiteral("oLabel33"), QStringLiteral("Tipo de Nomina"), 44,
                   40, 76, 14);
    FormKit::label(oGroupBox12, QStringLiteral("oLabel46"), QStringLiteral("Año"), 44, 16, 20, 14);

    m_grupoOrden = FormKit::groupBox(grpHorasLaboradas, QStringLiteral("grupoOrden"),
                                     QStringLiteral("Ordenado por"), 168, 356, 306, 82);
    struct Opcion
    {
        const char *name;
        const char *caption;
        int top, width;
        bool visible;
    };
    // Only the first three orders are visible; the other three exist so that RegresaOrden2 can map
    // all six positions to Orden values.
    static const Opcion opciones[6] = {
        {"opt1", "Código", 20, 90, true},
        {"opt2", "Nombre", 40, 90, true},
        {"opt3", "Puesto", 60, 242, true},
        {"opt4", "Departamento y  Código", 80, 186, false},
        {"opt5", "Depto. Supervisor y nombre", 100, 230, false},
        {"opt6", "Depto. Supervisor y código", 120, 218, false},
    };
    for (int i = 0; i < 6; ++i) {
        m_opt[i] = FormKit::radio(m_grupoOrden, QLatin1String(opciones[i].name),
                                  QString::fromUtf8(opciones[i].caption), 44, opciones[i].top,
                                  opciones[i].width, 18);
        m_opt[i]->setVisible(opciones[i].visible);
    }
    // Checking opt1 makes Codigo (1) the order when the page opens, the same as the default in
    // ParametrosHorasLaboradas.
    m_opt[0]->setChecked(true);

    m_btnHorasLaboradas = FormKit::bitmapButton(
        grpHorasLaboradas, QStringLiteral("btnHorasLaboradas"), QStringLiteral("Imprimir Reporte"),
        QStringLiteral("printer1"), 208, 464, 214, 38);

    // User actions only: choosing from code runs no handler.
    FormKit::bind(m_optPorHorario, this, &TFldHorasLaboradas::ptPorHorarioChange);
    FormKit::bind(m_optHorarioyCC, this, &TFldHorasLaboradas::ptHorarioyCCChange);
    FormKit::bind(m_optPorCC, this, &TFldHorasLaboradas::ptPorCCChange);
    // Por Puesto shares the Centro handler. Every "Reporte por" handler only calls validaCheck,
    // which reads the radios itself, so they are interchangeable.
    FormKit::bind(m_optPorPuesto, this, &TFldHorasLaboradas::ptPorCCChange);
    FormKit::bind(m_optDetalle, this, &TFldHorasLaboradas::ptDetalleChange);
    FormKit::bind(m_optTotalGeneral, this, &TFldHorasLaboradas::ptTotalGeneralChange);
    FormKit::bind(m_optDepartamento, this, &TFldHorasLaboradas::ptDepartamentoChange);
    FormKit::bind(m_cmbYear, this, &TFldHorasLaboradas::cmYearChange);
    FormKit::bind(m_cmbTipoNomina, this, &TFldHorasLaboradas::cmbTipoNominaChange);
    FormKit::bind(m_btnHorasLaboradas, this, &TFldHorasLaboradas::btnHorasLaboradasClick);
}

void TFldHorasLaboradas::FormInitialize()
{
    cargarAyos();
    // The cascade is started by hand: payroll types for the first year, then periods for the first
    // type.
    cmYearChange();
}

void TFldHorasLaboradas::cargarAyos()
{
    llena(m_cmbYear, HorasLaboradas::ayos());
}

void TFldHorasLaboradas::llenaTiposnom()
{
    // Reads the year box as it stands after cargarAyos or a choice by the user.
    llena(m_cmbTipoNomina, HorasLaboradas::tiposNomina(m_cmbYear->currentText()));
}

void TFldHorasLaboradas::llenaPeriodos()
{
    const QStringList periodos =
        HorasLaboradas::periodos(m_cmbYear->currentText(), m_cmbTipoNomina->currentText());
    // Both period boxes get the same sorted list, and each selects its first item.
    llena(m_cmbPeriodo1, periodos);
    llena(m_cmbPeriodo2, periodos);
}

void TFldHorasLaboradas::cmYearChange()
{
    llenaTiposnom();
    // Called directly because refilling the type box from code fires no handler. The order
    // matters, since the periods depend on the newly selected type.
    cmbTipoNominaChange();
}

void TFldHorasLaboradas::cmbTipoNominaChange()
{
    llenaPeriodos();
}

void TFldHorasLaboradas::ptPorHorarioChange()
{
    validaCheck();
}

void TFldHorasLaboradas::ptHorarioyCCChange()
{
    validaCheck();
}

void TFldHorasLaboradas::ptPorCCChange()
{
    validaCheck();
}

void TFldHorasLaboradas::validaCheck()
{
    // The current enabled state is passed in so that Por Puesto can leave it as it was.
    m_chkDesglozado->setEnabled(HorasLaboradas::desglozadoHabilitado(parametros().reportePor,
                                                                     m_chkDesglozado->isEnabled()));
}

void TFldHorasLaboradas::ptDetalleChange()
{
    ValidaDetalle();
}

void TFldHorasLaboradas::ptTotalGeneralChange()
{
    ValidaDetalle();
}

void TFldHorasLaboradas::ptDepartamentoChange()
{
    ValidaDetalle();
}

void TFldHorasLaboradas::ValidaDetalle()
{
    // Enabling follows the Imprimir radio read back through parametros(), not the radio that fired
    // the handler.
    m_grupoOrden->setEnabled(HorasLaboradas::ordenHabilitado(parametros().imprimir));
}

int TFldHorasLaboradas::RegresaOrden1() const
{
    // Returns the Imprimir enum values: TotalGeneral gives 2, TotalDepartamento 3, and anything
    // else Detalle 1. parametros() can therefore cast the result directly.
    if (m_optTotalGeneral->isChecked())
        return 2;
    if (m_optDepartamento->isChecked())
        return 3;
    return 1;
}

int TFldHorasLaboradas::RegresaOrden2() const
{
    // The checked radio's position plus one is the Orden value, so opt3 gives 3, Puesto; with none
    // checked it falls back to 1.
    for (int i = 0; i < 6; ++i) {
        if (m_opt[i]->isChecked())
            return i + 1;
    }
    return 1;
}

ParametrosHorasLaboradas TFldHorasLaboradas::parametros() const
{
    P p;
    // The radios are tried in this order, with Horario as the fallback when none of the others is
    // checked.
    p.reportePor = m_optHorarioyCC->isChecked()  ? P::ReportePor::HorarioYCentro
                   : m_optPorCC->isChecked()     ? P::ReportePor::Centro
                   : m_optPorPuesto->isChecked() ? P::ReportePor::Puesto
                                                 : P::ReportePor::Horario;
    p.imprimir = static_cast<P::Imprimir>(RegresaOrden1());
    p.orden = static_cast<P::Orden>(RegresaOrden2());
    p.desglozado = m_chkDesglozado->isChecked();
    // The combo texts go out as shown, the payroll type with its name after the code; argumentos
    // keeps only the code.
    p.ayo = m_cmbYear->currentText();
    p.tipoNomina = m_cmbTipoNomina->currentText();
    p.periodoDe = m_cmbPeriodo1->currentText();
    p.periodoA = m_cmbPeriodo2->currentText();
    return p;
}

void TFldHorasLaboradas::btnHorasLaboradasClick()
{
    // The returned flag is not used; imprimeReporte has already shown a message in each case where
    // it returns false.
    HorasLaboradas::imprimeReporte(parametros());
}

void registraCarpetaHorasLaboradas()
{
    // Each call of the factory builds a new page with no parent widget.
    FolderRegistry::registra(QStringLiteral("HorasLaboradas"),
                             [] { return new TFldHorasLaboradas; });
}
