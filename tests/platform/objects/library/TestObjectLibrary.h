#pragma once

#include "platform/objects/ObjectFactory.h"

#include <QObject>

// The test object library. It serves "Vantiro.Test.Calls" (a CallTarget) and
// "Vantiro.Test.Control" (a TestControl); its metadata also lists classes whose creation
// fails: "Vantiro.Test.Unserved" (the factory gives nothing), "Vantiro.Test.Throwing" and
// "Vantiro.Test.Hungry" (the factory throws, the latter std::bad_alloc).
class TestObjectLibrary : public QObject, public ObjectFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ObjectFactory_iid FILE "TestObjectLibrary.json")
    Q_INTERFACES(ObjectFactory)

public:
    QObject *create(const QString &classIdOrName, QWidget *parentForControls) override;
};
