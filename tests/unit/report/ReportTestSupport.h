#pragma once

// Small helpers for the report tests: templates written in a few lines,
// in-memory data sets, and the texts of prepared pages.

#include "output/report/PreparedReport.h"
#include "output/report/ReportDataSet.h"
#include "output/report/ReportLayout.h"
#include "output/report/TemplateReader.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace ReportTest {

// A memo at (left, top) of a band, 18 px high; extra attributes as written.
inline QString memo(const QString &text, double left = 0, double top = 0, double width = 200,
                    const QString &extra = QString())
{
    QString t = text;
    t.replace(QLatin1Char('&'), QLatin1String("&amp;"))
        .replace(QLatin1Char('"'), QLatin1String("&quot;"))
        .replace(QLatin1Char('<'), QLatin1String("&lt;"))
        .replace(QLatin1Char('>'), QLatin1String("&gt;"))
        .replace(QLatin1Char('\n'), QLatin1String("&#13;&#10;"));
    return QStringLiteral("<TfrxMemoView Left=\"%1\" Top=\"%2\" Width=\"%3\" Height=\"18\" "
                          "Font.Name=\"Arial\" "
                          "Font.Height=\"-13\" %4 Text=\"%5\"/>")
        .arg(left)
        .arg(top)
        .arg(width)
        .arg(extra, t);
}

// A band element: kind without the "Tfrx" prefix ("MasterData").
inline QString band(const QString &kind, const QString &name, double top, double height,
                    const QString &attrs, const QString &content)
{
    return QStringLiteral("<Tfrx%1 Name=\"%2\" Top=\"%3\" Height=\"%4\" %5>%6</Tfrx%1>")
        .arg(kind, name)
        .arg(top)
        .arg(height)
        .arg(attrs, content);
}

// A whole template with one page: A4, 10 mm margins, unless pageAttrs says
// otherwise.
inline QByteArray report(const QString &bands, const QString &pageAttrs = QString(),
                         const QString &head = QString())
{
    QString attrs = pageAttrs;
    const QList<QPair<QString, QString>> defaults = {{"PaperWidth", "210"}, {"PaperHeight", "297"},
                                                     {"LeftMargin", "10"},  {"RightMargin", "10"},
                                                     {"TopMargin", "10"},   {"BottomMargin", "10"}};
    for (const auto &d : defaults) {
        if (!pageAttrs.contains(d.first + QLatin1Char('=')))
            attrs += QStringLiteral(" %1=\"%2\"").arg(d.first, d.second);
    }
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><TfrxReport>%1"
                          "<TfrxReportPage Name=\"Page1\" %2>%3</TfrxReportPage></TfrxReport>")
        .arg(head, attrs, bands)
        .toUtf8();
}

struct Table
{
    QString name;
    QStringList columns;
    RowSet rows;
};

// Prepares a template over in-memory tables; the data sets live as long as this.
class Run
{
public:
    Run(const QByteArray &xml, const QList<Table> &tables,
        const QList<Report::TemplateVariable> &variables = {})
    {
        Result<Report::ReportTemplate> t = Report::readTemplateData(xml, log);
        if (!t.ok()) {
            error = t.error().message + QStringLiteral(": ") + t.error().detail;
            return;
        }
        tmpl = std::move(t).value();
        QList<Report::ReportDataSet *> sets;
        for (const Table &table : tables) {
            m_sets.push_back(std::make_unique<Report::ReportDataSet>(
                table.name, table.columns, Report::tableCallbacks(table.columns, table.rows)));
            sets.append(m_sets.back().get());
        }
        QList<Report::TemplateVariable> vars = tmpl.variables;
        vars = variables + vars;
        doc = Report::prepareReport(tmpl, sets, vars, log,
                                    QDateTime(QDate(2024, 3, 15), QTime(9, 30)));
    }

    // The texts of a page, in the order they were placed, joined by '|'.
    QString page(int index) const { return doc.pageTexts(index).join(QLatin1Char('|')); }
    QStringList pages() const
    {
        QStringList out;
        for (int i = 0; i < doc.pageCount(); ++i)
            out.append(page(i));
        return out;
    }
    QStringList logLines() const { return log.lines(); }

    Report::LoadLog log;
    Report::ReportTemplate tmpl;
    Report::PreparedReport doc;
    QString error;

private:
    std::vector<std::unique_ptr<Report::ReportDataSet>> m_sets;
};

} // namespace ReportTest
