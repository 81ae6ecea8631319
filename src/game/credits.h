#pragma once
// Money going into the machine.

#include "machinestate.h"

namespace slots {

inline constexpr int kCoinCents = 20;
inline constexpr int kNoteCents = 5000;
inline constexpr int kNoteCreditLimit = 50000;

// A coin is always taken.
void insertCoin(PlayerRecord& g);
// A note is taken only while the credit after it stays within the limit.
bool insertNote(PlayerRecord& g);

} // namespace slots
