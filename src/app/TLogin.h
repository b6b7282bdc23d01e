#pragma once

#include <QStringList>
#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// The first window: the user name and password, checked against the database,
// then company selection. A user name given on the command line fills the
// name; the password is asked all the same.
class TLogin : public QWidget
{
    Q_OBJECT

public:
    explicit TLogin(QWidget *parent = nullptr);

    QLabel *lblEmpresa() const { return m_lblEmpresa; }
    QLineEdit *txtUsuario() const { return m_txtUsuario; }
    QLineEdit *txtPassword() const { return m_txtPassword; }
    QPushButton *btnEntrar() const { return m_btnEntrar; }
    QPushButton *btnConfigurar() const { return m_btnConfigurar; }
    QPushButton *btnSalir() const { return m_btnSalir; }
    QToolButton *btnAyuda() const { return m_btnAyuda; }

public slots:
    void FormInitialize();
    void FormActivate();
    void btnEntrarClick();
    void btnConfigurarClick();
    void btnSalirClick();
    void btnAyudaClick();

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void CreateForm();
    // Connects with the settings of config.ini, remembering which they were.
    void conecta();
    // The connection settings of config.ini as they are now.
    static QStringList ajustesConexion();

    QGroupBox *m_oGroupBox1 = nullptr;
    QLabel *m_lblEmpresa = nullptr;
    QGroupBox *m_grpUsuarios = nullptr;
    QLineEdit *m_txtUsuario = nullptr;
    QLineEdit *m_txtPassword = nullptr;
    QLabel *m_oLabel2 = nullptr;
    QLabel *m_oLabel1 = nullptr;
    QPushButton *m_btnEntrar = nullptr;
    QPushButton *m_btnConfigurar = nullptr;
    QPushButton *m_btnSalir = nullptr;
    QToolButton *m_btnAyuda = nullptr;
    // The settings of the last attempt to connect, and whether one is under way
    // (its error box can activate this form).
    QStringList m_ajustesIntento;
    bool m_conectando = false;
};
