#include "cli/AccountCommand.h"

#include "cli/CommandLine.h"
#include "cli/GatewayAccount.h"
#include "cli/PasswordInput.h"
#include "gateway/GatewayConfig.h"
#include "shared/ConfigNames.h"
#include "shared/InstallPath.h"

#include <QDir>

namespace {

const QString kDescription = QStringLiteral(
    "Stores the gateway account in the Config.xml of the registered installation, where the gateway plug-in\n"
    "reads it, or checks the account stored there, and shows its balance. With --user and --api-id the account\n"
    "is checked with the gateway and stored: the password is read from standard input, or asked for on a\n"
    "terminal, and stored protected; an account the gateway refuses is not stored.\n"
    "Without them the stored account is checked. To use another installation, register it first with\n"
    "vantiro_setup --install-dir DIR.");

QString balanceLine(const QString &user, const GatewayAccount::Balance &balance)
{
    return QStringLiteral("The account %1 has a balance of %2 credits.").arg(user, balance.credits);
}

// Signs in with the account and prints its balance.
int showBalance(GatewayAccountData &account)
{
    const GatewayAccount::Balance balance = GatewayAccount::check(account);
    account.wipePassword();
    if (!balance.error.isEmpty())
        return CommandLine::fail(QStringLiteral("vantiro account: ") + balance.error);
    CommandLine::say(balanceLine(account.user, balance));
    return CommandLine::kSucceeded;
}

} // namespace

int AccountCommand::run(const QStringList &arguments)
{
    CommandLine command(QStringLiteral("account"), kDescription, QStringLiteral("[--user NAME --api-id ID [--offline]]"));
    const QCommandLineOption user(QStringLiteral("user"), QStringLiteral("The gateway user name to store."),
                                  QStringLiteral("NAME"));
    const QCommandLineOption apiId(QStringLiteral("api-id"), QStringLiteral("The gateway API ID to store."),
                                   QStringLiteral("ID"));
    const QCommandLineOption offline(QStringLiteral("offline"),
                                     QStringLiteral("Store the account without asking the gateway."));
    command.parser().addOptions({user, apiId, offline});
    if (!command.parse(arguments))
        return command.status();
    const QCommandLineParser &parser = command.parser();
    if (!parser.positionalArguments().isEmpty())
        return CommandLine::fail(QStringLiteral("vantiro account: the password is never an argument; give it on standard input"));

    const QString dir = GetInstallPath();
    if (dir.isEmpty())
        return CommandLine::fail(
            QStringLiteral("vantiro account: no installation is registered; register one with vantiro_setup --install-dir DIR"));
    const bool storing = parser.isSet(user) || parser.isSet(apiId);
    if (!storing) {
        if (parser.isSet(offline))
            return CommandLine::fail(QStringLiteral("vantiro account: --offline goes with --user and --api-id"));
        Result<GatewayAccountData> stored = GatewayConfig::ofInstallation(dir).readAccount(ConfigNames::kPluginCode);
        if (!stored)
            return CommandLine::fail(QStringLiteral("vantiro account: ") + stored.message());
        if (stored.value().user.isEmpty() || stored.value().apiId.isEmpty())
            return CommandLine::fail(QStringLiteral("vantiro account: no account is stored in %1; store one with --user and --api-id")
                                         .arg(QDir::toNativeSeparators(dir)));
        return showBalance(stored.value());
    }
    if (parser.value(user).isEmpty() || parser.value(apiId).isEmpty())
        return CommandLine::fail(QStringLiteral("vantiro account: storing an account needs both --user and --api-id"));

    QString password = PasswordInput::read(QStringLiteral("Gateway password: "));
    if (password.isEmpty())
        return CommandLine::fail(QStringLiteral("vantiro account: no password was given on standard input; nothing is stored"));
    GatewayAccountData account{parser.value(user), password, parser.value(apiId)};
    password.fill(QChar(0));
    // An account the gateway refuses never replaces the one stored before.
    GatewayAccount::Balance balance;
    if (!parser.isSet(offline))
        balance = GatewayAccount::check(account);
    QString error = balance.error.isEmpty() ? QString() : balance.error + QStringLiteral("; nothing is stored");
    if (error.isEmpty())
        error = GatewayConfig::ofInstallation(dir).storeAccount(ConfigNames::kPluginCode, account).message();
    account.wipePassword();
    if (!error.isEmpty())
        return CommandLine::fail(QStringLiteral("vantiro account: ") + error);
    CommandLine::say(QStringLiteral("The account %1 is stored in %2.").arg(parser.value(user), QDir::toNativeSeparators(dir)));
    if (!parser.isSet(offline))
        CommandLine::say(balanceLine(parser.value(user), balance));
    return CommandLine::kSucceeded;
}
