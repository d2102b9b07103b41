/*
 * Works out from the options which gateway an account command is about and whether it checks the
 * stored account or stores a new one. Control enters at run(), which refuses options that do not
 * go together before a password is read or a gateway asked. Kannel accounts are handed on to
 * KannelAccountCommand, while Clickatell accounts are handled here by checkClickatell() and
 * storeClickatell(). Both Clickatell paths get the balance from GatewayAccount::check() and wipe
 * the account's password before they report.
 */
#include "cli/AccountCommand.h"

#include "cli/CommandLine.h"
#include "cli/GatewayAccount.h"
#include "cli/GatewayOption.h"
#include "cli/KannelAccountCommand.h"
#include "cli/PasswordInput.h"
#include "gateway/GatewayConfig.h"
#include "shared/ConfigNames.h"
#include "shared/InstallPath.h"

#include <QDir>

namespace {

const QString kDescription = QStringLiteral(
    "Stores a gateway account in the Config.xml of the registered installation, where the gateway plug-ins\n"
    "read it, or checks the account stored there. The password is read from standard input, or asked for on a\n"
    "terminal, and stored protected; an account the gateway refuses is not stored. Storing an account makes its\n"
    "gateway the one messages go through.\n"
    "Clickatell: with --user and --api-id the account is checked and stored and its balance shown; without\n"
    "them the stored account is checked.\n"
    "Kannel (--gateway kannel): with --user (and --url of Kannel's sendsms, --from for the default sender) the\n"
    "account is checked with Kannel and stored; without them the stored one is checked. The check sends no\n"
    "message. The address must be https://, or http:// to this computer.\n"
    "Without --gateway: --api-id means clickatell, --url or --from kannel, otherwise the gateway Config.xml\n"
    "names. To use another installation, register it first with vantiro_setup --install-dir DIR.");

QString balanceLine(const QString &user, const GatewayAccount::Balance &balance)
{
    // Both values go in with one arg() call, so a "%2" inside the user name is not taken for the
    // place of the balance.
    return QStringLiteral("The account %1 has a balance of %2 credits.").arg(user, balance.credits);
}

// Signs in with the account and prints its balance.
int showBalance(GatewayAccountData &account)
{
    const GatewayAccount::Balance balance = GatewayAccount::check(account);
    // Wiped before the result is looked at, so the failing path is covered too; the user name is
    // still needed below.
    account.wipePassword();
    if (!balance.error.isEmpty())
        return CommandLine::fail(QStringLiteral("vantiro account: ") + balance.error);
    CommandLine::say(balanceLine(account.user, balance));
    return CommandLine::kSucceeded;
}

// Checks the stored Clickatell account and prints its balance.
int checkClickatell(const QString &dir)
{
    Result<GatewayAccountData> stored = GatewayConfig::ofInstallation(dir).readAccount(ConfigNames::kPluginCode);
    if (!stored)
        return CommandLine::fail(QStringLiteral("vantiro account: ") + stored.message());
    // Reading can succeed and still give no account, so the fields a check needs are tested as
    // well.
    if (stored.value().user.isEmpty() || stored.value().apiId.isEmpty())
        return CommandLine::fail(QStringLiteral("vantiro account: no account is stored in %1; store one with --user and --api-id")
                                     .arg(QDir::toNativeSeparators(dir)));
    // Passed by reference: showBalance() wipes the password held in this very result.
    return showBalance(stored.value());
}

// Checks the Clickatell account (unless offline) and stores it, making Clickatell the
// gateway messages go through.
int storeClickatell(const QString &dir, const QString &user, const QString &apiId, bool offline)
{
    QString password = PasswordInput::read(QStringLiteral("Gateway password: "));
    // An empty password ends the command before the gateway is asked or Config.xml is touched.
    if (password.isEmpty())
        return CommandLine::fail(QStringLiteral("vantiro account: no password was given on standard input; nothing is stored"));
    GatewayAccountData account{user, password, apiId};
    password.fill(QChar(0));
    // An account the gateway refuses never replaces the one stored before.
    GatewayAccount::Balance balance;
    // With --offline the balance keeps its default, empty error, so the steps below go on to store
    // the account unchecked.
    if (!offline)
        balance = GatewayAccount::check(account);
    QString error = balance.error.isEmpty() ? QString() : balance.error + QStringLiteral("; nothing is stored");
    const GatewayConfig config = GatewayConfig::ofInstallation(dir);
    // Each step runs only while the error is still empty. The account is stored before its gateway
    // is chosen, so messages are not switched to Clickatell when its account could not be written.
    if (error.isEmpty())
        error = config.storeAccount(ConfigNames::kPluginCode, account).message();
    if (error.isEmpty())
        error = config.storeGateway(ConfigNames::kPluginCode).message();
    // One wipe serves success and failure alike, because the errors above are collected instead of
    // returned at once.
    account.wipePassword();
    if (!error.isEmpty())
        return CommandLine::fail(QStringLiteral("vantiro account: ") + error);
    CommandLine::say(QStringLiteral("The account %1 is stored in %2.").arg(user, QDir::toNativeSeparators(dir)));
    if (!offline)
        CommandLine::say(balanceLine(user, balance));
    return CommandLine::kSucceeded;
}

} // namespace

// The order of the refusals matters: the options are parsed first, then the installation is found,
// as Config.xml there may have to name the gateway, and then the options are held against that
// gateway.
int AccountCommand::run(const QStringList &arguments)
{
    CommandLine command(QStringLiteral("account"), kDescription,
                        QStringLiteral("[--gateway NAME] [--user NAME (--api-id ID | [--url URL] [--from SENDER]) [--offline]]"));
    const QCommandLineOption user(QStringLiteral("user"), QStringLiteral("The gateway user name to store."),
                                  QStringLiteral("NAME"));
    const QCommandLineOption apiId(QStringLiteral("api-id"), QStringLiteral("The Clickatell API ID to store."),
                                   QStringLiteral("ID"));
    const QCommandLineOption url(QStringLiteral("url"),
                                 QStringLiteral("The address of Kannel's sendsms (default: the stored one, else %1).")
                                     .arg(KannelSettings::kDefaultUrl),
                                 QStringLiteral("URL"));
    const QCommandLineOption from(QStringLiteral("from"), QStringLiteral("The sender Kannel messages carry by default (default: the stored one)."),
                                  QStringLiteral("SENDER"));
    const QCommandLineOption offline(QStringLiteral("offline"),
                                     QStringLiteral("Store the account without asking the gateway."));
    const GatewayOption gatewayOption;
    command.parser().addOptions({user, apiId, url, from, offline});
    gatewayOption.addTo(command.parser());
    // False covers both printed help and refused arguments; status() tells the two apart for the
    // exit status.
    if (!command.parse(arguments))
        return command.status();
    const QCommandLineParser &parser = command.parser();
    // The stray word may be the password itself, so the message does not repeat it.
    if (!parser.positionalArguments().isEmpty())
        return CommandLine::fail(QStringLiteral("vantiro account: the password is never an argument; give it on standard input"));

    const QString dir = GetInstallPath();
    if (dir.isEmpty())
        return CommandLine::fail(
            QStringLiteral("vantiro account: no installation is registered; register one with vantiro_setup --install-dir DIR"));
    // Without --gateway the options say whose account it is, and otherwise Config.xml does.
    Result<GatewayKind> gateway = Result<GatewayKind>::success(GatewayKind::clickatell());
    // Config.xml is consulted when no option hints at a gateway: --user alone reads it, --url
    // alone means Kannel. With --api-id and --url together the initial Clickatell stays, and the
    // check for --url further down refuses the mixture.
    if (gatewayOption.given(parser) || !(parser.isSet(apiId) || parser.isSet(url) || parser.isSet(from)))
        gateway = gatewayOption.read(parser, dir);
    else if (!parser.isSet(apiId))
        gateway = Result<GatewayKind>::success(GatewayKind::kannel());
    if (!gateway)
        return CommandLine::fail(QStringLiteral("vantiro account: ") + gateway.message());

    if (gateway.value().code == GatewayKind::kannel().code) {
        if (parser.isSet(apiId))
            return CommandLine::fail(QStringLiteral("vantiro account: --api-id goes with --gateway clickatell"));
        // Any one of the three options means storing, so --from alone changes an account and does
        // not check it.
        if (!parser.isSet(user) && !parser.isSet(url) && !parser.isSet(from)) {
            if (parser.isSet(offline))
                return CommandLine::fail(QStringLiteral("vantiro account: --offline goes with --user"));
            return KannelAccountCommand::check(dir);
        }
        // An option left out stays nullopt, which differs from one given with an empty value:
        // --from "" passes an empty string. The user has no such difference; left out, it is an
        // empty string too.
        KannelAccountCommand::Given given{parser.value(user), std::nullopt, std::nullopt};
        if (parser.isSet(url))
            given.url = parser.value(url);
        if (parser.isSet(from))
            given.from = parser.value(from);
        return KannelAccountCommand::store(dir, given, parser.isSet(offline));
    }
    // Reached for gateways other than Kannel, for instance with --gateway clickatell --url.
    if (parser.isSet(url) || parser.isSet(from))
        return CommandLine::fail(QStringLiteral("vantiro account: --url and --from go with --gateway kannel"));
    // Either option counts, so --user without --api-id gets the message about needing both instead
    // of a check of the stored account.
    const bool storing = parser.isSet(user) || parser.isSet(apiId);
    if (!storing) {
        if (parser.isSet(offline))
            return CommandLine::fail(QStringLiteral("vantiro account: --offline goes with --user and --api-id"));
        return checkClickatell(dir);
    }
    // Tests the values and not isSet(), so that --user "" is refused like a missing --user.
    if (parser.value(user).isEmpty() || parser.value(apiId).isEmpty())
        return CommandLine::fail(QStringLiteral("vantiro account: storing an account needs both --user and --api-id"));
    return storeClickatell(dir, parser.value(user), parser.value(apiId), parser.isSet(offline));
}
