// vantiro_sendtry: sends one text, operator logo or picture message through the installed
// gateway plug-in, as the main program's send job does, and stores the gateway account in
// the installation's Config.xml. For trying the sending path, for instance against the
// sandbox gateway. Both work on the registered installation: the plug-in reads the account
// from its Config.xml, whatever installation it was loaded from.
//   vantiro_sendtry --store-account --user NAME --api-id ID  (password on stdin)
//   vantiro_sendtry --to NUMBERS (--text TEXT | --logo FILE --country MCC --network MNC
//                   | --picture FILE [--text TEXT]) [--sender NAME] [--proxy HOST:PORT]
// Exits 0 when the message was sent (or the account stored), 1 when it was not, 2 on bad usage.

#include "shared/InstallPath.h"
#include "tools/sendtry/AccountStore.h"
#include "tools/sendtry/MessageOptions.h"
#include "tools/sendtry/PluginSender.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>

#include <cstdio>
#include <iostream>
#include <string>

#include <unistd.h>

namespace {

constexpr int kNotSent = 1;
constexpr int kBadUsage = 2;

int say(const QString &text, int code)
{
    std::fputs(qPrintable(text + QLatin1Char('\n')), code == 0 ? stdout : stderr);
    return code;
}

// The password comes from the first line of standard input, so that it stays out of the
// command line and the shell's history.
int storeAccount(const QString &installDir, const QString &user, const QString &apiId)
{
    if (user.isEmpty() || apiId.isEmpty())
        return say(QStringLiteral("--store-account needs --user and --api-id"), kBadUsage);
    if (isatty(STDIN_FILENO))
        std::fputs("Gateway password: ", stderr);
    std::string line;
    std::getline(std::cin, line);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    QString error;
    if (!AccountStore::store(installDir, user, QString::fromStdString(line), apiId, &error))
        return say(error, kNotSent);
    return say(QStringLiteral("The account %1 is stored in %2").arg(user, QDir::toNativeSeparators(installDir)), 0);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Sends one message through the gateway plug-in of the registered installation, or stores the\n"
                       "gateway account in that installation's Config.xml, where the plug-in reads it. To use\n"
                       "another installation, register it first with vantiro_setup --install-dir DIR."));
    parser.addHelpOption();
    const QCommandLineOption store(QStringLiteral("store-account"),
                                   QStringLiteral("Store the gateway account; the password is read from standard input."));
    const QCommandLineOption user(QStringLiteral("user"), QStringLiteral("Gateway user name."), QStringLiteral("name"));
    const QCommandLineOption apiId(QStringLiteral("api-id"), QStringLiteral("Gateway API ID."), QStringLiteral("id"));
    const MessageOptions messageOptions;
    parser.addOptions({store, user, apiId});
    parser.addOptions(messageOptions.options());
    parser.process(app);

    const QString dir = GetInstallPath();
    if (dir.isEmpty())
        return say(QStringLiteral("No installation is registered; register one with vantiro_setup --install-dir DIR"),
                   kBadUsage);
    if (parser.isSet(store))
        return storeAccount(dir, parser.value(user), parser.value(apiId));

    TrialMessage message;
    QString error;
    if (!messageOptions.read(parser, &message, &error))
        return say(error, kBadUsage);
    const PluginSender::Outcome outcome = PluginSender::send(dir, message);
    return say(outcome.report, outcome.sent ? 0 : kNotSent);
}
