/*
 * Runs the game as a child process and collects its exit code and error text. The constructor
 * forks and execs, waitExit polls for the end and reaps the child, and the destructor kills what
 * still runs. They share pid_, which is above zero only while there is a child to reap.
 */
#include "GameProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "Waiting.h"

GameProcess::GameProcess(const std::string& display, const std::filesystem::path& dir,
                         const std::map<std::string, std::optional<std::string>>& env, const std::vector<std::string>& args)
    : errors_(dir / "stderr.txt")
{
    // Made here, in the test's own fresh folder, and never through a link.
    const int err = open(errors_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    pid_ = fork();
    if (pid_ == 0) {
        if (chdir(dir.c_str()) != 0)
            _exit(126);
        // The copy on descriptor 2 stays open across execv, while err itself closes there.
        if (err >= 0)
            dup2(err, 2);
        setenv("DISPLAY", display.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("XDG_STATE_HOME", dir.c_str(), 1);
        // The X11 driver that SDL loads keeps memory to the end; the headless tests look for leaks
        // of our own.
        std::string asan = getenv("ASAN_OPTIONS") ? getenv("ASAN_OPTIONS") : "";
        setenv("ASAN_OPTIONS", (asan + ":detect_leaks=0:fast_unwind_on_malloc=1").c_str(), 1);
        // Applied last, so that the caller's values win over those set above.
        for (const auto& [name, value] : env) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        std::vector<char*> argv{const_cast<char*>(LOVEC_EXE)};
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(LOVEC_EXE, argv.data());
        // Reached only when execv fails. _exit leaves the test's own exit handlers and copied
        // output buffers alone.
        _exit(127);
    }
    if (err >= 0)
        close(err);
}

GameProcess::~GameProcess()
{
    // WNOHANG gives 0 while the child still runs; one that has ended is reaped by this call.
    if (pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

int GameProcess::waitExit()
{
    int status = 0;
    const bool ended = pid_ > 0 && waitFor([&] { return waitpid(pid_, &status, WNOHANG) == pid_; });
    if (!ended)
        return -1;
    // The child is reaped and its number may be used again, so the destructor must not signal it.
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string GameProcess::errorOutput() const
{
    std::ifstream in(errors_);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
