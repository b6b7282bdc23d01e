#pragma once

#include "app/TFormFolder.h"
#include "folders/recibos/CorreoRecibos.h"
#include "folders/recibos/ParametrosRecibos.h"
#include "folders/recibos/Recibos.h"

#include <optional>

class ArrayBrowse;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTextEdit;

// The payroll receipts page ("Recibos de Nomina"): the kind of receipt, the
// year, payroll type and period range, the list of the chosen companies'
// receipts and the printed receipt and list. The list keeps the filter it was
// loaded with (Recibos::Listado), so printing and mailing never mix a receipt of one
// filter with the year or type the controls show later.
class TFldRecibosNomina : public TFormFolder
{
    Q_OBJECT

public:
    explicit TFldRecibosNomina(QWidget *parent = nullptr);

    void CreateForm(bool lCreate) override;

    // The filter controls as they stand now.
    ParametrosRecibos parametros() const;
    // The list as it was loaded, and its current row in it (-1: none).
    const Recibos::Listado &listado() const { return m_listado; }
    int filaActual() const;

    // The question "Enviar Mail a Todos" asks when some receipts of the list
    // are marked as sent: yes mails only the pending ones.
    static QString mensajePendientes(int enviados, int total);

public slots:
    void cmbYearReciboChange();
    void cmbTipoNominaReciboChange();
    void btnCargaRecibosClick();
    void arregloRecibosChange();
    void btnImprimirReciboClick();
    void btnListaRecibosClick();
    void btnenviarRecibosClick();
    void btnEnvia1Click();
    void btnEnviaCFDIClick();
    void btnEnviaTodosXMLClick();
    void btnDescargaXMLClick();
    void btnDescargaPDFClick();
    void btnConfiguraMailClick();

protected:
    void FormInitialize() override;

private:
    void cargarAyos();
    void llenaTiposnom();
    void llenaPeriodos();
    void cargarListado();
    // All the receipts, or only the pending ones when some are marked as sent
    // and the user says so; nothing when the marks could not be read.
    std::optional<Recibos::Seleccion> seleccionEnvio() const;

    QRadioButton *m_oNomina = nullptr;
    QRadioButton *m_oAguinaldo = nullptr;
    QRadioButton *m_oAhorro = nullptr;
    QRadioButton *m_oOtro = nullptr;
    QComboBox *m_cmbYearRecibo = nullptr;
    QComboBox *m_cmbPeriodoRecibo = nullptr;
    QComboBox *m_cmbPeriodoRecibo2 = nullptr;
    QComboBox *m_cmbTipoNominaRecibo = nullptr;
    QCheckBox *m_chkCompactado = nullptr;
    QPushButton *m_btnCargaRecibos = nullptr;
    ArrayBrowse *m_arregloRecibos = nullptr;
    QTextEdit *m_txtMensaje = nullptr;
    QProgressBar *m_oProgreso = nullptr;
    QPushButton *m_btnImprimirRecibo = nullptr;
    QPushButton *m_btnListaRecibos = nullptr;
    QGroupBox *m_grupoCFDI = nullptr;
    Recibos::Listado m_listado;
    // What this page has mailed and not, for the life of the page.
    Recibos::Entregas m_entregas;
    // The CFDI mails, apart: the results file lists receipts mailed, not invoices.
    Recibos::Entregas m_entregasCfdi;
    // A group mailing under way: pressing "Enviar Mail a Todos" again stops it
    // before the next message, and the other delivery buttons wait for it.
    bool m_enviando = false;
    bool m_cancelar = false;
};

// Registers the page "RecibosNomina" with the main window's folders (once, at start-up).
void registraCarpetaRecibosNomina();
