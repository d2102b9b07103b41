#pragma once

#include <QObject>
#include <QString>
#include <QtPlugin>

class QWidget;

// The root object of every object library (plug-in, control or component). The library's
// plugin metadata lists the classes it serves:
//   {"Classes": [{"ProgID": "...", "CLSID": "{...}"}]}
// so that the object services can find a class without loading the library.
class ObjectFactory
{
public:
    virtual ~ObjectFactory() = default;

    // Creates a new object of the class named by its ProgID or its class id (braces
    // included, any case). Controls are widgets and get parentForControls as their parent;
    // other objects ignore it. Returns nullptr for a class this library does not serve.
    // The caller owns the object.
    virtual QObject *create(const QString &classIdOrName, QWidget *parentForControls) = 0;
};

#define ObjectFactory_iid "com.corvisk.vantiro.ObjectFactory/1.0"
Q_DECLARE_INTERFACE(ObjectFactory, ObjectFactory_iid)
