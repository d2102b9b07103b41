#pragma once

#include "platform/objects/ObjectFactory.h"

#include <QObject>

// An object library whose metadata is sound but which cannot be loaded: it needs a symbol
// that nothing provides. Finding its class proves that metadata is read without loading.
class UnloadableLibrary : public QObject, public ObjectFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ObjectFactory_iid FILE "UnloadableLibrary.json")
    Q_INTERFACES(ObjectFactory)

public:
    QObject *create(const QString &classIdOrName, QWidget *parentForControls) override;
};
