/*
 * Turns one QVariant from a result row into a SheetValue by switching on the variant's own type.
 * Booleans, the integer and floating types, dates and date-times get their own kinds. Strings
 * become text unless the column is numeric and the text parses. Anything else becomes its toString
 * text, and null or invalid values give a blank cell.
 */
#include "output/xls/SheetValue.h"

#include <QDateTime>
#include <QLocale>

#include <cmath>

namespace {

SheetValue numberCell(double value)
{
    SheetValue cell;
    cell.kind = SheetValue::Kind::Number;
    cell.number = value;
    return cell;
}

SheetValue textCell(QString value)
{
    SheetValue cell;
    cell.kind = SheetValue::Kind::Text;
    cell.text = std::move(value);
    return cell;
}

} // namespace

SheetValue SheetValue::from(const QVariant &value, QChar columnType)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Bool: {
        SheetValue cell;
        cell.kind = Kind::Boolean;
        cell.boolean = value.toBool();
        return cell;
    }
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Double:
    case QMetaType::Float:
        return numberCell(value.toDouble());
    // An invalid date leaves the cell Blank, though its date field is still set.
    case QMetaType::QDate: {
        SheetValue cell;
        cell.date = value.toDate();
        if (cell.date.isValid())
            cell.kind = Kind::Date;
        return cell;
    }
    case QMetaType::QDateTime: {
        const QDateTime stamp = value.toDateTime();
        SheetValue cell;
        if (stamp.isValid()) {
            cell.kind = Kind::Date;
            cell.date = stamp.date();
            cell.time = stamp.time();
        }
        return cell;
    }
    case QMetaType::QString: {
        const QString &string = *static_cast<const QString *>(value.constData());
        if (columnType == QLatin1Char('N')) {
            bool ok = false;
            // Surrounding spaces are trimmed and the C locale reads a '.' decimal point, so "
            // 1234.50 " gives 1234.5; text that does not parse, or parses to an infinity or NaN,
            // stays a text cell.
            const double parsed = QLocale::c().toDouble(QStringView(string).trimmed(), &ok);
            if (ok && std::isfinite(parsed))
                return numberCell(parsed);
        }
        return textCell(string);
    }
    default:
        return textCell(value.toString());
    }
}
