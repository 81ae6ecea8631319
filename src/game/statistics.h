#pragma once
// Figures the options window shows about a player.

#include <cstdint>
#include <optional>

namespace slots {

// total / wager x 100, rounded down; nothing when wager is 0.
std::optional<long long> returnPercentage(std::int32_t total, std::int32_t wager);

} // namespace slots
