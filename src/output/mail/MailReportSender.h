#pragma once

#include "output/report/ReportMailSender.h"

// Mails a report's PDF from the preview window through TEnviaMail, with the
// settings stored in the database; the send log gets its line as for a receipt.
// The program installs one at start-up with setReportMailSender().
class MailReportSender : public ReportMailSender
{
public:
    bool isConfigured() const override;
    Result<void> sendReport(const QString &recipient, const QString &subject, const QString &body,
                            const QString &pdfPath) override;
};
