#include "WaylandSession.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "Waiting.h"

WaylandSession::WaylandSession(int width, int height, int scale, const std::string& layout) : x_(width * scale + 100, height * scale + 100)
{
    if (!x_.ok()) {
        whyNot_ = "no Xvfb";
        return;
    }
    // The compositor takes the X server's keyboard layout.
    if (x_.run("setxkbmap " + layout) != 0) {
        whyNot_ = "setxkbmap cannot set the layout " + layout;
        return;
    }
    // The compositor's socket and lock go into a runtime folder of the test's own, private as the
    // protocol asks.
    chmod(runtime_.path().c_str(), 0700);
    const std::string w = "--width=" + std::to_string(width), h = "--height=" + std::to_string(height);
    const std::string s = "--scale=" + std::to_string(scale), sock = "--socket=" + socket_;
    const std::string log = (runtime_.path() / "weston.log").string();
    // No panel: nothing of the compositor's own to start by a stray click, or to cover a window.
    const std::string config = (runtime_.path() / "weston.ini").string();
    std::ofstream(config) << "[core]\nidle-time=0\n[shell]\npanel-position=none\nlocking=false\n";
    const std::string configArg = "--config=" + config;
    pointerX_ = width * scale + 50;
    pointerY_ = height * scale + 50;
    pid_ = fork();
    if (pid_ == 0) {
        setenv("DISPLAY", x_.displayName().c_str(), 1);
        setenv("XDG_RUNTIME_DIR", runtime_.path().c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        const std::string logArg = "--log=" + log;
        execlp("weston", "weston", "--backend=x11-backend.so", w.c_str(), h.c_str(), s.c_str(), sock.c_str(), configArg.c_str(),
               // Its GL renderer shows clients' pictures black in a window of Xvfb.
               "--use-pixman", logArg.c_str(), nullptr);
        _exit(127);
    }
    if (pid_ < 0) {
        whyNot_ = "cannot start weston";
        return;
    }
    const bool up = waitFor([&] {
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
            pid_ = -1;
            return true;
        }
        return std::filesystem::exists(runtime_.path() / socket_) && (output_ = x_.window("Weston Compositor - screen0")) != 0;
    });
    if (!up || pid_ < 0) {
        output_ = 0;
        std::ifstream in(log);
        whyNot_ = "weston did not start (is it installed?): " + std::string(std::istreambuf_iterator<char>(in), {});
        return;
    }
    // The X pointer waits outside the compositor's window, so that each click enters it anew:
    // the compositor follows a pointer that is in its window from the moment it appears only
    // from time to time. It leaves by the bottom-right corner, where the compositor keeps its
    // picture of the pointer, over no window.
    x_.xdotool("mousemove --window " + std::to_string(output_) + " " + std::to_string(width * scale - 1) + " " +
               std::to_string(height * scale - 1));
    parkPointer();
}

WaylandSession::~WaylandSession() { stop(); }

void WaylandSession::stop()
{
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
}

std::map<std::string, std::optional<std::string>> WaylandSession::environment() const
{
    return {{"SDL_VIDEODRIVER", "wayland"},
            {"WAYLAND_DISPLAY", socket_},
            {"XDG_RUNTIME_DIR", runtime_.path().string()},
            {"DISPLAY", std::nullopt}};
}

void WaylandSession::keys(const std::string& names)
{
    x_.focus(output_);
    x_.xdotool("key --delay 40 " + names);
}

void WaylandSession::click(int x, int y)
{
    x_.xdotool("mousemove --window " + std::to_string(output_) + " " + std::to_string(x) + " " + std::to_string(y) +
               " click 1");
    parkPointer();
}

void WaylandSession::parkPointer()
{
    x_.xdotool("mousemove " + std::to_string(pointerX_) + " " + std::to_string(pointerY_));
}
