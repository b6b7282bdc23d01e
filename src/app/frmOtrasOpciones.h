/*
 * Declares the options dialog. CreateForm, called from the constructor, fills the six widget
 * pointers, and the accessors expose them so callers can read or drive the form.
 */
#pragma once

#include <QDialog>

class QPushButton;
class QRadioButton;

// The two settings of the employees' self-service site: whose information an
// employee sees, and who handles vacation requests.
class frmOtrasOpciones : public QDialog
{
    Q_OBJECT

public:
    explicit frmOtrasOpciones(QWidget *parent = nullptr);

    QRadioButton *oRadio1() const { return m_oRadio1; }
    QRadioButton *oRadio2() const { return m_oRadio2; }
    QRadioButton *oRadio3() const { return m_oRadio3; }
    QRadioButton *oRadio4() const { return m_oRadio4; }
    QPushButton *oButton1() const { return m_oButton1; }
    QPushButton *oButton2() const { return m_oButton2; }

public slots:
    void FormInitialize();
    void Button1Click();
    void Button2Click();

private:
    void CreateForm();

    // These stay null until CreateForm runs; the slots dereference them without checking.
    QRadioButton *m_oRadio1 = nullptr;
    QRadioButton *m_oRadio2 = nullptr;
    QRadioButton *m_oRadio3 = nullptr;
    QRadioButton *m_oRadio4 = nullptr;
    QPushButton *m_oButton1 = nullptr;
    QPushButton *m_oButton2 = nullptr;
};
