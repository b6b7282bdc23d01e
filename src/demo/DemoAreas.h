#pragma once

#include "core/Result.h"

struct sqlite3;

// The demo data of each part of the program, generated after the companies,
// payroll types, cost centres, periods and employees, in this order. Each
// area draws from random streams of its own (DemoRandom::stream with its own
// names) and reads what it needs of the earlier tables back from the
// database, so that one area's rows never change another's.
namespace DemoAreas {

// Accounts, permissions, password policy, company lists, report header,
// access log and the other settings of the session.
Result<void> session(sqlite3 *db);

// Payroll lines, incidents, IMSS movements, receipts and CFDI, the executive
// summaries and the other payroll figures.
Result<void> payroll(sqlite3 *db);

// HR indicators, the record card's data and the self-service tables.
Result<void> humanResources(sqlite3 *db);

} // namespace DemoAreas
