/*
 * Matches the requested name against the ProgID or the braced class id and returns a CKNL created
 * without a parent, ignoring the parent argument.
 */
#include "plugin/kannel/KannelFactory.h"

#include "plugin/kannel/KNL.h"

namespace {

const QString kProgId = QStringLiteral("Plugins.KNL");
const QString kClassId = QStringLiteral("{4750C827-F1E2-4CD3-8EE4-9ED867F49B4B}");

} // namespace

QObject *KannelFactory::create(const QString &classIdOrName, QWidget * /*parentForControls*/)
{
    if (classIdOrName.compare(kProgId, Qt::CaseInsensitive) != 0 && classIdOrName.compare(kClassId, Qt::CaseInsensitive) != 0)
        return nullptr;
    return new CKNL;
}
