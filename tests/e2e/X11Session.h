#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/Types.h"

// A private X server (Xvfb) for one test, and what a test needs of it: find a window by its
// title, read its client area, send it the window manager's close request, and run the game.
class X11Session {
public:
    X11Session();
    ~X11Session();
    bool ok() const { return display_ != nullptr; }
    const std::string& displayName() const { return name_; }

    // The window whose title is `title`, waiting up to timeoutMs; 0 when none appears.
    unsigned long waitWindow(const std::string& title, int timeoutMs);
    bool windowExists(const std::string& title);
    void clientSize(unsigned long window, int& width, int& height);
    plat::RgbImage capture(unsigned long window);
    // WM_DELETE_WINDOW, as a window manager's close button sends it.
    void requestClose(unsigned long window);

    // Runs xdotool with these arguments against this display; returns its exit code.
    int xdotool(const std::string& args);

private:
    unsigned long findWindow(unsigned long root, const std::string& title);
    pid_t server_ = -1;
    void* display_ = nullptr;
    std::string name_;
};
