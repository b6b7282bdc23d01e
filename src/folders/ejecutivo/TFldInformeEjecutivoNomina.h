#pragma once

#include "app/TFormFolder.h"
#include "folders/ejecutivo/InformeEjecutivoNomina.h"

#include <QList>

#include <optional>

class ArrayBrowse;
class QLabel;
class QLineEdit;
class QPushButton;

// The executive payroll summary ("Informe Ejecutivo Nómina"): the figures of
// the chosen companies for their operating month, read once as the page
// opens; each "Ver año" link prints its section's year, the print button the
// whole summary.
class TFldInformeEjecutivoNomina : public TFormFolder
{
    Q_OBJECT

public:
    explicit TFldInformeEjecutivoNomina(QWidget *parent = nullptr);

    void CreateForm(bool lCreate) override;

    // The period the page opened on; nullopt when the database gave none.
    std::optional<InformeEjecutivoNomina::Periodo> periodo() const { return m_periodo; }
    // What a link (or the button, Seccion::Todo) prints.
    ParametrosInformeEjecutivoNomina parametros(InformeEjecutivoNomina::Seccion seccion) const;

    // Reads the operating month and the figures; the links stay disabled without a month.
    void CargaInformacion();

public slots:
    void hlMopersClick();
    void hlIESalariosClick();
    void hlPagosClick();
    void hlIEvariablesClick();
    void hlIETrabajadoresClick();
    void btnImprimirIEreporteClick();

protected:
    void FormInitialize() override;

private:
    void muestra(const InformeEjecutivoNomina::Cifras &cifras);
    void reporte(InformeEjecutivoNomina::Seccion seccion);

    std::optional<InformeEjecutivoNomina::Periodo> m_periodo;
    QLabel *m_lblMes = nullptr;
    QLabel *m_lblYear = nullptr;
    QList<QLineEdit *> m_mopers; // Asegurados … AvisosVar
    ArrayBrowse *m_arrayIEClases = nullptr;
    QList<QLineEdit *> m_pagos;        // the month, −1, −2; three each
    QList<QLineEdit *> m_trabajadores; // NoNomina, NoImss, CreditoInfo
    QList<QLineEdit *> m_variables;    // RT … TET
    QList<QLabel *> m_links;
    QPushButton *m_btnImprimirIEreporte = nullptr;
};

// Registers the page "InformeEjecutivoNomina" with the main window's folders.
void registraCarpetaInformeEjecutivoNomina();
