#pragma once

#include "platform/objects/ObjectFactory.h"

#include <QObject>

// The root object of the Kannel plug-in library: it serves the one class "Plugins.KNL"
// ({4750C827-F1E2-4CD3-8EE4-9ED867F49B4B}), a CKNL object per request.
class KannelFactory : public QObject, public ObjectFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ObjectFactory_iid FILE "knl.json")
    Q_INTERFACES(ObjectFactory)

public:
    // A new CKNL for "Plugins.KNL" or its class id (any case); nullptr for any other name.
    QObject *create(const QString &classIdOrName, QWidget *parentForControls) override;
};
