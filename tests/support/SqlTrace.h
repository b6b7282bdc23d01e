#pragma once

// Reading back the connection's SQL trace: the statements a test sent.

#include <QFile>
#include <QString>

namespace SqlTrace {

// The one statement traced in the file (written since it was last removed),
// without its time-stamp line; empty when nothing was sent.
inline QString single(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QString text = QString::fromUtf8(file.readAll());
    text = text.mid(text.indexOf(QLatin1Char('\n')) + 1); // the time stamp line
    text.chop(1);                                         // the closing line feed
    return text;
}

} // namespace SqlTrace
