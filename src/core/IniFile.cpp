/*
 * Reads and writes INI-style profile files one line at a time, rereading the file on every call.
 * readLines decodes the bytes (UTF-8, else Windows-1252), unifies line ends and splits the text.
 * locate then finds the section and key, ignoring case, and in multi-line mode also the
 * continuation lines after the key. GetEntry joins that span with newlines. SetEntry replaces the
 * span or inserts a new entry, then writes the whole file back in UTF-8 through QSaveFile, keeping
 * the line ending the file already had.
 */
#include "core/IniFile.h"
#include "core/SaveFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

#include <optional>

namespace {

struct Line
{
    QString text;
};

// A missing or unreadable file gives no lines, so the getters return their defaults and SetEntry
// creates the file. eol becomes "\r\n" when the file has any CRLF or no LF at all; only files that
// use bare LF keep "\n".
QStringList readLines(const QString &path, QString *eol)
{
    // A new file gets the line ends of the profile functions.
    if (eol)
        *eol = QStringLiteral("\r\n");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = file.readAll();
    // The UTF-8 byte order mark is dropped so it does not stick to the text of the first line.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    if (eol)
        *eol = bytes.contains("\r\n") || !bytes.contains('\n') ? QStringLiteral("\r\n")
                                                                : QStringLiteral("\n");
    // Old files come in the Windows code page; anything that is not valid
    // UTF-8 is taken as Windows-1252.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) {
        QStringDecoder cp1252("windows-1252");
        text = cp1252.isValid() ? cp1252.decode(bytes) : QString::fromLatin1(bytes);
    }
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    // A final line end leaves an empty last element; dropping it stops SetEntry, which adds one
    // line end after the join, from growing the file by a blank line on every write.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// "[ Datos ] x" gives "Datos" and ignores whatever follows the ']'; "[Datos" without a ']' is not
// a header.
std::optional<QString> sectionName(const QString &line)
{
    const QString t = line.trimmed();
    if (t.startsWith(QLatin1Char('[')) && t.contains(QLatin1Char(']')))
        return t.mid(1, t.indexOf(QLatin1Char(']')) - 1).trimmed();
    return std::nullopt;
}

bool isComment(const QString &line)
{
    const QString t = line.trimmed();
    return t.startsWith(QLatin1Char(';'));
}

// Where a key lives: its line, and how many continuation lines follow it.
struct Place
{
    int sectionLine = -1; // line of the [section] header
    int sectionEnd = -1;  // one past the last line of the section
    int keyLine = -1;
    int keySpan = 0; // the key's own line plus its continuation lines
};

// Only the first section with the wanted name counts: the first header after it returns, so a
// repeated section further down is never searched. sectionEnd stays -1 when the section is absent.
Place locate(const QStringList &lines, const QString &section, const QString &key,
             IniFile::Values values)
{
    Place place;
    bool inSection = false;
    for (int i = 0; i < lines.size(); ++i) {
        if (const auto name = sectionName(lines[i])) {
            if (inSection) {
                place.sectionEnd = i;
                return place;
            }
            if (name->compare(section, Qt::CaseInsensitive) == 0 && place.sectionLine < 0) {
                inSection = true;
                place.sectionLine = i;
            }
            continue;
        }
        // The first matching key in the section wins; lines starting with ';' after trimming are
        // comments.
        if (!inSection || place.keyLine >= 0 || isComment(lines[i]))
            continue;
        const int eq = lines[i].indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        if (lines[i].left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0) {
            place.keyLine = i;
            place.keySpan = 1;
            // Example in multi-line mode: "Lista=a", "b", "", "[X]" gives a span of 3, stopped by
            // the header, then trimmed to 2 because the blank line is not part of the value.
            if (values == IniFile::Values::SingleLine)
                continue;
            for (int j = i + 1; j < lines.size(); ++j) {
                if (sectionName(lines[j]) || lines[j].contains(QLatin1Char('=')) ||
                    isComment(lines[j]))
                    break;
                ++place.keySpan;
            }
            // Blank lines at the end of a span separate sections; they are not value.
            while (place.keySpan > 1 && lines[i + place.keySpan - 1].trimmed().isEmpty())
                --place.keySpan;
        }
    }
    // A section that is never followed by another header runs to the end of the file.
    if (inSection)
        place.sectionEnd = static_cast<int>(lines.size());
    return place;
}

// A name or value as it may stand on one line of the file: line breaks (and
// the other control characters but the tab) become blanks.
QString oneLine(QString text)
{
    // Example: "a\nb" becomes "a b", so a key, section or single-line value cannot break onto a
    // line of its own.
    for (QChar &c : text) {
        if (c.unicode() < 0x20 && c != QLatin1Char('\t'))
            c = QLatin1Char(' ');
    }
    return text;
}

} // namespace

// Only stores the path and mode; the file is read on each call, not here.
IniFile::IniFile(QString path, Values values) : m_path(std::move(path)), m_values(values) {}

bool IniFile::HasEntry(const QString &section, const QString &key) const
{
    const QStringList lines = readLines(m_path, nullptr);
    return locate(lines, section, key, m_values).keyLine >= 0;
}

QString IniFile::GetEntry(const QString &section, const QString &key,
                          const QString &defaultValue) const
{
    const QStringList lines = readLines(m_path, nullptr);
    const Place place = locate(lines, section, key, m_values);
    // A missing section or key returns the default. Otherwise the value is the text after the
    // first '=', with any continuation lines joined by '\n' and the result trimmed: "K = v " gives
    // "v".
    if (place.keyLine < 0)
        return defaultValue;
    const QString &first = lines[place.keyLine];
    QString value = first.mid(first.indexOf(QLatin1Char('=')) + 1);
    for (int i = 1; i < place.keySpan; ++i)
        value += QLatin1Char('\n') + lines[place.keyLine + i];
    return value.trimmed();
}

// Examples: "12abc" gives 12, "-7" gives -7, "abc" gives 0 and not the default, and an empty or
// missing value gives the default. "99999999999" stops once the total passes INT_MAX and is capped
// at INT_MAX.
int IniFile::GetEntry(const QString &section, const QString &key, int defaultValue) const
{
    const QString text = GetEntry(section, key, QString());
    if (text.isEmpty())
        return defaultValue;
    // As the profile functions do: the leading digits count, the rest is ignored.
    int i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        negative = text[i++] == QLatin1Char('-');
    qint64 number = 0;
    bool any = false;
    for (; i < text.size() && text[i].isDigit() && number < INT_MAX; ++i) {
        number = number * 10 + text[i].digitValue();
        any = true;
    }
    if (!any)
        return 0;
    number = std::min<qint64>(number, INT_MAX);
    return static_cast<int>(negative ? -number : number);
}

bool IniFile::SetEntry(const QString &section, const QString &key, const QString &value)
{
    QString eol;
    QStringList lines = readLines(m_path, &eol);
    // Values are trimmed. In single-line mode, control characters also become blanks, so a value
    // cannot spill onto lines that would be read as other keys. In multi-line mode its newlines
    // stay and are written as continuation lines.
    QString trimmed = value.trimmed();
    if (m_values == Values::SingleLine)
        trimmed = oneLine(trimmed).trimmed();
    const QString entry = oneLine(key) + QLatin1Char('=') + trimmed;
    const Place place = locate(lines, section, key, m_values);
    // The entry replaces the key's whole span in place, keeping its position in the section.
    if (place.keyLine >= 0) {
        for (int i = 0; i < place.keySpan; ++i)
            lines.removeAt(place.keyLine);
        lines.insert(place.keyLine, entry);
    } else if (place.sectionLine >= 0) {
        // A new key goes right after the section's last non-blank line, so the blank lines that
        // separate it from the next section stay after it.
        int at = place.sectionEnd;
        while (at - 1 > place.sectionLine && lines[at - 1].trimmed().isEmpty())
            --at;
        lines.insert(at, entry);
    } else {
        // A new section goes at the end, preceded by a blank line when the file does not already
        // end with one.
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
            lines.append(QString());
        lines.append(QLatin1Char('[') + oneLine(section) + QLatin1Char(']'));
        lines.append(entry);
    }
    QString text = lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
    // Every '\n' becomes the file's line end, including those inside multi-line values.
    if (eol != QLatin1String("\n"))
        text.replace(QLatin1Char('\n'), eol);
    // The new text goes to a side file; a short write skips commitWhole, so the old file is left
    // as it was.
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = text.toUtf8();
    return file.write(bytes) == bytes.size() && commitWhole(file);
}
