#pragma once

#include "platform/objects/ObjectFactory.h"

#include <QObject>

// The root object of the gateway plug-in library: it serves the one class "Plugins.CKL"
// ({FB6FC7AC-79D5-48F8-9B5D-AFD6E0977340}), a CCKL object per request.
class RelportFactory : public QObject, public ObjectFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ObjectFactory_iid FILE "relport.json")
    Q_INTERFACES(ObjectFactory)

public:
    // A new CCKL for "Plugins.CKL" or its class id (any case); nullptr for any other name.
    // The parent is ignored: the plug-in object is not a control.
    QObject *create(const QString &classIdOrName, QWidget *parentForControls) override;
};
