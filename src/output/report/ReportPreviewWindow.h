#pragma once

#include "core/Result.h"
#include "output/report/PreparedReport.h"

#include <QDialog>
#include <QStringList>

class QComboBox;
class QLabel;
class QPrinter;
class QPushButton;
class QScrollArea;
class QSpinBox;

namespace Report {
class PageView;
}

// Prints the pages the printer's range asks for (all when none), each on its
// own paper size, drawn exactly as on the screen and in the PDF.
bool printReport(const Report::PreparedReport &report, QPrinter &printer);

// The printer every report starts on when printed from the preview: the one
// chosen for the session. Empty (the default): the system's default printer.
void setReportPrinterName(const QString &name);
QString reportPrinterName();

class frReportManager;

// The name a user reads for a report, for the preview's caption and the mail's
// subject: the template's title (its "Titulo" text, or the report variable that
// text shows, such as titulo), with the capitals of a printed heading made into
// words ("PASIVO LABORAL" → "Pasivo Laboral"); without one, the template's file
// name spelled out ("pasivoLaboral" → "Pasivo Laboral").
QString tituloDeReporte(const frReportManager &report);
// "PASIVO LABORAL POR CENTRO DE COSTOS" → "Pasivo Laboral por Centro de Costos";
// "pasivoLaboral" → "Pasivo Laboral"; other texts stay as they are.
QString tituloLegible(const QString &text);

// The preview of a prepared report: pages with zoom and navigation, print,
// save as PDF and mail the PDF. Modal, like every report window.
class ReportPreviewWindow : public QDialog
{
    Q_OBJECT
public:
    // notes: what the template reader and the layout noticed, shown on request.
    ReportPreviewWindow(const Report::PreparedReport &report, const QString &title,
                        const QStringList &notes = {}, QWidget *parent = nullptr);

    int currentPage() const { return m_page; } // from 0
    int pageCount() const { return m_report.pageCount(); }
    void showPage(int index);

    enum ZoomMode {
        WholePage,
        PageWidth,
        Percent50,
        Percent75,
        Percent100,
        Percent150,
        Percent200
    };
    void setZoomMode(ZoomMode mode);
    double zoom() const; // 1 = the page at its printed size

    Result<void> savePdfTo(const QString &path);
    // Writes the PDF to a temporary file and hands it to the mail sender.
    bool mailTo(const QString &recipient, const QString &subject, const QString &body);

public slots:
    void btnPrimeraClick();
    void btnAnteriorClick();
    void btnSiguienteClick();
    void btnUltimaClick();
    void btnImprimirClick();
    void btnGuardarPdfClick();
    void btnCorreoClick();
    void btnAvisosClick();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateView();
    QString suggestedFileName() const;

    const Report::PreparedReport &m_report;
    QString m_title;
    QStringList m_notes;
    int m_page = 0;
    ZoomMode m_zoomMode = PageWidth;

    QScrollArea *m_scroll = nullptr;
    Report::PageView *m_view = nullptr;
    QSpinBox *m_pageSpin = nullptr;
    QLabel *m_pageCount = nullptr;
    QComboBox *m_zoomCombo = nullptr;
    QPushButton *m_first = nullptr;
    QPushButton *m_previous = nullptr;
    QPushButton *m_next = nullptr;
    QPushButton *m_last = nullptr;
};
