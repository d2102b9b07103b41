#pragma once

#include <QString>

#include <optional>

// Where one SMS part of a message to one recipient stands. A part goes queued → submitting
// (marked before the gateway is called) → accepted (the gateway took it) → delivered,
// failed or expired (as delivery reports say); a gateway's refusal makes it failed at once.
// A part found submitting after the sender died is unknown: it may or may not have gone out,
// so it is never sent again unless the user asks. A queued part can be cancelled.
enum class PartState { Queued, Submitting, Accepted, Delivered, Failed, Expired, Unknown, Cancelled };

namespace PartStates {
// The word stored in the database and shown to users ("queued", "submitting", ...).
QString name(PartState state);
std::optional<PartState> fromName(const QString &name);
// True for a state no delivery report or send changes any more.
bool isFinal(PartState state);
} // namespace PartStates
