/*
 * Holds the installed mail sender in a global pointer that it does not own; nullptr means there is
 * none.
 */
#include "output/report/ReportMailSender.h"

namespace {
ReportMailSender *g_sender = nullptr;
}

void setReportMailSender(ReportMailSender *sender)
{
    g_sender = sender;
}

ReportMailSender *reportMailSender()
{
    return g_sender;
}
