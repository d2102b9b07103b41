/*
 * Compares the requested text with one program id and one class id, ignoring case, and gives the
 * caller a new object without a parent, so the caller must delete it.
 */
#include "plugin/RelportFactory.h"

#include "plugin/CKL.h"

namespace {

const QString kProgId = QStringLiteral("Plugins.CKL");
const QString kClassId = QStringLiteral("{FB6FC7AC-79D5-48F8-9B5D-AFD6E0977340}");

} // namespace

QObject *RelportFactory::create(const QString &classIdOrName, QWidget * /*parentForControls*/)
{
    if (classIdOrName.compare(kProgId, Qt::CaseInsensitive) != 0 &&
        classIdOrName.compare(kClassId, Qt::CaseInsensitive) != 0)
        return nullptr;
    return new CCKL;
}
