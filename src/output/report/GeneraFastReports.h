#pragma once

#include "core/Result.h"
#include "core/RowSet.h"
#include "output/report/PreparedReport.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <optional>
#include <variant>

class TSQLQuery;
class frReportManager;

// What a report reads: an open query object (not owned: the caller closes it
// after the bridge returns), or rows with their column names (an array data
// source, such as the rows a grid shows). Default: nothing.
class ReportSource
{
public:
    ReportSource() = default;
    ReportSource(std::nullptr_t) {}
    ReportSource(TSQLQuery *query) : m_query(query) {}
    ReportSource(QStringList columns, RowSet rows)
        : m_isTable(true), m_columns(std::move(columns)), m_rows(std::move(rows))
    {
    }

    bool isNothing() const { return !m_query && !m_isTable; }
    TSQLQuery *query() const { return m_query; }
    bool isTable() const { return m_isTable; }
    const QStringList &columns() const { return m_columns; }
    const RowSet &rows() const { return m_rows; }

private:
    TSQLQuery *m_query = nullptr;
    bool m_isTable = false;
    QStringList m_columns;
    RowSet m_rows;
};

// A data-set pair: element 1 the data-set name, element 2 the data.
struct ReportDataPair
{
    QString name;
    ReportSource source;
};
using ReportDataPairs = QList<ReportDataPair>;

// oDataRecordSet: nothing, one source (bound as "Datos"), or a list of pairs.
using ReportRecordSet = std::variant<std::monostate, ReportSource, ReportDataPairs>;

// A report variable: category, name and value, the value an expression of the
// templates (a text arrives wrapped in single quotes, a number as it is). A
// default-constructed entry is the empty entry: three empty texts.
struct ReportVariable
{
    QString category;
    QString name;
    QString value;
};
using ReportVariables = QList<ReportVariable>;

// One data set bound as "Datos" (or the pairs of aData), shown in the preview.
// True when the preview or the designer was shown, false when cancelled.
bool GeneraFastReports(const QString &cFileReport, const std::optional<ReportDataPairs> &aData,
                       const ReportRecordSet &oDataRecordSet, bool lActivaDesign = false,
                       const ReportVariables &aVariables = {});

// Several data sets, bound as "Datos" + their position in the list (1, 2, …);
// entries holding nothing are skipped and the later ones keep their numbers.
// aData is not used.
bool GeneraFastReportsMultiple(const QString &cFileReport,
                               const std::optional<ReportDataPairs> &aData,
                               const std::optional<QList<ReportSource>> &oDataRecordSet,
                               bool lActivaDesign = false, const ReportVariables &aVariables = {});

// As GeneraFastReports, written without any window to nombreArchivo + ".PDF"
// (a relative name is taken from the working folder). True when the PDF was
// written or the designer shown.
bool GeneraFastReportsPDF(const QString &cFileReport, const std::optional<ReportDataPairs> &aData,
                          const ReportRecordSet &oDataRecordSet, bool lActivaDesign,
                          const ReportVariables &aVariables, const QString &nombreArchivo);

// One template filled again and again, each time with its own data and
// variables, for many short reports written in a row without any window (the
// receipts of a mailing): the template is read once, and the reports are drawn
// into one PDF whose fonts are embedded once, to be cut per report.
class LoteFastReports
{
public:
    // Reads the template; one missing or unreadable is shown, and nothing can
    // be added.
    explicit LoteFastReports(const QString &cFileReport);
    bool valido() const { return m_valido; }

    // Prepares one more report with the data bound as GeneraFastReportsPDF
    // binds it; false, its reason shown, when it could not be prepared, and
    // then nothing is added.
    bool agrega(const ReportRecordSet &oDataRecordSet, const ReportVariables &aVariables);
    qsizetype cuenta() const { return m_preparados.size(); }

    // The reports added so far as one PDF in memory, in their order, and the
    // index of each one's first page; the error is not shown.
    Result<QByteArray> pdf(QList<int> &primerasPaginas) const;
    // Forgets the reports added, keeping the template.
    void vacia() { m_preparados.clear(); }

private:
    QString m_path;
    Report::ReportTemplate m_plantilla;
    QList<Report::PreparedReport> m_preparados;
    bool m_valido = false;
};

// A query object bound as "Datos", or each pair of a list.
void AssignDataSource(frReportManager &oFr, const ReportRecordSet &data);
// Each pair: element 1 the data-set name, element 2 the data.
void AssignArrayDataSource(frReportManager &oFr, const ReportDataPairs &pairs);
// One source under the given name.
void AssignArrayDataSourceMultiple(frReportManager &oFr, const ReportSource &source,
                                   const QString &name);

// The field list of a data set: each column name, a point, its position in
// three digits and ';' ("codigo.001;nombre.002;").
QString reportFieldList(const QStringList &columnNames);

// "FReports\" + the template name, found in the working folder whatever the
// letter case.
QString reportTemplatePath(const QString &cFileReport);
