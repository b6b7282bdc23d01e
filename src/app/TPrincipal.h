#pragma once

#include "app/TFrmMainMaster.h"

#include <QList>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QToolButton;

// The working screen of a session: the chosen company or companies, one button
// per report family the user may open (a stop marker for the others), and the
// report folders as tabs.
class TPrincipal : public TFrmMainMaster
{
    Q_OBJECT

public:
    TPrincipal(const QString &numeroEmpresa, const QString &nombreEmpresa, const QString &RFC,
               const QString &RegistroPatronal, QWidget *parent = nullptr);

    QString numeroEmpresa() const { return m_numeroEmpresa; }
    QString nombreEmpresa() const { return m_nombreEmpresa; }
    QString RFC() const { return m_RFC; }
    QString RegistroPatronal() const { return m_RegistroPatronal; }

    // In the order A to M: whether the user may open each report family.
    const QList<bool> &permisos() const { return m_permisos; }
    QPushButton *botonReporte(const QString &bloque) const;
    QPushButton *marcaBloqueo(const QString &bloque) const;
    QAction *accionMenu(const QString &bloque) const;

public slots:
    void FormInitialize();
    void FormActivate();
    void btnCambiarEmpresaClick();
    void btnVerEmpresasClick();
    void btnVerRPClick();
    void btnVerRFCClick();
    void btnConfiguracionReportesClick();
    void btnSalirClick();
    void AcercaDe();
    void Ayuda();
    void Organigrama();
    void Impresora();

    void btnInformeEjecutivoClick() { abreFuncion(QStringLiteral("A")); }
    void btnInformeEjecutivoOtrosClick() { abreFuncion(QStringLiteral("B")); }
    void btnPasivoLAboralClick() { abreFuncion(QStringLiteral("C")); }
    void btnReportesVariosClick() { abreFuncion(QStringLiteral("D")); }
    void btnIndicesClick() { abreFuncion(QStringLiteral("E")); }
    void btnHorasLaboradasClick() { abreFuncion(QStringLiteral("F")); }
    void BtnBmp1Click() { abreFuncion(QStringLiteral("G")); }
    void btnHistoricoMovimientosIMSSClick() { abreFuncion(QStringLiteral("H")); }
    void btnIncidenciasClick() { abreFuncion(QStringLiteral("I")); }
    void btnAuditoriaClick() { abreFuncion(QStringLiteral("J")); }
    void btnRecibosClick() { abreFuncion(QStringLiteral("K")); }
    void btnKardexClick() { abreFuncion(QStringLiteral("L")); }
    void btnExcedentesClick() { abreFuncion(QStringLiteral("M")); }

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void CreateForm();
    void CreateMenu();
    void ValidaPermisos();
    // Lays the controls out for the client area's size.
    void acomoda();
    // Opens the folder of a report family, when the user holds its permission.
    void abreFuncion(const QString &bloque);

    QString m_numeroEmpresa;
    QString m_nombreEmpresa;
    QString m_RFC;
    QString m_RegistroPatronal;
    QList<bool> m_permisos;

    QWidget *m_oImage1 = nullptr;
    QPushButton *m_btnCambiarEmpresa = nullptr;
    QPushButton *m_btnVerEmpresas = nullptr;
    QPushButton *m_btnVerRP = nullptr;
    QPushButton *m_btnVerRFC = nullptr;
    QLabel *m_lblEmpresa = nullptr;
    QLabel *m_lblNombreEmpresa = nullptr;
    QLabel *m_lblRegistroPatronal = nullptr;
    QLabel *m_lblRFC = nullptr;
    QPushButton *m_btnConfiguracionReportes = nullptr;
    QLabel *m_oLabel1 = nullptr;
    QToolButton *m_btnSalir = nullptr;
    QList<QPushButton *> m_botones;     // A to M
    QList<QPushButton *> m_bloqueos;    // A to M
    QList<QLabel *> m_textosBloqueados; // A to M
    QList<QAction *> m_acciones;        // A to M; null for the page without an item
    QMenu *m_oMenu1 = nullptr;
};
