#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// Formats shared by the whole session: the date format of texts shown to the
// user, month names, the coded list items and the display pictures of grids.
namespace SessionFormat {

// Texts shown to the user start as month/day/two-digit year and become
// day/month/four-digit year for the rest of the run once an HR query or a
// spreadsheet export has run.
enum class DateStyle { MonthDayShortYear, DayMonthLongYear };
DateStyle dateStyle();
void switchToDayMonthLongYear();
void resetDateStyle(); // back to the start-of-run style (tests)
QString formatDate(const QDate &date);
QString dateFormatPattern();

// 1 "Enero" … 12 "Diciembre"; any other number gives an empty text.
QString monthName(int month);

// Payroll types 01 "Semanal" … 06 "Especial".
QString payrollTypeName(int code);

// The item put in a list that the database left empty.
QString noInformationItem();

// A list filled from the first column of a row set; an empty answer fills it
// with the single "00 No hay informacion" item.
QStringList listItems(const QList<QList<QVariant>> &rows, int column = 0);

// The number in the first two characters of a coded item ("04 Quincenal" → 4);
// 0 when they are not digits.
int itemCode(const QString &item);

// A number shown through a display picture such as "999,999.99", "9999" or
// "9,999.9999": digits right-aligned in the picture's width, thousands
// separators only where digits stand on both sides, the decimals rounded; a
// number too wide for the picture shows as asterisks.
QString formatPicture(const QVariant &value, const QString &picture);

// Text of a cell as a grid shows it when no picture is given.
QString displayText(const QVariant &value);

} // namespace SessionFormat
