#include "cli/Csv.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

namespace Csv {

namespace {

// A spreadsheet opening the file runs a cell that begins with one of these as a
// formula (a name "=HYPERLINK(…)" becomes a link); such text gets a leading
// apostrophe, which the spreadsheet shows as text. A number written as text
// ("-420.10", "+5", "-1,234.50") stays a number.
QString neutralised(const QString &text)
{
    static const QString formula = QStringLiteral("=+-@\t\r");
    if (text.isEmpty() || !formula.contains(text.front()))
        return text;
    static const QRegularExpression number(
        QStringLiteral("^[+-]?((\\d{1,3}(,\\d{3})+|\\d+)(\\.\\d*)?|\\.\\d+)([eE][+-]?\\d+)?$"));
    if (number.match(text).hasMatch())
        return text;
    return QLatin1Char('\'') + text;
}

QString quoted(const QString &value)
{
    const QString text = neutralised(value);
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    QString q = text;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}
} // namespace

QString field(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        return dt.time() == QTime(0, 0) ? dt.date().toString(Qt::ISODate)
                                        : dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    }
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Double:
    case QMetaType::Float:
        return QLocale::c().toString(value.toDouble(), 'f', QLocale::FloatingPointShortest);
    default:
        return quoted(value.toString());
    }
}

QString line(const QList<QVariant> &values)
{
    QStringList fields;
    fields.reserve(values.size());
    for (const QVariant &v : values)
        fields.append(field(v));
    return fields.join(QLatin1Char(','));
}

QString line(const QStringList &values)
{
    QStringList fields;
    for (const QString &v : values)
        fields.append(quoted(v));
    return fields.join(QLatin1Char(','));
}

} // namespace Csv
