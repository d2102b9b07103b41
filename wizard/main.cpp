// Relvane, the gateway configuration wizard: stores and checks the Clickatell or Kannel
// account, the gateway messages go through and the proxy settings in Config.xml.

#include "wizard/RelvaneApp.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Relvane"));
    QApplication::setOrganizationName(QStringLiteral("Corvisk"));
    CRelvaneApp wizard;
    return wizard.initInstance();
}
