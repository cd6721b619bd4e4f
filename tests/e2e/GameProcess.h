#pragma once
#include <sys/types.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The real executable, started in a folder of its own on a given X display. Its standard error
// goes to a file there. The process is killed when the object goes, if it still runs.
class GameProcess {
public:
    // env: variables to set (a value) or remove (none) on top of the test's environment; the
    // display is set unless env says otherwise, and the state folder (the last game's replay) is
    // the given folder. args: the command line after the program's name.
    GameProcess(const std::string& display, const std::filesystem::path& dir,
                const std::map<std::string, std::optional<std::string>>& env = {}, const std::vector<std::string>& args = {});
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;

    // Waits for the game to end; its exit code, or -1 when it does not end within the timeout or
    // ends by a signal.
    int waitExit();
    std::string errorOutput() const;

private:
    pid_t pid_ = -1;
    std::filesystem::path errors_;
};
