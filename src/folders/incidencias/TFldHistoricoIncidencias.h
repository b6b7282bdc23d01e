#pragma once

#include "app/TFormFolder.h"
#include "folders/incidencias/ParametrosIncidencias.h"

class ArrayBrowse;
class QCheckBox;
class QComboBox;
class QPushButton;

// The incident history page ("Historico de Incidencias"): one operating year
// or all, one incident concept or all; the incidents on screen and printed.
// Its handlers read the controls afresh into ParametrosIncidencias and call
// the actions of Incidencias.h; the screen list changes only with "Consultar
// Datos".
class TFldHistoricoIncidencias : public TFormFolder
{
    Q_OBJECT

public:
    explicit TFldHistoricoIncidencias(QWidget *parent = nullptr);

    void CreateForm(bool lCreate) override;

    // The controls as they stand now.
    ParametrosIncidencias parametros() const;

public slots:
    void btnFiltrarIncClick();
    void btnImprimirClick();

protected:
    // The concept list, then the year list, once.
    void FormInitialize() override;

private:
    void CargaConceptosIncidencias();
    void CargaOperationYears();

    QComboBox *m_cmbYearIncidencias = nullptr;
    QCheckBox *m_chkTodosYears = nullptr;
    QComboBox *m_cmbConcIncidencias = nullptr;
    QCheckBox *m_chkTodosConceptos = nullptr;
    QPushButton *m_btnFiltrarInc = nullptr;
    ArrayBrowse *m_arrayIncidencias = nullptr;
    QPushButton *m_btnImprimir = nullptr;
};

// Registers the page "HistoricoIncidencias" with the main window's folders (once, at start-up).
void registraCarpetaHistoricoIncidencias();
