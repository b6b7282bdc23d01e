#pragma once

#include "core/Result.h"

#include <QString>

// Sends the PDF of a report by mail with the mail settings of the database.
// The mail delivery part of the program provides it; until it is installed
// the preview says that mail is not configured.
class ReportMailSender
{
public:
    virtual ~ReportMailSender() = default;
    // Whether there are settings to send with.
    virtual bool isConfigured() const = 0;
    virtual Result<void> sendReport(const QString &recipient, const QString &subject,
                                    const QString &body, const QString &pdfPath) = 0;
};

// Installs the sender (not owned); nullptr: none.
void setReportMailSender(ReportMailSender *sender);
ReportMailSender *reportMailSender();
