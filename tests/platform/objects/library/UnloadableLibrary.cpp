#include "tests/platform/objects/library/UnloadableLibrary.h"

// Defined nowhere: a data reference is bound when the library is loaded, so loading fails.
extern int vantiroObjectsTestMissingSymbol;

QObject *UnloadableLibrary::create(const QString &, QWidget *)
{
    return vantiroObjectsTestMissingSymbol ? new QObject : nullptr;
}
