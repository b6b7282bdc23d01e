#include "cli/PdfFilePresenter.h"

#include "cli/Cli.h"
#include "core/Conteos.h"
#include "core/Messages.h"
#include "output/report/frReportManager.h"

#include <QDir>
#include <QFileInfo>

namespace Cli {

QString pdfNoEscrito(const QString &path)
{
    return QStringLiteral("No se escribió %1: la plantilla no corresponde a sus datos.")
        .arg(QDir::toNativeSeparators(path));
}

void PdfFilePresenter::preview(frReportManager &report)
{
    // Prepared first: what the layout found is known before anything is written,
    // and a report that does not fit its template leaves no file.
    const bool prepared = report.isPrepared() || report.PrepareReport();
    // A fault of the template is always said; a note (a data set a report did
    // not get because it had no rows, an object the engine skips) only when
    // asked for, since an ordinary run is not to look like a faulty one.
    const bool notas = qEnvironmentVariableIntValue("QUELVARO_NOTAS") != 0;
    const QStringList lines = report.loadLog().lines();
    for (int i = 0; i < lines.size(); ++i) {
        if (notas || report.loadLog().entries().at(i).severity == Report::LogEntry::Severity::Error)
            err() << lines.at(i) << Qt::endl;
    }
    if (prepared && report.loadLog().hasErrors()) {
        MsgStop(pdfNoEscrito(m_path));
        return;
    }
    const Result<void> written = report.exportPdf(m_path);
    if (!written.ok()) {
        MsgStop(written.error().message + QLatin1Char('\n') + written.error().detail);
        return;
    }
    m_written = true;
    // For the close's record: the pages, and the rows each data set gave.
    const QString archivo = QFileInfo(m_path).absoluteFilePath();
    Conteos::anota(archivo, QStringLiteral("paginas"), report.prepared().pageCount());
    for (Report::ReportDataSet *ds : report.dataSets()) {
        qint64 renglones = 0;
        for (ds->first(); !ds->eof(); ds->next())
            ++renglones;
        Conteos::anota(archivo, QStringLiteral("renglones ") + ds->name(), renglones);
    }
}

void PdfFilePresenter::design(frReportManager &report)
{
    MsgAlert(QStringLiteral("El diseñador de reportes necesita la ventana del programa; no se "
                            "creó %1.")
                 .arg(QDir::toNativeSeparators(report.fileName())));
}

} // namespace Cli
