/*
 * Stores a Kannel account in an installation's Config.xml, or checks the one already there. Both
 * paths start from the settings readKannel gives and put them to Kannel through refusal, whose
 * empty text means the account was accepted. Storing goes through its cheap checks first, then
 * asks for the password, then asks Kannel, and writes only when nothing has objected.
 */
#include "cli/KannelAccountCommand.h"

#include "cli/CommandLine.h"
#include "cli/PasswordInput.h"
#include "gateway/GatewayConfig.h"
#include "gateway/KannelCheck.h"
#include "gateway/KannelTransport.h"
#include "shared/ConfigNames.h"

#include <QDir>

namespace {

const QString kCommand = QStringLiteral("vantiro account: ");

// Why Kannel did not take the account, worded for a terminal; empty when it did.
QString refusal(const KannelSettings &settings, const ProxySettings &proxy)
{
    const KannelCheck::Outcome outcome = KannelCheck::run(settings, proxy);
    using Stage = KannelCheck::Outcome::Stage;
    switch (outcome.stage) {
    case Stage::Accepted:
        return QString();
    case Stage::Refused:
        return QStringLiteral("Kannel refused the account %1: %2").arg(settings.user, outcome.reason);
    case Stage::Unreachable:
        return QStringLiteral("Kannel at %1 could not be asked about the account %2: %3")
            .arg(settings.url, settings.user, outcome.reason);
    // These two outcomes fall through to the last return, which passes the reason on without
    // adding the user or the address. As the switch has no default label, a compiler can warn when
    // Stage gains a value that is not handled here.
    case Stage::AddressRefused:
    case Stage::NotSendsms:
        break;
    }
    return outcome.reason;
}

ProxySettings proxyOf(const GatewayConfig &config)
{
    return config.readProxy().settings;
}

QString acceptedLine(const KannelSettings &settings)
{
    return QStringLiteral("Kannel at %1 accepts the account %2.").arg(settings.url, settings.user);
}

} // namespace

int KannelAccountCommand::store(const QString &installDir, const Given &given, bool offline)
{
    if (given.user.isEmpty())
        return CommandLine::fail(kCommand + QStringLiteral("storing a Kannel account needs --user"));
    const GatewayConfig config = GatewayConfig::ofInstallation(installDir);
    // The stored settings fill in whatever the command line left out. When they cannot be read the
    // command ends here, before anything is written to Config.xml.
    Result<KannelSettings> stored = config.readKannel();
    if (!stored)
        return CommandLine::fail(kCommand + stored.message() + QStringLiteral("; nothing is stored"));
    // Only the address and sender are taken from the stored settings, so the old password is
    // cleared before the prompt and the exchange with Kannel, both of which can take a while.
    stored.value().wipePassword();
    KannelSettings settings;
    settings.user = given.user;
    // value_or looks at whether a value was given, not at whether it is empty: an absent sender
    // keeps the stored one, while a sender given as an empty string replaces it.
    settings.url = given.url.value_or(stored.value().url);
    settings.from = given.from.value_or(stored.value().from);
    // Checked before the password is read, so nobody types a password for an address that is then
    // turned down.
    if (const QString address = KannelTransport::addressRefusal(settings.url); !address.isEmpty())
        return CommandLine::fail(kCommand + address + QStringLiteral("; nothing is stored"));
    settings.password = PasswordInput::read(QStringLiteral("Kannel password: "));
    if (settings.password.isEmpty())
        return CommandLine::fail(kCommand + QStringLiteral("no password was given on standard input; nothing is stored"));
    // From here error carries the state of the whole sequence: each later step runs only while it
    // is empty. Offline it starts empty, so the account is stored without Kannel having been
    // asked. The "nothing is stored" ending belongs to a refusal alone, because once writing has
    // begun it might no longer be true.
    QString error = offline ? QString() : refusal(settings, proxyOf(config));
    if (!error.isEmpty())
        error += QStringLiteral("; nothing is stored");
    // The account is written before Kannel is made the gateway. If this write fails, the choice of
    // gateway stays as it was; in the other order, messages could be directed to Kannel without
    // its account being stored. If only the second write fails, the account is stored but the
    // gateway is not switched.
    if (error.isEmpty())
        error = config.storeKannel(settings).message();
    if (error.isEmpty())
        error = config.storeGateway(ConfigNames::kKannelCode).message();
    // Placed before the error test so that success and failure both pass through it; the messages
    // below need only the user and the address.
    settings.wipePassword();
    if (!error.isEmpty())
        return CommandLine::fail(kCommand + error);
    if (!offline)
        CommandLine::say(acceptedLine(settings));
    CommandLine::say(QStringLiteral("The Kannel account %1 is stored in %2; messages go through Kannel.")
                         .arg(settings.user, QDir::toNativeSeparators(installDir)));
    return CommandLine::kSucceeded;
}

int KannelAccountCommand::check(const QString &installDir)
{
    const GatewayConfig config = GatewayConfig::ofInstallation(installDir);
    Result<KannelSettings> stored = config.readKannel();
    if (!stored)
        return CommandLine::fail(kCommand + stored.message());
    // A reference rather than a copy, so that wipePassword below clears the password in the
    // settings that were read and leaves no second one behind.
    KannelSettings &settings = stored.value();
    // Settings can be read without error and still hold no full account; that case gets a hint on
    // how to store one instead of a failed exchange with Kannel.
    if (!settings.complete())
        return CommandLine::fail(kCommand + QStringLiteral("no Kannel account is stored in %1; store one with --gateway "
                                                           "kannel --url URL --user NAME")
                                                .arg(QDir::toNativeSeparators(installDir)));
    const QString error = refusal(settings, proxyOf(config));
    settings.wipePassword();
    if (!error.isEmpty())
        return CommandLine::fail(kCommand + error);
    CommandLine::say(acceptedLine(settings));
    return CommandLine::kSucceeded;
}
