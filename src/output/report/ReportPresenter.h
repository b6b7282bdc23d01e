#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class frReportManager;

// Where a report goes once it is ready: the preview window in the program, a
// PDF file on the command line, a recorder in tests.
class ReportPresenter
{
public:
    virtual ~ReportPresenter() = default;
    // Shows the prepared report (report.prepared()) and returns when the user
    // is done with it.
    virtual void preview(frReportManager &report) = 0;
    // Opens the designer with the report's data sets; a template made there is
    // saved as report.fileName(). Returns when the designer closes.
    virtual void design(frReportManager &report) = 0;
};

// Installs a presenter (not owned); nullptr restores the default recorder.
void setReportPresenter(ReportPresenter *presenter);
ReportPresenter *reportPresenter();

// Keeps what it was asked to show: the default when no window is around.
class RecordingReportPresenter : public ReportPresenter
{
public:
    struct Shown
    {
        QString fileName;
        int pages = 0;
        QStringList firstPageTexts;
    };
    void preview(frReportManager &report) override;
    void design(frReportManager &report) override;

    QList<Shown> previews;
    QList<QString> designs; // template file names
    QList<QStringList> designDataSets;
};

// Writes each previewed report as a PDF into a folder, named after its
// template (command line, tests).
class PdfReportPresenter : public ReportPresenter
{
public:
    explicit PdfReportPresenter(QString folder);
    void preview(frReportManager &report) override;
    void design(frReportManager &report) override;

    const QStringList &written() const { return m_written; }
    const QStringList &failures() const { return m_failures; }

private:
    QString m_folder;
    QStringList m_written;
    QStringList m_failures;
};

// Installs a presenter for the lifetime of a scope and restores the previous one.
class ScopedReportPresenter
{
public:
    explicit ScopedReportPresenter(ReportPresenter *presenter) : m_previous(reportPresenter())
    {
        setReportPresenter(presenter);
    }
    ~ScopedReportPresenter() { setReportPresenter(m_previous); }
    ScopedReportPresenter(const ScopedReportPresenter &) = delete;
    ScopedReportPresenter &operator=(const ScopedReportPresenter &) = delete;

private:
    ReportPresenter *m_previous;
};
