#pragma once

#include "folders/cfdi/ParametrosMovimientosCfdi.h"

#include <QDialog>

class QComboBox;
class QPushButton;

// "Reporte de movmientos de Recibos CFDI": the report kind, the cascading
// lists of payroll type, year, period and payroll, the grouping; "Imprimir"
// previews the report, "Cancelar" closes. Opened without waiting for it
// (abreMovimientosCFDI), destroyed when closed.
class frmMovimientosCFDI : public QDialog
{
    Q_OBJECT

public:
    // Builds the controls and fills the lists (FormInitialize).
    explicit frmMovimientosCFDI(QWidget *parent = nullptr);

    ParametrosMovimientosCfdi parametros() const;

    QComboBox *oCombobox1() const { return m_oCombobox1; }
    QComboBox *oCombobox2() const { return m_oCombobox2; }
    QComboBox *oCombobox3() const { return m_oCombobox3; }
    QComboBox *oCombobox4() const { return m_oCombobox4; }
    QComboBox *oCombobox5() const { return m_oCombobox5; }
    QComboBox *oCombobox6() const { return m_oCombobox6; }
    QPushButton *oButton1() const { return m_oButton1; }
    QPushButton *oButton2() const { return m_oButton2; }

public slots:
    void FormInitialize();
    void Combobox2Change(); // type: years, periods, payrolls
    void Combobox3Change(); // year: periods, payrolls
    void Combobox4Change(); // period: payrolls
    void Button1Click();    // "Imprimir"
    void Button2Click();    // "Cancelar"

private:
    void CreateForm();
    void tiposNom();
    void ejercicios();
    void periodos();
    void nominas();

    QComboBox *m_oCombobox1 = nullptr;
    QComboBox *m_oCombobox2 = nullptr;
    QComboBox *m_oCombobox3 = nullptr;
    QComboBox *m_oCombobox4 = nullptr;
    QComboBox *m_oCombobox5 = nullptr;
    QComboBox *m_oCombobox6 = nullptr;
    QPushButton *m_oButton1 = nullptr;
    QPushButton *m_oButton2 = nullptr;
};

// Opens the window over parent and returns at once; it deletes itself when closed.
frmMovimientosCFDI *abreMovimientosCFDI(QWidget *parent);
