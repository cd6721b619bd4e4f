#pragma once
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// The program's options, in the GNU form: long options, each value either after "=" or as the next
// argument, any unambiguous beginning of an option's name, "--" ending the options.
struct CommandLine {
    bool help = false, version = false, fullscreen = false;
    bool dataHome = false;  // play in the player's data folder, as the desktop menu starts the game
    std::optional<int> scale;  // 1..kMaxScale
    std::optional<std::string> record, play, verify;
};

constexpr int kMaxScale = 16;

// An unknown option, a missing or bad value, an argument that is no option, or options that
// cannot go together: the text is one line that says which.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

CommandLine parseCommandLine(const std::vector<std::string>& arguments);

// What --help prints.
std::string usageText();
