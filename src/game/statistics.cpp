#include "statistics.h"

#include <cmath>

namespace slots {

std::optional<long long> returnPercentage(std::int32_t total, std::int32_t wager) {
    if (wager == 0) return std::nullopt;
    return static_cast<long long>(std::floor(static_cast<double>(total) / wager * 100.0));
}

} // namespace slots
