#pragma once

#include "app/TFormFolder.h"
#include "folders/auditoria/ParametrosAuditoria.h"

class ArrayBrowse;
class DatePicker;
class QComboBox;
class QPushButton;
class QRadioButton;

// The salary audit page ("Auditoría de Sueldos"): salary or SDI, the year and
// payroll type, the date range, the employees' status and type; the audit on
// screen, printed or in a spreadsheet. Its handlers read the controls afresh
// into ParametrosAuditoria and call the actions of Auditoria.h; the screen list
// changes only with "Consultar Datos".
class TFldAuditoria : public TFormFolder
{
    Q_OBJECT

public:
    explicit TFldAuditoria(QWidget *parent = nullptr);

    void CreateForm(bool lCreate) override;

    // The controls as they stand now.
    ParametrosAuditoria parametros() const;

public slots:
    void cmbYearChange();
    void btnCargaAuditoriaClick();
    void btnImprimirClick();
    void btnExcellClick();

protected:
    // The year list, then the payroll types of its first year.
    void FormInitialize() override;

private:
    void comboAyos();
    void LlenaTipoNomina();

    QRadioButton *m_optSueldo = nullptr;
    QRadioButton *m_optSDI = nullptr;
    QComboBox *m_cmbYear = nullptr;
    QComboBox *m_cmbTipoNomina1 = nullptr;
    DatePicker *m_dtpSueldosDe = nullptr;
    DatePicker *m_dtpSueldosA = nullptr;
    QRadioButton *m_optActivo = nullptr;
    QRadioButton *m_optBaja = nullptr;
    QRadioButton *m_optTodos = nullptr;
    QRadioButton *m_optSindicalizado = nullptr;
    QRadioButton *m_optConfianza = nullptr;
    QRadioButton *m_optTodosSind = nullptr;
    QPushButton *m_btnCargaAuditoria = nullptr;
    ArrayBrowse *m_arregloAuditoria = nullptr;
    QPushButton *m_btnImprimir = nullptr;
    QPushButton *m_btnExcell = nullptr;
};

// Registers the page "Auditoria" with the main window's folders (once, at start-up).
void registraCarpetaAuditoria();
