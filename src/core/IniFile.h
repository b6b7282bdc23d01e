#pragma once

#include <QString>

// A Windows-style profile file. Section and key names match whatever their
// letter case; values are written trimmed; a missing key gives the caller's
// default. Every call opens, reads or writes and closes the file: nothing is
// cached, so an edit made outside the program is seen by the next read.
//
// A line that is neither a section, a key (it has no '=') nor a comment is
// ignored, as the profile functions ignore it: a note under SERVER= must not
// change the server. Values are written on one line: a line break in a value
// becomes a blank, so a value can never add keys or sections.
//
// The one file that keeps lists as values spanning several lines (the list of
// mailed receipts) opens with Values::MultiLine: there a value written with
// line feeds spans several lines, and the lines that follow a key and hold no
// '=' are read back as part of its value.
//
// CRLF, LF and a UTF-8 byte-order mark are all read. A file that cannot be
// written is left alone without complaint, as the profile functions do.
class IniFile
{
public:
    enum class Values { SingleLine, MultiLine };

    explicit IniFile(QString path, Values values = Values::SingleLine);

    const QString &path() const { return m_path; }

    QString GetEntry(const QString &section, const QString &key,
                     const QString &defaultValue = QString()) const;
    int GetEntry(const QString &section, const QString &key, int defaultValue) const;
    QString GetEntry(const QString &section, const QString &key, const char *defaultValue) const
    {
        return GetEntry(section, key, QString::fromUtf8(defaultValue));
    }
    // Whether the key is present at all (a present key may hold empty text).
    bool HasEntry(const QString &section, const QString &key) const;

    bool SetEntry(const QString &section, const QString &key, const QString &value);
    bool SetEntry(const QString &section, const QString &key, int value)
    {
        return SetEntry(section, key, QString::number(value));
    }

private:
    QString m_path;
    Values m_values;
};
