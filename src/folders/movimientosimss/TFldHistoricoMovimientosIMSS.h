#pragma once

#include "app/TFormFolder.h"
#include "folders/movimientosimss/ParametrosHistoricoMovimientosIMSS.h"

#include <functional>

class ArrayBrowse;
class DatePicker;
class QCheckBox;
class QComboBox;
class QPushButton;

// The IMSS movement history page ("Historico de Movimientos del IMSS"): the
// date range and three filter lists over a grid of the movements, which
// reloads at every change of a list or of "Solo incluir cambios de sueldo",
// the report with or without the absences, and the SAT listing window. Its
// handlers read the controls afresh into ParametrosHistoricoMovimientosIMSS and
// call the actions of HistoricoMovimientosIMSS.h.
class TFldHistoricoMovimientosIMSS : public TFormFolder
{
    Q_OBJECT

public:
    explicit TFldHistoricoMovimientosIMSS(QWidget *parent = nullptr);

    void CreateForm(bool lCreate) override;

    // The controls as they stand now.
    ParametrosHistoricoMovimientosIMSS parametros() const;

    // Opens the SAT listing window, given this page as its owner; "Archivo SAT"
    // does nothing while it is unset. Set by whoever builds that window.
    std::function<void(QWidget *)> abreArchivoSat;

public slots:
    void Combobox1Change();
    void Combobox2Change();
    void cmbMovimientosChange();
    void Checkbox2Change();
    void btnFiltrarMovClick();
    void btnImprimirClick();
    void BtnBmp1Click();

    // Fills the payroll-type list and chooses its first item.
    void ComboTiposNom();
    // Shows "Solo incluir cambios de sueldo" for the salary modifications only
    // (hidden, it is unticked), then loads the movements the controls ask for.
    void CargaListado();
    // Prints the movements (the print button passes 1).
    void Reportes(int nReporte);

protected:
    void FormInitialize() override;

private:
    DatePicker *m_dtpMovDe = nullptr;
    DatePicker *m_dtpMovA = nullptr;
    QComboBox *m_oCombobox1 = nullptr;
    QComboBox *m_cmbMovimientos = nullptr;
    QCheckBox *m_oCheckbox1 = nullptr;
    QCheckBox *m_oCheckbox2 = nullptr;
    QComboBox *m_oCombobox2 = nullptr;
    ArrayBrowse *m_arrayHistoricoMov = nullptr;
    QPushButton *m_btnImprimir = nullptr;
    QPushButton *m_btnFiltrarMov = nullptr;
    QPushButton *m_oBtnBmp1 = nullptr;
};

// Registers the page "HistoricoMovimientosIMSS" with the main window's folders
// (once, at start-up).
void registraCarpetaHistoricoMovimientosIMSS();
