# Writes the pay table's return figures: runs the built slots-math once per
# payout level and keeps what it prints as a C++ header.
#
#   cmake -DSLOTS_MATH=<slots-math> -DOUT=<header> -DSPINS=<n> -DSEED=<s> -P odds.cmake
#
# The return at a payout level depends on holds, the level's redraw and the
# free games, which only `simulate` plays (`exact` counts a machine without
# them), so the figures are a fixed-seed simulation: the same on every build.
cmake_minimum_required(VERSION 3.25)

foreach(var SLOTS_MATH OUT SPINS SEED)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "odds.cmake: ${var} is not set")
  endif()
endforeach()

set(lines 25)
set(bet 1)
set(rows "")
foreach(level 5 3 2)
  set(command "${SLOTS_MATH}" simulate --payout ${level} --spins ${SPINS} --seed ${SEED} --lines ${lines} --bet ${bet} --json)
  execute_process(COMMAND ${command} OUTPUT_VARIABLE json ERROR_VARIABLE errors RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "odds.cmake: slots-math failed (${status}) at payout level ${level}: ${errors}")
  endif()
  string(JSON rtp ERROR_VARIABLE bad GET "${json}" rtp)
  string(JSON low ERROR_VARIABLE bad_low GET "${json}" rtp_ci95 0)
  string(JSON high ERROR_VARIABLE bad_high GET "${json}" rtp_ci95 1)
  if(bad OR bad_low OR bad_high)
    message(FATAL_ERROR "odds.cmake: no rtp in what slots-math printed at payout level ${level}: ${json}")
  endif()
  string(APPEND rows "    {${level}, ${rtp}, ${low}, ${high}},\n")
endforeach()

set(text "// Written at build time by tools/slots-math/odds.cmake from what
// `slots-math simulate --payout P --spins ${SPINS} --seed ${SEED} --lines ${lines} --bet ${bet} --json`
// printed at each payout level P. Not to be edited: the build writes it again.
#pragma once

namespace slots::odds {

inline constexpr unsigned long long kSpins = ${SPINS}ULL;
inline constexpr unsigned long long kSeed = ${SEED}ULL;
inline constexpr int kLines = ${lines};
inline constexpr int kBet = ${bet};

struct LevelReturn {
    int level;
    double rtp;              // credited / staked
    double rtpLow, rtpHigh;  // its 95 % interval
};

inline constexpr LevelReturn kReturns[] = {
${rows}};

} // namespace slots::odds
")
file(WRITE "${OUT}" "${text}")
