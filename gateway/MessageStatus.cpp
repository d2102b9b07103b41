/*
 * Translates the gateway's status codes into an outcome and into words. Both answers come from the
 * same table, so they agree on which codes are known, and an unknown code is not an error for
 * either of them.
 */
#include "gateway/MessageStatus.h"

#include <array>

namespace {

struct Meaning
{
    const char *code;
    MessageStatus::Outcome outcome;
    const char *words;
};

using Outcome = MessageStatus::Outcome;

// The count is part of the type, so a new row needs it raised as well; a count above the number of
// rows would leave entries with null texts.
constexpr std::array<Meaning, 12> kMeanings{{
    {"001", Outcome::Pending, "the gateway cannot tell yet"},
    {"002", Outcome::Pending, "queued to be tried again"},
    {"003", Outcome::Pending, "passed on to the network"},
    {"004", Outcome::Delivered, "received by the handset"},
    {"005", Outcome::Failed, "the message itself was in error"},
    {"006", Outcome::Cancelled, "cancelled by the gateway"},
    {"007", Outcome::Failed, "the handset could not take it"},
    {"008", Outcome::Pending, "received by the gateway"},
    {"009", Outcome::Failed, "the network could not route it"},
    {"010", Outcome::Expired, "expired before it could be passed on"},
    {"011", Outcome::Pending, "waiting for its delivery time"},
    {"012", Outcome::Failed, "the account's credit does not cover it"},
}};

const Meaning *meaningOf(const QString &code)
{
    // The whole text has to match, leading zeros included: "007" is found, "7" is not.
    for (const Meaning &meaning : kMeanings)
        if (code == QLatin1String(meaning.code))
            return &meaning;
    return nullptr;
}

} // namespace

MessageStatus::Outcome MessageStatus::outcomeOf(const QString &code)
{
    const Meaning *meaning = meaningOf(code);
    // An unknown code counts as Pending, so that a message is not taken as finished on a code
    // without a known meaning.
    return meaning ? meaning->outcome : Outcome::Pending;
}

QString MessageStatus::describe(const QString &code)
{
    const Meaning *meaning = meaningOf(code);
    // The code itself always leads, so an unknown one such as "099" can still be read from the
    // text.
    return code + QStringLiteral(": ")
           + (meaning ? QString::fromLatin1(meaning->words) : QStringLiteral("a status this program does not know"));
}
