#pragma once

#include <QObject>

// A Qt plugin that lists a class in its metadata but is not an object library: its root
// object does not implement ObjectFactory.
class NotAFactory : public QObject
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.corvisk.vantiro.test.NotAFactory/1.0" FILE "NotAFactory.json")
};
