#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// The report header printed when several companies are chosen: name, RFC and
// employer registration, in upper case.
class TEncabezadoReportes : public QDialog
{
    Q_OBJECT

public:
    explicit TEncabezadoReportes(QWidget *parent = nullptr);

    QLineEdit *txtNombreEmpresa() const { return m_txtNombreEmpresa; }
    QLineEdit *txtRFC() const { return m_txtRFC; }
    QLineEdit *txtRP() const { return m_txtRP; }
    QPushButton *btnGuardar() const { return m_btnGuardar; }
    QPushButton *btnSalir() const { return m_btnSalir; }

public slots:
    void FormInitialize();
    void btnGuardarClick();
    void btnSalirClick();

private:
    void CreateForm();

    QLineEdit *m_txtNombreEmpresa = nullptr;
    QLineEdit *m_txtRFC = nullptr;
    QLineEdit *m_txtRP = nullptr;
    QPushButton *m_btnGuardar = nullptr;
    QPushButton *m_btnSalir = nullptr;
};
