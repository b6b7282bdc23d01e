#include "cli/Csv.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>

namespace Csv {

namespace {
QString quoted(const QString &text)
{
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
