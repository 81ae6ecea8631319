#include "commandline.h"

#include <array>
#include <string_view>

namespace slots::app {

namespace {

// Qt's options the game lets through; each takes the next argument as its value.
constexpr std::array<std::string_view, 5> kQtOptions{"platform", "display", "name", "style", "session"};

// "platform" for -platform or --platform; empty for anything else.
std::string_view qtOption(std::string_view arg)
{
    if (arg.size() < 2 || arg[0] != '-') return {};
    arg.remove_prefix(arg[1] == '-' ? 2 : 1);
    for (std::string_view o : kQtOptions)
        if (arg == o) return o;
    return {};
}

} // namespace

std::string usageLine()
{
    return "usage: slots_zel [--help | --version]  -- the play-money slot machine; also takes Qt's -platform, "
           "-display, -name, -style and -session with their values";
}

CommandLine readCommandLine(const std::vector<std::string>& args)
{
    CommandLine line;
    bool help = false, version = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help") {
            help = true;
        } else if (arg == "--version") {
            version = true;
        } else if (const std::string_view option = qtOption(arg); !option.empty()) {
            if (i + 1 >= args.size())
                return {CommandLine::Action::Refuse, "slots_zel: " + arg + " needs a value (see slots_zel --help)"};
            ++i;
            if (option == "platform" || option == "display") line.displayGiven = true;
        } else {
            return {CommandLine::Action::Refuse, "slots_zel: unknown argument '" + arg + "' (see slots_zel --help)"};
        }
    }
    if (help) line.action = CommandLine::Action::Help;
    else if (version) line.action = CommandLine::Action::Version;
    return line;
}

} // namespace slots::app
