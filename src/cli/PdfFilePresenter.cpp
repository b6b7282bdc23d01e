#include "cli/PdfFilePresenter.h"

#include "cli/Cli.h"
#include "core/Messages.h"
#include "output/report/frReportManager.h"

#include <QDir>

namespace Cli {

void PdfFilePresenter::preview(frReportManager &report)
{
    const Result<void> written = report.exportPdf(m_path);
    for (const QString &line : report.loadLog().lines())
        err() << line << Qt::endl;
    if (!written.ok()) {
        MsgStop(written.error().message + QLatin1Char('\n') + written.error().detail);
        return;
    }
    m_written = !report.loadLog().hasErrors();
}

void PdfFilePresenter::design(frReportManager &report)
{
    MsgAlert(QStringLiteral("El diseñador de reportes necesita la ventana del programa; no se "
                            "creó %1.")
                 .arg(QDir::toNativeSeparators(report.fileName())));
}

} // namespace Cli
