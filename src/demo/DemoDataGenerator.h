#pragma once

#include "core/Result.h"

#include <QString>

#include <functional>

struct sqlite3;

// Fills the tables of schema.sql with the demo payroll data: three companies,
// their payroll periods of three operating years and a few hundred employees.
// Everything comes from DemoRandom streams with a fixed seed and from fixed
// calendars, never from the clock, so every machine gets the same rows.
//
// Each table has its own step and its own random stream; a new table is a new
// step at the end of run(), which leaves the rows of the others unchanged.
class DemoDataGenerator
{
public:
    // Called before each step with the table's name; false cancels.
    using Progress = std::function<bool(const QString &table)>;

    explicit DemoDataGenerator(sqlite3 *db) : m_db(db) {}

    // Runs every step; the caller holds the transaction.
    Result<void> run(const Progress &progress = {});

    // Tax and social security identifiers, as the authorities compute them.
    static QChar rfcCheckDigit(const QString &base);  // 11 (companies) or 12 characters
    static QChar curpCheckDigit(const QString &base); // 17 characters
    static QChar nssCheckDigit(const QString &base);  // 10 digits

private:
    Result<void> companies();
    Result<void> payrollTypes();
    Result<void> costCentres();
    Result<void> periods();
    Result<void> employees();

    sqlite3 *m_db;
};
