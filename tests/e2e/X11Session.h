#pragma once
#include <sys/types.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Types.h"
#include "support/PrivateXServer.h"
#include "support/ScratchFolder.h"

// A private X server (Xvfb, with no window manager or with the one named: openbox, metacity or
// xfwm4, ready to manage the test's windows; not ok() where it cannot start) for one test, and
// what a test needs of it: find a window by its title, read its place and client area, send it
// the window manager's close request, give it the keyboard, load resources, and run xdotool.
class X11Session {
public:
    explicit X11Session(int screenWidth = 1280, int screenHeight = 1024, const std::string& windowManager = "");
    ~X11Session();
    bool ok() const { return display_ != nullptr; }
    const std::string& displayName() const { return name_; }

    // The shown window whose title is `title`; 0 when there is none.
    unsigned long window(const std::string& title);
    // The same, waiting for it within the tests' timeout.
    unsigned long waitWindow(const std::string& title);
    void clientSize(unsigned long window, int& width, int& height);
    // The window's top-left corner on the screen.
    void position(unsigned long window, int& x, int& y);
    // Whether the window carries an icon for the window manager (_NET_WM_ICON), and the sizes
    // of the icons it carries.
    bool hasIcon(unsigned long window) { return !iconSizes(window).empty(); }
    std::vector<int> iconSizes(unsigned long window);
    // The window's class (WM_CLASS), as a desktop matches it to its entry.
    std::string windowClass(unsigned long window);
    // Gives the window the keyboard and returns whether it has it.
    bool focus(unsigned long window);
    unsigned long focused();
    // Merges resources into the server's (as a desktop loads Xft.dpi); returns whether it worked.
    bool mergeResources(const std::string& text);
    plat::RgbImage capture(unsigned long window);
    // A capture once two in a row are alike and ready(capture) holds; empty when that does not
    // come within the tests' timeout.
    plat::RgbImage settledCapture(unsigned long window, const std::function<bool(const plat::RgbImage&)>& ready);
    // Paints the window in one colour and tells its client that it must draw it again, as a
    // window that something covered is told when it shows again.
    void exposeAnew(unsigned long window, plat::Color painted);
    // WM_DELETE_WINDOW, as a window manager's close button sends it.
    void requestClose(unsigned long window);
    // Asks the window manager to add or remove a state (_NET_WM_STATE_...) of the window, or two
    // in one request, as its buttons do; and whether the window has it.
    void changeState(unsigned long window, bool add, const std::string& state, const std::string& second = "");
    bool hasState(unsigned long window, const std::string& state);
    // From now on counts the key presses that the server sends to the window (its client gets
    // them as well), auto-repeats included; keyPressesSeen() is the count so far.
    void watchKeyPresses(unsigned long window);
    int keyPressesSeen();
    // The window this one is transient for, or 0.
    unsigned long transientFor(unsigned long window);
    // The frame's left, right, top and bottom widths that the window manager tells; zeros without one.
    std::array<long, 4> frameExtents(unsigned long window);

    // Runs xdotool with these arguments against this display; returns its exit code.
    int xdotool(const std::string& args) { return run("xdotool " + args); }
    // Runs a command line against this display, within a time limit; returns its exit code.
    int run(const std::string& command);

private:
    bool startWindowManager(const std::string& name);
    bool waitManaging();
    // A property's 32-bit items, of this type; none where it is missing or of another type.
    std::vector<long> longs(unsigned long window, const char* property, unsigned long type);
    std::string windowTitle(unsigned long window);
    unsigned long findWindow(unsigned long root, const std::string& title);
    PrivateXServer server_;
    std::unique_ptr<ScratchFolder> wmHome_;
    pid_t windowManager_ = -1;
    int keyPresses_ = 0;
    void* display_ = nullptr;
    std::string name_;
};
