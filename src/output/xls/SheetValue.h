#pragma once

#include <QChar>
#include <QDate>
#include <QString>
#include <QTime>
#include <QVariant>

// What one spreadsheet cell holds, taken from a value of a result row. The
// value's own kind decides; the column's type letter only matters for numbers
// that the SQL Server driver hands over as text (decimal and money columns),
// which belong in a number cell all the same.
struct SheetValue
{
    enum class Kind { Blank, Number, Text, Boolean, Date };

    Kind kind = Kind::Blank;
    double number = 0;    // Number
    bool boolean = false; // Boolean
    QDate date;           // Date
    QTime time;           // Date: invalid for a plain date
    QString text;         // Text

    static SheetValue from(const QVariant &value, QChar columnType = QLatin1Char('C'));
};
