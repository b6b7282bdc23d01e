#pragma once

#include "app/TFormFolder.h"
#include "folders/pasivo/ParametrosPasivo.h"

class DatePicker;
class QPushButton;
class QRadioButton;

// The labour liability page ("Pasivo Laboral"): the calculation date, the
// employees, the salary basis and the parts of the severance to count, and
// three outputs. Its handlers read the controls afresh into ParametrosPasivo
// and call the actions of Pasivo.h; the page keeps nothing between presses.
class TFldPasivo : public TFormFolder
{
    Q_OBJECT

public:
    explicit TFldPasivo(QWidget *parent = nullptr);

    void CreateForm(bool lCreate) override;

    // The controls as they stand now.
    ParametrosPasivo parametros() const;

public slots:
    // The picker is usable exactly while "Calcular con otra fecha" is chosen.
    void ptHoyChange();
    void ptOtraFechaChange();
    void btnImprimirPasivoClick();
    void btnPasivoCCClick();
    void btnExcelClick();

protected:
    // Nothing to fill: the page has no lists.
    void FormInitialize() override {}

private:
    QRadioButton *m_optHoy = nullptr;
    QRadioButton *m_optOtraFecha = nullptr;
    DatePicker *m_dtpFecha = nullptr;
    QRadioButton *m_optTodos = nullptr;
    QRadioButton *m_optSindicalizados = nullptr;
    QRadioButton *m_optConfianza = nullptr;
    QRadioButton *m_optSueldoPasivo = nullptr;
    QRadioButton *m_optIntegralPasivo = nullptr;
    QRadioButton *m_optLaboralPasivo = nullptr;
    QRadioButton *m_optConsiderarP = nullptr;
    QRadioButton *m_optNoConsiderarP = nullptr;
    QRadioButton *m_opt304 = nullptr;
    QRadioButton *m_opt30 = nullptr;
    QRadioButton *m_optIndemnizacionSi = nullptr;
    QRadioButton *m_optIndemnizacionNo = nullptr;
    QRadioButton *m_optConsiderar = nullptr;
    QRadioButton *m_optNoConsiderar = nullptr;
    QPushButton *m_btnImprimirPasivo = nullptr;
    QPushButton *m_btnPasivoCC = nullptr;
    QPushButton *m_btnExcel = nullptr;
};

// Registers the page "Pasivo" with the main window's folders (once, at start-up).
void registraCarpetaPasivo();
