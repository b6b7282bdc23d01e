/*
 * Holds the state of one report run (template, data sets, added variables, export properties and
 * the laid-out result) and turns it into a designer session, a preview or a PDF. Calls that change
 * the template, the data sets or the variables clear m_isPrepared, so exportPdf lays the report
 * out again before it writes. ShowReport always prepares again. PrepareReport hands the template,
 * raw data-set pointers and merged variables to Report::prepareReport and keeps the result in
 * m_prepared. Load and export failures go to lastError(); preparation failures go to a message
 * box.
 */
#include "output/report/frReportManager.h"

#include "core/Messages.h"
#include "core/Platform.h"
#include "output/report/ReportLayout.h"
#include "output/report/ReportPresenter.h"
#include "output/report/TemplateReader.h"

#include <QFileInfo>

#include <exception>

frReportManager::frReportManager() = default;
frReportManager::~frReportManager() = default;

void frReportManager::LoadLangRes(const QString &file)
{
    m_language = file;
}

void frReportManager::SetUserDataSet(const QString &name, const QString &fieldList,
                                     std::function<void()> first, std::function<void()> next,
                                     std::function<void()> prior, std::function<bool()> eof,
                                     std::function<QVariant(const QString &)> value)
{
    Report::DataSetCallbacks cb{std::move(first), std::move(next), std::move(prior), std::move(eof),
                                std::move(value)};
    auto ds = std::make_unique<Report::ReportDataSet>(name, Report::parseFieldList(fieldList),
                                                      std::move(cb));
    // Names match case-insensitively and a replacement keeps its slot, so registering "Ventas"
    // then "VENTAS" leaves one data set in the original position.
    for (auto &existing : m_dataSets) {
        if (existing->name().compare(name, Qt::CaseInsensitive) == 0) {
            existing = std::move(ds);
            m_isPrepared = false;
            return;
        }
    }
    m_dataSets.push_back(std::move(ds));
    m_isPrepared = false;
}

bool frReportManager::LoadFromFile(const QString &path)
{
    // The log is cleared first so it only describes this load. m_fileName takes the path even when
    // reading fails.
    m_log.clear();
    m_isPrepared = false;
    m_fileName = path;
    Result<Report::ReportTemplate> r = Report::readTemplate(path, m_log);
    if (!r.ok()) {
        m_lastError = r.error();
        // On failure the template is emptied, so hasTemplate() is false afterwards.
        m_template = Report::ReportTemplate();
        return false;
    }
    m_template = std::move(r).value();
    return true;
}

void frReportManager::AddVariable(const QString &category, const QString &name,
                                  const QString &value)
{
    m_added.append({category, name, value});
    m_isPrepared = false;
}

// A later AddVariable overwrites the value of an existing entry with the same category and name,
// compared case-insensitively. For example, template ("Main","Total","0") with
// ("main","TOTAL","5") becomes ("Main","Total","5"). Entries with an empty name, or with no match,
// are prepended, so added entries end up before the template's in reverse call order.
QList<Report::TemplateVariable> frReportManager::effectiveVariables() const
{
    QList<Report::TemplateVariable> out = m_template.variables;
    for (const Report::TemplateVariable &v : m_added) {
        bool replaced = false;
        if (!v.name.isEmpty()) {
            for (Report::TemplateVariable &existing : out) {
                if (existing.name.compare(v.name, Qt::CaseInsensitive) == 0 &&
                    existing.category.compare(v.category, Qt::CaseInsensitive) == 0) {
                    existing.value = v.value;
                    replaced = true;
                    break;
                }
            }
        }
        // The program's values come first, so a name found in two categories
        // reads the program's one.
        if (!replaced)
            out.prepend(v);
    }
    return out;
}

bool frReportManager::DesignReport()
{
    reportPresenter()->design(*this);
    return true;
}

bool frReportManager::ShowReport()
{
    if (!PrepareReport())
        return false;
    reportPresenter()->preview(*this);
    return true;
}

bool frReportManager::PrepareReport()
{
    Report::ReportTemplate empty;
    if (m_template.pages.isEmpty())
        empty.pages.append(Report::Page()); // a report with nothing loaded shows one blank page
    // The reference binds to the local placeholder only while nothing is loaded; it must not
    // outlive this call.
    const Report::ReportTemplate &report = m_template.pages.isEmpty() ? empty : m_template;
    try {
        // If prepareReport throws, the assignment does not happen, so m_prepared keeps the earlier
        // result while m_isPrepared is false.
        m_prepared =
            Report::prepareReport(report, dataSets(), effectiveVariables(), m_log, Platform::now());
    } catch (const std::exception &e) {
        // A data source that fails while it is read is shown, not raised.
        m_isPrepared = false;
        MsgStop(QStringLiteral("El reporte no se pudo preparar: %1")
                    .arg(QString::fromLocal8Bit(e.what())));
        return false;
    } catch (...) {
        m_isPrepared = false;
        MsgStop(QStringLiteral("El reporte no se pudo preparar."));
        return false;
    }
    // The title is the file name without its last suffix: "ventas.mes.xml" gives "ventas.mes".
    // With no file name it is empty.
    m_prepared.title = QFileInfo(m_fileName).completeBaseName();
    m_isPrepared = true;
    return true;
}

void frReportManager::SetProperty(const QString &object, const QString &property,
                                  const QVariant &value)
{
    // The key is lower-cased, so ("PDFExport","FileName") and ("pdfexport","filename") address the
    // same entry.
    m_properties.insert((object + QLatin1Char('.') + property).toLower(), value);
}

QVariant frReportManager::property(const QString &object, const QString &prop) const
{
    return m_properties.value((object + QLatin1Char('.') + prop).toLower());
}

bool frReportManager::DoExport(const QString &exportName)
{
    // PDFExport is the only export known; any other name fails and is recorded in lastError().
    if (exportName.compare(QLatin1String("PDFExport"), Qt::CaseInsensitive) != 0) {
        m_lastError =
            Error{QStringLiteral("No se conoce la exportación %1.").arg(exportName), exportName};
        return false;
    }
    const QString path = property(exportName, QStringLiteral("FileName")).toString();
    if (path.isEmpty()) {
        m_lastError = Error{QStringLiteral("Falta el nombre del archivo PDF."), QString()};
        return false;
    }
    const Result<void> r = exportPdf(path);
    if (!r.ok()) {
        m_lastError = r.error();
        return false;
    }
    return true;
}

Result<void> frReportManager::exportPdf(const QString &path)
{
    // Prepares only when needed. A failed preparation has already shown its message box and also
    // returns this Error to the caller.
    if (!m_isPrepared && !PrepareReport())
        return Error{QStringLiteral("El reporte no se pudo preparar."), QString()};
    return Report::exportPdf(m_prepared, path);
}

void frReportManager::ClearDataSets()
{
    m_dataSets.clear();
    m_isPrepared = false;
}

// Keeps m_fileName, m_lastError and m_language. m_isPrepared is cleared through ClearDataSets.
void frReportManager::DestroyFR()
{
    ClearDataSets();
    m_template = Report::ReportTemplate();
    m_added.clear();
    m_properties.clear();
    m_prepared = Report::PreparedReport();
    m_log.clear();
}

void frReportManager::setReportTemplate(Report::ReportTemplate report)
{
    m_template = std::move(report);
    m_isPrepared = false;
}

// The pointers stay owned by m_dataSets and become dangling after ClearDataSets or after a
// same-name SetUserDataSet.
QList<Report::ReportDataSet *> frReportManager::dataSets() const
{
    QList<Report::ReportDataSet *> out;
    for (const auto &ds : m_dataSets)
        out.append(ds.get());
    return out;
}
