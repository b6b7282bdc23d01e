#pragma once

#include <QDialog>

class ArrayBrowse;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The mail settings form: the SMTP settings stored in the database, and the
// message-body template "./FormatoMail.txt" with the placeholders it may use.
// Shown modally by the receipts folder.
class TConfiguraMail : public QDialog
{
    Q_OBJECT

public:
    explicit TConfiguraMail(QWidget *parent = nullptr);

    QLineEdit *txtServidor() const { return m_txtServidor; }
    QLineEdit *txtDireccion1() const { return m_txtDireccion1; }
    QLineEdit *txtFirma() const { return m_txtFirma; }
    QLineEdit *txtPuesto() const { return m_txtPuesto; }
    QLineEdit *txtPuerto() const { return m_txtPuerto; }
    QCheckBox *chkCC() const { return m_chkCC; }
    QCheckBox *chkAutenticacion() const { return m_chkAutenticacion; }
    QComboBox *cmbTipoAut() const { return m_cmbTipoAut; }
    QLineEdit *txtauser() const { return m_txtauser; }
    QLineEdit *txtPassword() const { return m_txtPassword; }
    QCheckBox *optSSLSi() const { return m_optSSLSi; }
    QCheckBox *optSSLNo() const { return m_optSSLNo; }
    QLineEdit *txtCorreoRH() const { return m_txtCorreoRH; }
    QPlainTextEdit *txtMensaje() const { return m_txtMensaje; }
    ArrayBrowse *arrayCampos() const { return m_arrayCampos; }
    QPushButton *btnAgregar() const { return m_btnAgregar; }
    QPushButton *Guardar() const { return m_Guardar; }
    QPushButton *btnSalir() const { return m_btnSalir; }

    // True when initialisation already closed the form (the old settings of
    // config.ini were carried into the database); it then closes as soon as shown.
    bool cerradoAlIniciar() const { return m_cerradoAlIniciar; }

public slots:
    void FormInitialize();
    void btnAgregarClick();
    void arrayCamposDblClick();
    void GuardarClick();
    void btnSalirClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void CreateForm();
    void CargaDatos();
    void CargaArreglo();
    // The settings of an earlier release, from [VARIABLES] of config.ini; false
    // when that file holds none of them.
    bool CargaDatosIni();
    bool guardaConfiguracion();
    void seleccionaTipo(const QString &name);
    void cierra();

    QGroupBox *m_Configur = nullptr;
    QLineEdit *m_txtServidor = nullptr;
    QLineEdit *m_txtDireccion1 = nullptr;
    QLineEdit *m_txtFirma = nullptr;
    QLineEdit *m_txtPuesto = nullptr;
    QLabel *m_oLabel1 = nullptr;
    QLabel *m_oLabel4 = nullptr;
    QLabel *m_oLabel5 = nullptr;
    QLabel *m_oLabel8 = nullptr;
    QLineEdit *m_txtPuerto = nullptr;
    QCheckBox *m_chkCC = nullptr;
    QLabel *m_oLabel11 = nullptr;
    QGroupBox *m_oGroupBox5 = nullptr;
    QCheckBox *m_chkAutenticacion = nullptr;
    QComboBox *m_cmbTipoAut = nullptr;
    QLabel *m_oLabel10 = nullptr;
    QLabel *m_oLabel12 = nullptr;
    QLabel *m_oLabel13 = nullptr;
    QLineEdit *m_txtauser = nullptr;
    QLineEdit *m_txtPassword = nullptr;
    QLabel *m_oLabel14 = nullptr;
    QGroupBox *m_oGroupBox6 = nullptr;
    QCheckBox *m_optSSLSi = nullptr;
    QCheckBox *m_optSSLNo = nullptr;
    QLineEdit *m_txtCorreoRH = nullptr;
    QLabel *m_oLabel15 = nullptr;
    QGroupBox *m_oGroupBox2 = nullptr;
    QPlainTextEdit *m_txtMensaje = nullptr;
    QLabel *m_oLabel7 = nullptr;
    QGroupBox *m_oGroupBox3 = nullptr;
    QPushButton *m_btnAgregar = nullptr;
    ArrayBrowse *m_arrayCampos = nullptr;
    QPushButton *m_Guardar = nullptr;
    QPushButton *m_btnSalir = nullptr;
    QGroupBox *m_oGroupBox4 = nullptr;
    QLabel *m_oLabel9 = nullptr;
    QLineEdit *m_txtInformeEjecutivo = nullptr;

    bool m_cerradoAlIniciar = false;
};
