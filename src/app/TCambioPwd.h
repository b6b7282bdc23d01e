/*
 * Declares the password change dialog. Its check and change logic is held in a CambioPassword
 * member, and the widgets are exposed through read-only accessors. The dialog filters focus-out
 * events on its three edits so each one runs its exit slot.
 */
#pragma once

#include "app/CambioPassword.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// The session user changes his own password, under the database's policy.
class TCambioPwd : public QDialog
{
    Q_OBJECT

public:
    explicit TCambioPwd(QWidget *parent = nullptr);

    QLabel *lblUsuario() const { return m_lblUsuario; }
    QLineEdit *txtAnterior() const { return m_txtAnterior; }
    QLineEdit *txtNuevo() const { return m_txtNuevo; }
    QLineEdit *txtConfirmar() const { return m_txtConfirmar; }
    QPushButton *btnCambiar() const { return m_btnCambiar; }
    QPushButton *btnSalir() const { return m_btnSalir; }

public slots:
    void FormInitialize();
    void btnCambiarClick();
    void btnSalirClick();
    // Called from eventFilter when focus leaves the matching edit for another control.
    void txtAnteriorExit();
    void txtNuevoExit();
    void txtConfirmarExit();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void CreateForm();

    // Holds the state of the change; inicia() must run on it before the user name is read.
    CambioPassword m_cambio;
    QLabel *m_lblUsuario = nullptr;
    QLineEdit *m_txtAnterior = nullptr;
    QLineEdit *m_txtNuevo = nullptr;
    QLineEdit *m_txtConfirmar = nullptr;
    QPushButton *m_btnCambiar = nullptr;
    QPushButton *m_btnSalir = nullptr;
};
