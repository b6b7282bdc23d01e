#pragma once

#include "app/TFormFolder.h"
#include "folders/reportes/ParametrosReportes.h"

#include <array>

class DatePicker;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

// The payroll reports page ("Reportes Varios"): the list of twelve reports
// drives which filters show, which are enabled and how they fill
// (Reportes::controles); one button produces the chosen report through the
// actions of Reportes.h.
class TFldReportes : public TFormFolder
{
    Q_OBJECT

public:
    explicit TFldReportes(QWidget *parent = nullptr);

    void CreateForm(bool lCreate) override;

    // The controls as they stand now.
    ParametrosReportes parametros() const;
    // The report set up (1 to 12), 0 before a choice is set up.
    int reporte() const { return m_nReport; }

    // Sets up report n: empties and refills the lists it uses, shows and
    // enables its controls. Any other n leaves the report at 0.
    void ParamsReports(int n);

public slots:
    void Listbox1Change();
    void cmbYearChange();
    void cmbTipoNominaChange();
    void ptMesChange();
    void ptMesTChange();
    void ptTodosMesesChange();
    void cmbMesRepClick() {}
    void btnReportesGeneralesClick();

protected:
    void FormInitialize() override;

private:
    void comboAyos();
    void comboTiposnom();
    void comboPeriodos();
    void comboMeses();

    int m_nReport = 0;
    QListWidget *m_oListbox1 = nullptr;
    QGroupBox *m_grpTipoNomina = nullptr;
    QComboBox *m_cmbTipoNomina1 = nullptr;
    QGroupBox *m_grpYears = nullptr;
    QComboBox *m_cmbYear = nullptr;
    QGroupBox *m_grpMes = nullptr;
    QRadioButton *m_optTodosMeses = nullptr;
    QRadioButton *m_optPorMesOp = nullptr;
    QComboBox *m_cmbMesRep = nullptr;
    QGroupBox *m_grpPeriodo = nullptr;
    QRadioButton *m_optMesT = nullptr;
    QRadioButton *m_optPeriodo = nullptr;
    QComboBox *m_cmbPeriodo = nullptr;
    QComboBox *m_oCombobox1 = nullptr;
    QLabel *m_oLabel4 = nullptr;
    QComboBox *m_oCombobox3 = nullptr;
    QGroupBox *m_grpFechas = nullptr;
    DatePicker *m_oDatePicker1 = nullptr;
    DatePicker *m_oDatePicker2 = nullptr;
    QGroupBox *m_oGroupBox3 = nullptr;
    std::array<QCheckBox *, 8> m_checks{};
    QGroupBox *m_oGroupBox4 = nullptr;
    QComboBox *m_oCombobox2 = nullptr;
    QCheckBox *m_oCheckbox9 = nullptr;
    QPushButton *m_btnReportesGenerales = nullptr;
    QLabel *m_oLabel3 = nullptr;
};
