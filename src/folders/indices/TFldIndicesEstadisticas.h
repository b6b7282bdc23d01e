#pragma once

#include "app/TFormFolder.h"
#include "folders/indices/ParametrosIndices.h"

class ArrayBrowse;
class QComboBox;
class QProgressBar;
class QPushButton;

// The statistical-indices page ("Índices y Estadísticas"): the year's 23 HR
// indicators by month in a browse, the year's table printed, the chart of the
// column the user is on, and the six indicator dialogs for the current row's
// month. Its handlers read the controls afresh into ParametrosIndices and call
// the actions of Indices.h; the page keeps nothing between presses.
class TFldIndicesEstadisticas : public TFormFolder
{
    Q_OBJECT

public:
    explicit TFldIndicesEstadisticas(QWidget *parent = nullptr);

    void CreateForm(bool lCreate) override;

    // The controls as they stand now.
    ParametrosIndices parametros() const;

public slots:
    void cmbYearIndicadoresChange();
    void btnImprimirIEaClick();
    void btnIGraficarColumnaClick();
    void btnOcupacionClick();
    void btnIPorEdadesClick();
    void btnICentrodeCostosClick();
    void btnINivelSalarialClick();
    void btnITipoGraficaClick();
    void btnIMotivosBajaClick();

protected:
    // Lists the years and loads the newest.
    void FormInitialize() override;

private:
    // Without a year nothing can be asked; without a month only the ages and
    // the chart kind can.
    void habilita();
    void abreDialogo(int dialogo);

    QComboBox *m_cmbYear = nullptr;
    QProgressBar *m_progress = nullptr;
    ArrayBrowse *m_array = nullptr;
    QList<QPushButton *> m_porAyo; // need a year: print, chart
    QList<QPushButton *> m_porMes; // need a month: occupation, cost centres, level, reasons
};

// Registers the page "IndicesEstadisticas" with the main window's folders (once, at start-up).
void registraCarpetaIndicesEstadisticas();
