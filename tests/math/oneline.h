#pragma once
// The enumeration at one line and 2 coins, made once for every test that
// reads it.

#include "exact.h"

namespace slots::math::test {

inline constexpr int kOneLineBet = 2;

inline const ExactReport& oneLineReport() {
    static const ExactReport report = exactReport(1, kOneLineBet);
    return report;
}

} // namespace slots::math::test
