#include "demo/DemoAreas.h"

#include "demo/DemoInserter.h"
#include "demo/DemoRandom.h"

// The demo data of payroll.
Result<void> DemoAreas::payroll(sqlite3 *db)
{
    Q_UNUSED(db);
    return {};
}
