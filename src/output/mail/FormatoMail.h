#pragma once

#include <QList>
#include <QString>

// The message-body template "./FormatoMail.txt" in the working folder: plain
// text with placeholders written as a name between "<" and ">".
namespace FormatoMail {

QString path();
bool exists();

// The template's text with "\n" line ends. Written in UTF-8; a file from the
// old Windows code page (not valid UTF-8) is read as Windows-1252. Empty when
// there is no file.
QString read();

// Any text file read the same way; empty (and ok false) when it cannot be read.
QString readText(const QString &path, bool *ok = nullptr);

// Replaces the file with the text, in UTF-8; false when it could not be written.
bool write(const QString &text);

// The placeholders offered in the settings form: the label shown and the name
// written between angle brackets.
struct Placeholder
{
    QString label;
    QString name;
};
const QList<Placeholder> &placeholders();

} // namespace FormatoMail
