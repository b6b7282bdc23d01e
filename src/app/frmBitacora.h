#pragma once

#include <QDialog>

class DatePicker;
class QPushButton;

// Prints the log of the employees' accesses to the self-service site between two days.
class frmBitacora : public QDialog
{
    Q_OBJECT

public:
    explicit frmBitacora(QWidget *parent = nullptr);

    DatePicker *oDatePicker1() const { return m_oDatePicker1; }
    DatePicker *oDatePicker2() const { return m_oDatePicker2; }
    QPushButton *oBtnBmp1() const { return m_oBtnBmp1; }
    QPushButton *oBtnBmp2() const { return m_oBtnBmp2; }

public slots:
    void BtnBmp1Click();
    void BtnBmp2Click();

private:
    void CreateForm();

    DatePicker *m_oDatePicker1 = nullptr;
    DatePicker *m_oDatePicker2 = nullptr;
    QPushButton *m_oBtnBmp1 = nullptr;
    QPushButton *m_oBtnBmp2 = nullptr;
};
