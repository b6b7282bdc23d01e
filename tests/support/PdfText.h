#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QString>

// What a reader of a written PDF sees, through poppler's pdftotext -layout
// (tests skip first when it is not installed). Empty when it could not run.
inline QString pdfText(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The same without the blanks that end lines, which carry nothing a reader
// sees (golden texts are kept this way).
inline QString pdfTextLimpio(const QString &pdf)
{
    QString text = pdfText(pdf);
    text.replace(QRegularExpression(QStringLiteral("[ \\t]+\\n")), QStringLiteral("\n"));
    return text;
}
