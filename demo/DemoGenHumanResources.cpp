#include "demo/DemoAreas.h"

#include "demo/DemoInserter.h"
#include "demo/DemoRandom.h"

// The demo data of HR and self-service.
Result<void> DemoAreas::humanResources(sqlite3 *db)
{
    Q_UNUSED(db);
    return {};
}
