#pragma once

#include "core/Result.h"
#include "output/report/ReportTemplate.h"

#include <QByteArray>
#include <QString>

namespace Report {

// Reads a template file. Unknown objects, bands and script events are noted in
// the log and skipped; a file that is missing, not XML or not a report is an
// error with a message in the program's words.
Result<ReportTemplate> readTemplate(const QString &path, LoadLog &log);

// The same from bytes; baseDir resolves pictures given by file name.
Result<ReportTemplate> readTemplateData(const QByteArray &xml, LoadLog &log,
                                        const QString &baseDir = QString());

// Writes a template in the same format (what the designer saves). Written to a
// temporary file beside the target and renamed, so no half file is left.
Result<void> writeTemplate(const ReportTemplate &report, const QString &path);
QByteArray templateToXml(const ReportTemplate &report);

} // namespace Report
