#pragma once

#include "app/TFormFolder.h"
#include "folders/ejecutivootros/InformeEjecutivoOtros.h"

#include <QList>

#include <optional>

class ArrayBrowse;
class QLabel;
class QLineEdit;
class QPushButton;

// The executive summary of users, HR and training ("Informe Ejecutivo Otros"):
// read once as the page opens for the operating month; each "Ver año" link
// prints its section's year, the print button the whole summary.
class TFldInformeEjecutivoOtros : public TFormFolder
{
    Q_OBJECT

public:
    explicit TFldInformeEjecutivoOtros(QWidget *parent = nullptr);

    void CreateForm(bool lCreate) override;

    std::optional<InformeEjecutivoOtros::Periodo> periodo() const { return m_periodo; }
    ParametrosInformeEjecutivoOtros parametros(InformeEjecutivoOtros::Seccion seccion) const;

    // Reads the operating month and the figures; the links stay disabled without a month.
    void CargaInformacion();

public slots:
    void hlUsuariosClick();
    void hiAcumRHClick();
    void hlCapaClick();
    void hlTopNominaClick();
    void hlTopUsuariosClick();
    void hlTopRhClick();
    void hlTopCapaClick();
    void btnImprimirIEreporteClick();

protected:
    void FormInitialize() override;

private:
    void reporte(InformeEjecutivoOtros::Seccion seccion);

    std::optional<InformeEjecutivoOtros::Periodo> m_periodo;
    QLabel *m_lblMes = nullptr;
    QLabel *m_lblYear = nullptr;
    ArrayBrowse *m_arregloIEUsuarios = nullptr;
    QList<QLineEdit *> m_rh;   // in the order of the HR row's columns 2 to 10
    QList<QLineEdit *> m_capa; // columns 3 to 10 of the training row
    ArrayBrowse *m_arrayIETopNomina = nullptr;
    ArrayBrowse *m_arrayIETopUsuarios = nullptr;
    ArrayBrowse *m_arrayIETopRH = nullptr;
    ArrayBrowse *m_arrayIETopCapa = nullptr;
    QList<QWidget *> m_acciones; // the links and the button
};

// Registers the page "InformeEjecutivoOtros" with the main window's folders.
void registraCarpetaInformeEjecutivoOtros();
