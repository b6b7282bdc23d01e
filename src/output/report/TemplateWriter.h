#pragma once

#include "core/Result.h"
#include "output/report/ReportTemplate.h"

#include <QByteArray>
#include <QString>

namespace Report {

// Writes a template in the same format (what the designer saves). Written to a
// temporary file beside the target and renamed, so no half file is left.
Result<void> writeTemplate(const ReportTemplate &report, const QString &path);
QByteArray templateToXml(const ReportTemplate &report);

} // namespace Report
