#pragma once
#include <sys/types.h>

#include <map>
#include <optional>
#include <string>

#include "X11Session.h"
#include "support/ScratchFolder.h"

// A Wayland compositor (weston, drawing its output into a window of the test's own X server) for
// one test. The output is `width` x `height` in the compositor's units, each drawn with `scale` x
// `scale` pixels. What the compositor shows is read from its X window, and keys and clicks reach
// it there, as they reach a nested compositor from the desktop around it: the X server's key
// codes, which the compositor reads with its own keyboard layout (xkb's name, such as "cz").
class WaylandSession {
public:
    WaylandSession(int width, int height, int scale = 1, const std::string& layout = "us");
    ~WaylandSession();
    WaylandSession(const WaylandSession&) = delete;

    // Whether the compositor runs and shows its output; why not, else.
    bool ok() const { return output_ != 0; }
    const std::string& whyNot() const { return whyNot_; }
    X11Session& x() { return x_; }
    unsigned long output() const { return output_; }
    // The variables that send a program to this compositor on SDL's Wayland driver.
    std::map<std::string, std::optional<std::string>> environment() const;
    plat::RgbImage capture() { return x_.capture(output_); }
    // Keys (xdotool's names) and clicks at pixel (x, y) of the output, through the compositor.
    void keys(const std::string& names);
    void click(int x, int y);
    // Ends the compositor, as when a session's compositor goes away.
    void stop();
    const std::string& socket() const { return socket_; }

private:
    void parkPointer();
    X11Session x_;
    ScratchFolder runtime_{"lovec-wayland"};
    std::string socket_ = "lovec-test";
    pid_t pid_ = -1;
    unsigned long output_ = 0;
    int pointerX_ = 0, pointerY_ = 0;
    std::string whyNot_;
};
