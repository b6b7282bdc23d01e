#pragma once

#include "output/report/PreparedReport.h"
#include "output/report/ReportDataSet.h"
#include "output/report/ReportTemplate.h"

#include <QDateTime>
#include <QList>

namespace Report {

// Lays a template out over its data sets: bands in their order, groups,
// page breaks, stretching text, page numbers and totals. Whatever is wrong in
// the template goes to the log and shows as a marker in the report; the
// result always has at least one page.
//
// variables: the template's defaults already merged with the program's values.
PreparedReport prepareReport(const ReportTemplate &report, const QList<ReportDataSet *> &dataSets,
                             const QList<TemplateVariable> &variables, LoadLog &log,
                             const QDateTime &now);

// Greedy word wrap of one text into the lines of a memo: '\n' between
// paragraphs, kWrapBreak between the lines a paragraph was wrapped into.
// lineCount receives the number of lines; overflow whether some line is wider
// than width even so (one long word).
QString wrapText(const QString &text, const QFontMetricsF &metrics, double width, bool wrap,
                 int *lineCount, bool *overflow);

// The most pages one report may have: beyond it the layout stops and says so.
inline constexpr int kMaxReportPages = 20000;

} // namespace Report
