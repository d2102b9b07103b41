#pragma once

#include "platform/objects/ObjectFactory.h"

#include <QObject>

// A stand-in for the gateway plug-in "Plugins.CKL" that fails on request, for the send
// job's failure paths. The environment variable SCRIPTED_CKL, read at each creation, lists
// what goes wrong, separated by commas:
//   no-InitProxy, no-SendSMSMessage, no-GetLastError  the member does not exist
//   proxy-false, send-false                            InitProxy / SendSMSMessage return false
//   proxy-throws, send-throws, error-throws            the member throws (the call fails)
// Otherwise InitProxy and SendSMSMessage return true and GetLastError "7 - Scripted". Each
// call writes "Scripted:<member>(<arguments>)" to the program's log file. The property
// MessageIds gives the ids SCRIPTED_CKL_IDS lists, separated by "|".
class ScriptedPluginFactory : public QObject, public ObjectFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ObjectFactory_iid FILE "scripted.json")
    Q_INTERFACES(ObjectFactory)

public:
    QObject *create(const QString &classIdOrName, QWidget *parentForControls) override;
};
