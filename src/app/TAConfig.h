#pragma once

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The connection settings form: server, database, login and authentication mode,
// read from and written to config.ini. Shown modeless over the login form, which
// reconnects with the new settings when it becomes active again.
class TAConfig : public QDialog
{
    Q_OBJECT

public:
    explicit TAConfig(QWidget *parent = nullptr);

    QGroupBox *oGroupBox1() const { return m_oGroupBox1; }
    QLineEdit *txtServidor() const { return m_txtServidor; }
    QLineEdit *txtBaseDeDAtos() const { return m_txtBaseDeDAtos; }
    QLineEdit *txtUsuario() const { return m_txtUsuario; }
    QLineEdit *txtPassword() const { return m_txtPassword; }
    QCheckBox *chkAutentificacion() const { return m_chkAutentificacion; }
    QPushButton *btnEmpresa() const { return m_btnEmpresa; }
    QPushButton *btnSalir() const { return m_btnSalir; }

public slots:
    void FormInitialize();
    void chkAutentificacionClick();
    void btnEmpresaClick();
    void btnSalirClick();

private:
    void CreateForm();

    QGroupBox *m_oGroupBox1 = nullptr;
    QLabel *m_oLabel1 = nullptr;
    QLineEdit *m_txtServidor = nullptr;
    QLabel *m_oLabel4 = nullptr;
    QLineEdit *m_txtBaseDeDAtos = nullptr;
    QLabel *m_oLabel2 = nullptr;
    QLineEdit *m_txtUsuario = nullptr;
    QLabel *m_oLabel3 = nullptr;
    QLineEdit *m_txtPassword = nullptr;
    QCheckBox *m_chkAutentificacion = nullptr;
    QPushButton *m_btnEmpresa = nullptr;
    QPushButton *m_btnSalir = nullptr;
};
