#pragma once

#include "app/Sesion.h"
#include "app/mdlEmpresa.h"

#include <QDialog>

class ArrayBrowse;
class QCheckBox;
class QLabel;
class QPushButton;

// Company selection: the companies the user may see, marked by a double click
// on the first column or all at once; "Aceptar" records them under a new
// temporary key and opens the main window. Brings the database up to date
// each time it opens.
class TEmpresa : public QDialog
{
    Q_OBJECT

public:
    explicit TEmpresa(QWidget *parent = nullptr);

    QCheckBox *chkTodo() const { return m_chkTodo; }
    ArrayBrowse *arrayEmpresa() const { return m_arrayEmpresa; }
    QPushButton *btnAceptar() const { return m_btnAceptar; }
    QPushButton *btnSalir() const { return m_btnSalir; }
    const Sesion::SeleccionEmpresas &seleccion() const { return m_seleccion; }

    // Toggles the mark of a row (row number in the company list).
    void alternaMarca(int row);

public slots:
    void FormInitialize();
    void CargaEmpresas();
    void chkTodoChange();
    void btnAceptarClick();
    void btnSalirClick();

private:
    void CreateForm();
    void refreshGrid();

    QCheckBox *m_chkTodo = nullptr;
    ArrayBrowse *m_arrayEmpresa = nullptr;
    QPushButton *m_btnAceptar = nullptr;
    QPushButton *m_btnSalir = nullptr;
    QLabel *m_oLabel1 = nullptr;
    mdlEmpresa m_objEmpresa;
    Sesion::SeleccionEmpresas m_seleccion;
};
