#pragma once
// The game's command line, read before Qt starts: --help and --version work
// without a display, and a mistyped argument is refused instead of ignored.

#include <string>
#include <vector>

namespace slots::app {

struct CommandLine {
    enum class Action { Play, Help, Version, Refuse };
    Action action = Action::Play;
    // For Refuse: the one line that says what is wrong.
    std::string message;
    // Set by -platform or -display: Qt is told where to draw, so the game
    // need not look for DISPLAY or WAYLAND_DISPLAY.
    bool displayGiven = false;
};

// args are argv[1..]. Qt's own options that a desktop or a session manager
// may pass (-platform, -display, -name, -style, -session, each with its value,
// with one dash or two) are let through for QApplication to take.
CommandLine readCommandLine(const std::vector<std::string>& args);

// The one line --help prints.
std::string usageLine();

} // namespace slots::app
