#pragma once

// What a gateway's settings dialog ends with when the user asks for the other gateway's
// settings instead: the wizard then opens those (nothing was stored).
namespace GatewaySwitch {

inline constexpr int kOtherGateway = 2;

} // namespace GatewaySwitch
