/*
 * Shows a prepared report in a modal preview window with its title and load-log lines, or opens
 * the designer on it; installReportWindows registers one shared presenter.
 */
#include "output/report/ReportWindows.h"

#include "output/report/ReportDesignerWindow.h"
#include "output/report/ReportPreviewWindow.h"
#include "output/report/frReportManager.h"

#include <QApplication>

void ReportWindowPresenter::preview(frReportManager &report)
{
    ReportPreviewWindow window(report.prepared(), tituloDeReporte(report), report.loadLog().lines(),
                               QApplication::activeWindow());
    window.exec();
}

void ReportWindowPresenter::design(frReportManager &report)
{
    ReportDesignerWindow window(report, QApplication::activeWindow());
    window.exec();
}

void installReportWindows()
{
    // A static local, so the pointer handed to setReportPresenter stays valid for the rest of the
    // program.
    static ReportWindowPresenter presenter;
    setReportPresenter(&presenter);
}
