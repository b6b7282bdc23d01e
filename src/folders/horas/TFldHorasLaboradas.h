#pragma once

#include "app/TFormFolder.h"
#include "folders/horas/ParametrosHorasLaboradas.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

// The worked-hours page ("Horas Laboradas"): the grouping, the print kind,
// the year, payroll type and period range, the order of the detail, and one
// print button. Its handlers read the controls afresh into
// ParametrosHorasLaboradas and call the actions of HorasLaboradas.h; the page
// keeps nothing between presses.
class TFldHorasLaboradas : public TFormFolder
{
    Q_OBJECT

public:
    explicit TFldHorasLaboradas(QWidget *parent = nullptr);

    void CreateForm(bool lCreate) override;

    // The controls as they stand now.
    ParametrosHorasLaboradas parametros() const;

public slots:
    void cmYearChange();
    void cmbTipoNominaChange();
    void ptPorHorarioChange();
    void ptHorarioyCCChange();
    void ptPorCCChange();
    void ptDetalleChange();
    void ptTotalGeneralChange();
    void ptDepartamentoChange();
    void btnHorasLaboradasClick();

protected:
    void FormInitialize() override;

private:
    void cargarAyos();
    void llenaTiposnom();
    void llenaPeriodos();
    void validaCheck();
    void ValidaDetalle();
    int RegresaOrden1() const;
    int RegresaOrden2() const;

    QRadioButton *m_optPorHorario = nullptr;
    QRadioButton *m_optHorarioyCC = nullptr;
    QRadioButton *m_optPorCC = nullptr;
    QRadioButton *m_optPorPuesto = nullptr;
    QCheckBox *m_chkDesglozado = nullptr;
    QRadioButton *m_optDetalle = nullptr;
    QRadioButton *m_optTotalGeneral = nullptr;
    QRadioButton *m_optDepartamento = nullptr;
    QComboBox *m_cmbYear = nullptr;
    QComboBox *m_cmbTipoNomina = nullptr;
    QComboBox *m_cmbPeriodo1 = nullptr;
    QComboBox *m_cmbPeriodo2 = nullptr;
    QGroupBox *m_grupoOrden = nullptr;
    QRadioButton *m_opt[6] = {};
    QPushButton *m_btnHorasLaboradas = nullptr;
};

// Registers the page "HorasLaboradas" with the main window's folders (once, at start-up).
void registraCarpetaHorasLaboradas();
