#pragma once

#include <QSaveFile>

// Finishes a file written aside: flushes what is buffered and renames it into
// place. Qt 6.4's commit() renames even when the last buffered write failed (a
// full disk), so the flush comes first; a write cut short tells no reason, a
// second try does (or finishes). On false the old file is as it was and the
// temporary goes with the object; errorString() says why.
inline bool commitWhole(QSaveFile &file)
{
    // Not committed, the temporary is removed with the object.
    return (file.flush() || file.flush()) && file.commit();
}
