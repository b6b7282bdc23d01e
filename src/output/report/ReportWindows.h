#pragma once

#include "output/report/ReportPresenter.h"

// The program's way of showing reports: the preview window and the designer,
// both modal over the active window.
class ReportWindowPresenter : public ReportPresenter
{
public:
    void preview(frReportManager &report) override;
    void design(frReportManager &report) override;
};

// Makes the windows the presenter of every report (call once from main()).
void installReportWindows();
