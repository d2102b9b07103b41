/*
 * Translates part states to and from their words through one table, so both directions agree, and
 * tells which states are final.
 */
#include "outbox/PartState.h"

#include <array>
#include <utility>

namespace {

// Databases already written hold these words: once one is changed here, fromName no longer
// recognises the old one.
constexpr std::array<std::pair<PartState, const char *>, 8> kNames{{
    {PartState::Queued, "queued"},
    {PartState::Submitting, "submitting"},
    {PartState::Accepted, "accepted"},
    {PartState::Delivered, "delivered"},
    {PartState::Failed, "failed"},
    {PartState::Expired, "expired"},
    {PartState::Unknown, "unknown"},
    {PartState::Cancelled, "cancelled"},
}};

} // namespace

QString PartStates::name(PartState state)
{
    for (const auto &[value, word] : kNames)
        if (value == state)
            return QString::fromLatin1(word);
    return QString();
}

// The match is exact, case included: "queued" gives Queued, while "Queued" or an empty string
// gives nothing.
std::optional<PartState> PartStates::fromName(const QString &name)
{
    for (const auto &[value, word] : kNames)
        if (name == QLatin1String(word))
            return value;
    return std::nullopt;
}

bool PartStates::isFinal(PartState state)
{
    // Unknown is left out, since such a part may or may not have gone out.
    return state == PartState::Delivered || state == PartState::Failed || state == PartState::Expired
           || state == PartState::Cancelled;
}
