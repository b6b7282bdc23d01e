#pragma once

#include "core/Result.h"
#include "output/report/ReportTemplate.h"
#include "output/report/TemplateWriter.h"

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

} // namespace Report
