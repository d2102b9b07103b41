#pragma once

#include <QList>
#include <QString>

#include <optional>

// A gateway messages can go through: its plug-in code (the element of Config.xml holding its
// account, and the plug-in's class "Plugins." + code), the name pluginlist shows for it and
// the word the command line takes for it.
struct GatewayKind
{
    QString code;
    QString displayName;
    QString option;

    // Clickatell ("CKL", the one a Config.xml that names none means) and Kannel ("KNL").
    static const QList<GatewayKind> &all();
    static const GatewayKind &clickatell();
    static const GatewayKind &kannel();
    static std::optional<GatewayKind> byCode(const QString &code);
    static std::optional<GatewayKind> byOption(const QString &option);
    // The command line's words, "clickatell, kannel".
    static QString options();
};
