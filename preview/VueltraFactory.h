#pragma once

#include "platform/objects/ObjectFactory.h"

#include <QObject>

// The root object of the preview control library. It serves two classes:
// "VUELTRA.VueltraCtrl.1" ({2CFB2615-B849-4DA3-B38F-0210A6CC4168}), a CVueltraCtrl, and
// "VUELTRA.VueltraPropPage.1" ({67356C09-69D9-4457-87C6-9B839C450DF9}), its property page.
class VueltraFactory : public QObject, public ObjectFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ObjectFactory_iid FILE "vueltra.json")
    Q_INTERFACES(ObjectFactory)

public:
    // A new control or property page, a child of parentForControls, for the class's ProgID
    // or class id (any case); nullptr for any other name.
    QObject *create(const QString &classIdOrName, QWidget *parentForControls) override;
};
