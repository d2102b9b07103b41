#pragma once

#include "platform/objects/ObjectFactory.h"

#include <QObject>

// The root object of the component library: creates "SMS_COMAPI.SMS" objects (CSms).
class CSmsFactory : public QObject, public ObjectFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ObjectFactory_iid FILE "sms_comapi.json")
    Q_INTERFACES(ObjectFactory)

public:
    static constexpr const char *kProgId = "SMS_COMAPI.SMS";
    static constexpr const char *kClassId = "{6E1B0C52-3A9D-4F27-B8C4-51D2E7A90F3B}";

    // A new CSms for the ProgID or the class id (any case); nullptr for anything else.
    QObject *create(const QString &classIdOrName, QWidget *parentForControls) override;
};
