#include "demo/DemoAreas.h"

#include "demo/DemoInserter.h"
#include "demo/DemoRandom.h"

// The demo data of the session.
Result<void> DemoAreas::session(sqlite3 *db)
{
    Q_UNUSED(db);
    return {};
}
