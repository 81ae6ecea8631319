#pragma once
// The figures as one JSON object or as a small table for a person.

#include <string>

#include "exact.h"
#include "simulate.h"

namespace slots::math {

std::string exactJson(const ExactReport& r);
std::string exactText(const ExactReport& r);

std::string simulateJson(const SimConfig& config, const SimTotals& totals);
std::string simulateText(const SimConfig& config, const SimTotals& totals);

// Name of an ordinary symbol as the pay table calls it.
const char* symbolName(int symbol);

} // namespace slots::math
