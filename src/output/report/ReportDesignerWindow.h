#pragma once

#include "output/report/TabularTemplate.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QTreeWidget;
class frReportManager;

namespace Report {
class PreparedReport;
}

// Where the designer starts: the bound data sets and their fields, a tabular
// template made from them, its preview, and saving it under the name the
// report was asked for (FReports/…).
class ReportDesignerWindow : public QDialog
{
    Q_OBJECT
public:
    explicit ReportDesignerWindow(frReportManager &report, QWidget *parent = nullptr);

    // The template as the options now stand.
    Report::ReportTemplate generated() const;
    // Writes it to the report's file (asking before replacing one). False
    // when nothing was written.
    bool saveTemplate();

    // How a preview is shown; the window by default, tests look instead.
    using PreviewHandler =
        std::function<void(const Report::PreparedReport &, const QStringList &notes)>;
    void setPreviewHandler(PreviewHandler handler) { m_preview = std::move(handler); }

public slots:
    void btnVistaPreviaClick();
    void btnGuardarClick();

private:
    Report::TabularOptions options() const;

    frReportManager &m_report;
    QTreeWidget *m_fields = nullptr;
    QLineEdit *m_title = nullptr;
    QCheckBox *m_landscape = nullptr;
    PreviewHandler m_preview;
};
