#include "WaylandSession.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "Waiting.h"

WaylandSession::WaylandSession(int width, int height, int scale) : x_(width * scale + 100, height * scale + 100)
{
    if (!x_.ok()) {
        whyNot_ = "no Xvfb";
        return;
    }
    // The compositor's socket and lock go into a runtime folder of the test's own, private as the
    // protocol asks.
    chmod(runtime_.path().c_str(), 0700);
    const std::string w = "--width=" + std::to_string(width), h = "--height=" + std::to_string(height);
    const std::string s = "--scale=" + std::to_string(scale), sock = "--socket=" + socket_;
    const std::string log = (runtime_.path() / "weston.log").string();
    pid_ = fork();
    if (pid_ == 0) {
        setenv("DISPLAY", x_.displayName().c_str(), 1);
        setenv("XDG_RUNTIME_DIR", runtime_.path().c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        const std::string logArg = "--log=" + log;
        execlp("weston", "weston", "--backend=x11-backend.so", w.c_str(), h.c_str(), s.c_str(), sock.c_str(), "--idle-time=0",
               // Its GL renderer shows clients' pictures black in a window of Xvfb.
               "--use-pixman",
               "--no-config", logArg.c_str(), nullptr);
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
    // Keys reach the compositor where its window has the keyboard; its pointer waits in a corner,
    // where it covers no window.
    waitFor([&] { return x_.focus(output_); });
    parkPointer();
}

WaylandSession::~WaylandSession()
{
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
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

void WaylandSession::type(const std::string& text)
{
    x_.focus(output_);
    x_.xdotool("type --delay 60 '" + text + "'");
}

void WaylandSession::click(int x, int y)
{
    x_.xdotool("mousemove --window " + std::to_string(output_) + " " + std::to_string(x) + " " + std::to_string(y) +
               " click 1");
    parkPointer();
}

void WaylandSession::parkPointer()
{
    int w = 0, h = 0;
    x_.clientSize(output_, w, h);
    x_.xdotool("mousemove --window " + std::to_string(output_) + " 0 " + std::to_string(h - 1));
}
