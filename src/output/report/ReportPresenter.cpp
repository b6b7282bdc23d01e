/*
 * Keeps the installed report presenter in a global pointer and falls back to a recording presenter
 * when none is set. The recorder notes what preview and design were asked to show. The PDF
 * presenter writes each preview to a new file in its folder and records each failure.
 */
#include "output/report/ReportPresenter.h"

#include "core/Messages.h"
#include "output/report/frReportManager.h"

#include <QDir>
#include <QFileInfo>

namespace {

RecordingReportPresenter &defaultPresenter()
{
    // A function-local static, built on first use and kept until the program ends.
    static RecordingReportPresenter presenter;
    return presenter;
}

ReportPresenter *g_presenter = nullptr;

} // namespace

void setReportPresenter(ReportPresenter *presenter)
{
    g_presenter = presenter;
}

ReportPresenter *reportPresenter()
{
    // This never returns nullptr: with nothing installed, callers get the recorder.
    return g_presenter ? g_presenter : &defaultPresenter();
}

void RecordingReportPresenter::preview(frReportManager &report)
{
    // Only the texts of the first page are kept, along with the page count.
    previews.append(
        {report.fileName(), report.prepared().pageCount(), report.prepared().pageTexts(0)});
}

void RecordingReportPresenter::design(frReportManager &report)
{
    designs.append(report.fileName());
    QStringList names;
    for (const Report::ReportDataSet *ds : report.dataSets())
        names.append(ds->name());
    designDataSets.append(names);
}

PdfReportPresenter::PdfReportPresenter(QString folder) : m_folder(std::move(folder)) {}

void PdfReportPresenter::preview(frReportManager &report)
{
    QString base = QFileInfo(report.fileName()).completeBaseName();
    if (base.isEmpty())
        base = QStringLiteral("reporte");
    QDir().mkpath(m_folder);
    QString path = QDir(m_folder).filePath(base + QStringLiteral(".pdf"));
    // Existing files are never overwritten. If base.pdf exists the name tried next is base-2.pdf,
    // then base-3.pdf, and so on.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = QDir(m_folder).filePath(QStringLiteral("%1-%2.pdf").arg(base).arg(n));
    const Result<void> r = report.exportPdf(path);
    if (r.ok()) {
        m_written.append(path);
    } else {
        m_failures.append(r.error().message);
        // A failure is both recorded, for the caller to read, and shown to the user.
        MsgStop(r.error().message + QLatin1Char('\n') + r.error().detail);
    }
}

void PdfReportPresenter::design(frReportManager &report)
{
    // No designer without a window: say so instead of pretending.
    m_failures.append(report.fileName());
    MsgAlert(
        QStringLiteral("El diseñador de reportes necesita la ventana del programa; no se creó %1.")
            .arg(QDir::toNativeSeparators(report.fileName())));
}
