/*
 * Turns the argument list into a CommandLine by matching each argument against one table,
 * kOptions. parseCommandLine splits an argument into name and value, find picks the row for the
 * name, and the row's set function stores the value in the result. A refused argument ends the
 * parse with a UsageError, so a caller gets either a complete CommandLine or none. The usage text
 * is a separate literal that is not built from the table, so a new option needs a row here and a
 * line there.
 */
#include "CommandLine.h"

#include <algorithm>

namespace {

struct Option {
    const char* name;
    const char* value;  // what the value is, for messages; nullptr: a flag
    // Called for flags as well, with an empty string that their lambdas ignore.
    void (*set)(CommandLine&, const std::string&);
};

int parseScale(const std::string& text)
{
    // At most two digits reach std::stoi, so it can neither overflow nor meet text it cannot read.
    // A sign, a blank or "100" leaves n at 0 and is refused below, while "08" passes as 8.
    const bool digits = !text.empty() && text.size() <= 2 && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    const int n = digits ? std::stoi(text) : 0;
    if (n < 1 || n > kMaxScale)
        throw UsageError("--scale: '" + text + "' is not a whole number from 1 to " + std::to_string(kMaxScale));
    return n;
}

const Option kOptions[] = {
    {"help", nullptr, [](CommandLine& c, const std::string&) { c.help = true; }},
    {"version", nullptr, [](CommandLine& c, const std::string&) { c.version = true; }},
    {"fullscreen", nullptr, [](CommandLine& c, const std::string&) { c.fullscreen = true; }},
    {"scale", "a number", [](CommandLine& c, const std::string& v) { c.scale = parseScale(v); }},
    {"record", "a file", [](CommandLine& c, const std::string& v) { c.record = v; }},
    {"play", "a file", [](CommandLine& c, const std::string& v) { c.play = v; }},
    {"verify", "a file", [](CommandLine& c, const std::string& v) { c.verify = v; }},
    {"data-home", nullptr, [](CommandLine& c, const std::string&) { c.dataHome = true; }},
};

const Option& find(const std::string& given)
{
    const Option* found = nullptr;
    for (const Option& o : kOptions) {
        const std::string name = o.name;
        if (name == given)
            return o;
        // The given text may be just the beginning of a name: "rec" finds record, but "ver" fits
        // both version and verify and is refused. An exact name has already returned above, so it
        // would win over a longer name that begins with it.
        if (name.compare(0, given.size(), given) == 0) {
            if (found)
                throw UsageError("option '--" + given + "' is ambiguous (see 'lovec --help')");
            found = &o;
        }
    }
    if (!found || given.empty())
        throw UsageError("unknown option '--" + given + "' (see 'lovec --help')");
    return *found;
}

}

CommandLine parseCommandLine(const std::vector<std::string>& args)
{
    CommandLine c;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--") {
            if (i + 1 < args.size())
                throw UsageError("unexpected argument '" + args[i + 1] + "' (see 'lovec --help')");
            break;
        }
        if (arg.size() < 2 || arg.compare(0, 2, "--") != 0) {
            if (arg.size() >= 2 && arg[0] == '-')
                throw UsageError("unknown option '" + arg + "' (see 'lovec --help')");
            throw UsageError("unexpected argument '" + arg + "' (see 'lovec --help')");
        }
        // For "--scale=3" eq is 7, and the 7 - 2 = 5 characters from position 2 give "scale". The
        // first "=" separates, so a file name after it may contain more of them.
        const size_t eq = arg.find('=');
        const Option& o = find(arg.substr(2, eq == std::string::npos ? std::string::npos : eq - 2));
        const std::string shown = std::string("--") + o.name;
        std::string value;
        if (!o.value) {
            if (eq != std::string::npos)
                throw UsageError("option '" + shown + "' takes no value");
        } else if (eq != std::string::npos) {
            value = arg.substr(eq + 1);
        } else if (i + 1 < args.size()) {
            // Takes the next argument whatever it looks like, even "--help", and the increment
            // keeps the loop from reading it again as an option.
            value = args[++i];
        } else {
            throw UsageError("option '" + shown + "' needs " + o.value);
        }
        // Catches "--play=" and an empty next argument, which count as no value.
        if (o.value && value.empty())
            throw UsageError("option '" + shown + "' needs " + o.value);
        o.set(c, value);
    }
    // Each has_value() adds 0 or 1. Counting after the loop makes the order of the options
    // irrelevant, and a repeated --record counts once, its last file replacing the earlier one.
    const int modes = c.record.has_value() + c.play.has_value() + c.verify.has_value();
    if (modes > 1)
        throw UsageError("only one of '--record', '--play' and '--verify' can be given");
    return c;
}

std::string usageText()
{
    return "Usage: lovec [OPTION]...\n"
           "A hunter hunts squirrels on a meadow: ten levels of 60 seconds, a shop between them.\n"
           "Every finished game is kept in $XDG_STATE_HOME/lovec/last.replay.\n"
           "\n"
           "      --record=FILE     also write the game to FILE when it is over\n"
           "      --play=FILE       show a recorded game in the window (Esc stops it)\n"
           "      --verify=FILE     play a recorded game without a window and check its outcome\n"
           "      --scale=N         show the game enlarged N times (1 to 16)\n"
           "      --fullscreen      start in fullscreen (F11 switches)\n"
           "      --data-home       play in $XDG_DATA_HOME/lovec (made where missing), as the\n"
           "                        desktop menu does, instead of the current directory\n"
           "      --help            show this help and end\n"
           "      --version         show the version and end\n"
           "\n"
           "Exit status: 0 on success, 1 when a replay cannot be read or does not match, 2 for a wrong\n"
           "command line.\n";
}
