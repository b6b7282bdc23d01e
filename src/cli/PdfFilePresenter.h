#pragma once

#include "output/report/ReportPresenter.h"

#include <QString>

namespace Cli {

// "No se escribió FILE: …": a report whose template does not fit its data is
// not written at all.
QString pdfNoEscrito(const QString &path);

// For a verb's --pdf: writes the report an action would preview to the file
// asked for; the template's faults ("error: …") go to standard error, and the
// reader's notes ("nota: …") too when QUELVARO_NOTAS=1. written()
// is true only when the file was written whole from a template without faults.
class PdfFilePresenter : public ReportPresenter
{
public:
    explicit PdfFilePresenter(QString path) : m_path(std::move(path)) {}

    void preview(frReportManager &report) override;
    void design(frReportManager &report) override;
    bool written() const { return m_written; }

private:
    QString m_path;
    bool m_written = false;
};

} // namespace Cli
