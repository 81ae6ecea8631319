#pragma once
// The command line of slots-math.

#include <cstdint>
#include <string>
#include <variant>

#include "simulate.h"

namespace slots::math {

struct ExactCommand {
    int lines = 25;
    int bet = 1;
    bool json = false;
};

struct SimulateCommand {
    SimConfig config;
    bool json = false;
};

struct HelpCommand {};

// What the arguments ask for, or the one line that says what is wrong.
struct UsageError {
    std::string message;
};

using Command = std::variant<ExactCommand, SimulateCommand, HelpCommand, UsageError>;

// argv[0] is the program; the rest are the arguments.
Command parseCommand(int argc, const char* const* argv);

extern const char* const kUsage;

} // namespace slots::math
