/*
 * Creates the preview control or its property page, whichever the requested name matches. The new
 * widget belongs to the parent passed in; with a null parent the caller owns it.
 */
#include "preview/VueltraFactory.h"

#include "preview/VueltraCtrl.h"
#include "preview/VueltraPropPage.h"

namespace {

// The class id matches only with its braces, as the constants spell it.
bool names(const QString &requested, QLatin1StringView progId, QLatin1StringView classId)
{
    return requested.compare(progId, Qt::CaseInsensitive) == 0 ||
           requested.compare(classId, Qt::CaseInsensitive) == 0;
}

} // namespace

QObject *VueltraFactory::create(const QString &classIdOrName, QWidget *parentForControls)
{
    if (names(classIdOrName, CVueltraCtrl::kProgId, CVueltraCtrl::kClassId))
        return new CVueltraCtrl(parentForControls);
    if (names(classIdOrName, CVueltraPropPage::kProgId, CVueltraPropPage::kClassId))
        return new CVueltraPropPage(parentForControls);
    return nullptr;
}
