#pragma once

#include "app/TFormFolder.h"
#include "folders/empleados/ParametrosEmpleados.h"

#include <functional>

class ArrayBrowse;
class QComboBox;
class QGroupBox;
class QListWidget;

// The employees page ("Utilerías Quelvaro", page "Empleados"): the chosen
// companies' employees for the self-service site, marked by double click, and
// an options list that opens the password window for the marked employees, the
// access log, the CFDI movements window and the site's other options. The marks
// live in the grid's copy of the rows until the list is reloaded.
class TFldEmpleados : public TFormFolder
{
    Q_OBJECT

public:
    explicit TFldEmpleados(QWidget *parent = nullptr);

    void CreateForm(bool lCreate) override;

    // The controls as they stand now.
    ParametrosEmpleados parametros() const;
    // The marked employees as the last "Asignar Password" built them.
    QString cCodigos() const { return m_cCodigos; }

    ArrayBrowse *oArrayBrowse1() const { return m_oArrayBrowse1; }
    QListWidget *oOptionList1() const { return m_oOptionList1; }
    QComboBox *oCombobox1() const { return m_oCombobox1; }

    // What "Reporte Movimientos CFDI" opens: the window lives in another
    // folder, which installs it at start-up. Unset, the item does nothing.
    using Ventana = std::function<void()>;
    static void setAbreMovimientosCfdi(Ventana abre);

public slots:
    void Combobox1Change();
    void Carga();
    void ArrayBrowse1Change() {}
    void ArrayBrowse1DblClick();
    void EmpleadosSeleccionados();
    void OptionList1Item1Click();  // "Asignar Password"
    void OptionList1Item2Click();  // "Reporte de Accesos"
    void OptionList1Item3aClick(); // "Reporte Movimientos CFDI"
    void OptionList1Item3Click();  // "Mas opciones"

protected:
    void FormInitialize() override;

private:
    QGroupBox *m_oExplorerBar1 = nullptr;
    QListWidget *m_oOptionList1 = nullptr;
    ArrayBrowse *m_oArrayBrowse1 = nullptr;
    QComboBox *m_oCombobox1 = nullptr;
    QString m_cCodigos;
};

// Registers the page "Empleados" with the main window's folders (once, at start-up).
void registraCarpetaEmpleados();
