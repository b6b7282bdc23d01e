#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

// A new self-service password for the employees chosen in the employees folder:
// typed twice, each employee's RFC, or a random one of his own.
class frmNuevoPassword : public QDialog
{
    Q_OBJECT

public:
    explicit frmNuevoPassword(QWidget *parent = nullptr);

    // The chosen employees' codes, separated by commas; set before showing.
    QString codigos() const { return m_codigos; }
    void setCodigos(const QString &codigos) { m_codigos = codigos; }

    QLineEdit *oEdit1() const { return m_oEdit1; }
    QLineEdit *oEdit2() const { return m_oEdit2; }
    QCheckBox *oCheckbox1() const { return m_oCheckbox1; }
    // "Asignar password aleatorio": a password of its own for each employee,
    // shown once; ticking it unticks the RFC box and the other way round.
    QCheckBox *oCheckbox2() const { return m_oCheckbox2; }
    QPushButton *oButton1() const { return m_oButton1; }
    QPushButton *oButton2() const { return m_oButton2; }

public slots:
    void Button1Click();
    void Button2Click();

private:
    void CreateForm();

    QString m_codigos;
    QLineEdit *m_oEdit1 = nullptr;
    QLineEdit *m_oEdit2 = nullptr;
    QCheckBox *m_oCheckbox1 = nullptr;
    QCheckBox *m_oCheckbox2 = nullptr;
    QPushButton *m_oButton1 = nullptr;
    QPushButton *m_oButton2 = nullptr;
};
