#pragma once

#include "core/Result.h"
#include "output/report/PreparedReport.h"
#include "output/report/ReportDataSet.h"
#include "output/report/ReportTemplate.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

// The report engine as the bridge drives it: one object per report run, with
// the operations in the order the bridge calls them. Preview and design go to
// the installed presenter (ReportPresenter.h).
class frReportManager
{
public:
    frReportManager(); // New
    ~frReportManager();
    frReportManager(const frReportManager &) = delete;
    frReportManager &operator=(const frReportManager &) = delete;

    // Our windows already speak Spanish; the name is kept for the record.
    void LoadLangRes(const QString &file);

    // Registers a data set read through five callbacks. fieldList holds the
    // field names, each followed by ';'. A name registered again replaces the
    // earlier one.
    void SetUserDataSet(const QString &name, const QString &fieldList, std::function<void()> first,
                        std::function<void()> next, std::function<void()> prior,
                        std::function<bool()> eof,
                        std::function<QVariant(const QString &field)> value);

    // Replaces the current report with the template. False when it cannot be
    // read (the reason is in lastError()).
    bool LoadFromFile(const QString &path);

    // The value is an expression of the templates' language ('text', 12).
    void AddVariable(const QString &category, const QString &name, const QString &value);

    // Opens the designer (through the presenter); returns when it closes.
    bool DesignReport();
    // Prepares and shows the preview (through the presenter); modal.
    bool ShowReport();
    // Lays the report out without showing it. False when a data callback
    // failed (after a message box).
    bool PrepareReport();

    // ("PDFExport", "ShowDialog", false), ("PDFExport", "FileName", path).
    void SetProperty(const QString &object, const QString &property, const QVariant &value);
    // Writes the prepared report with the named export ("PDFExport"). False
    // when the file could not be written (the reason is in lastError()).
    bool DoExport(const QString &exportName);

    void ClearDataSets();
    void DestroyFR();

    // ---- for the windows and the command line ----

    const Report::ReportTemplate &reportTemplate() const { return m_template; }
    void setReportTemplate(Report::ReportTemplate report);
    bool hasTemplate() const { return !m_template.pages.isEmpty(); }

    // The template file: the one loaded, or the one the designer should save.
    const QString &fileName() const { return m_fileName; }
    void setFileName(const QString &path) { m_fileName = path; }

    const Report::LoadLog &loadLog() const { return m_log; }
    const Error &lastError() const { return m_lastError; }

    const Report::PreparedReport &prepared() const { return m_prepared; }
    bool isPrepared() const { return m_isPrepared; }

    QList<Report::ReportDataSet *> dataSets() const;
    // Every AddVariable call, in order (empty entries included).
    const QList<Report::TemplateVariable> &addedVariables() const { return m_added; }
    // The template's defaults with the program's values laid over them.
    QList<Report::TemplateVariable> effectiveVariables() const;

    QVariant property(const QString &object, const QString &property) const;
    const QString &languageFile() const { return m_language; }

    // Prepares when needed and writes a PDF (preview window, command line).
    Result<void> exportPdf(const QString &path);

private:
    Report::ReportTemplate m_template;
    QString m_fileName;
    Report::LoadLog m_log;
    Error m_lastError;
    std::vector<std::unique_ptr<Report::ReportDataSet>> m_dataSets;
    QList<Report::TemplateVariable> m_added;
    QHash<QString, QVariant> m_properties; // "object.property", lower-case
    Report::PreparedReport m_prepared;
    bool m_isPrepared = false;
    QString m_language;
};
