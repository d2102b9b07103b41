/*
 * Matches either identifier regardless of case and creates the object without a parent, so
 * deleting it falls to the caller.
 */
#include "platform/smsapi/SmsFactory.h"

#include "platform/smsapi/Sms.h"

QObject *CSmsFactory::create(const QString &classIdOrName, QWidget *)
{
    const bool mine = classIdOrName.compare(QLatin1String(kProgId), Qt::CaseInsensitive) == 0
                      || classIdOrName.compare(QLatin1String(kClassId), Qt::CaseInsensitive) == 0;
    return mine ? new CSms : nullptr;
}
