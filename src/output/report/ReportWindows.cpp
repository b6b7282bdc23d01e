#include "output/report/ReportWindows.h"

#include "output/report/ReportDesignerWindow.h"
#include "output/report/ReportPreviewWindow.h"
#include "output/report/frReportManager.h"

#include <QApplication>
#include <QFileInfo>

void ReportWindowPresenter::preview(frReportManager &report)
{
    ReportPreviewWindow window(report.prepared(), QFileInfo(report.fileName()).completeBaseName(),
                               report.loadLog().lines(), QApplication::activeWindow());
    window.exec();
}

void ReportWindowPresenter::design(frReportManager &report)
{
    ReportDesignerWindow window(report, QApplication::activeWindow());
    window.exec();
}

void installReportWindows()
{
    static ReportWindowPresenter presenter;
    setReportPresenter(&presenter);
}
