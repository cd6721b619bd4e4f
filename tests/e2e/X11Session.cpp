#include "X11Session.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <vector>

#include "Waiting.h"

namespace {
Display* dpy(void* d) { return static_cast<Display*>(d); }

// A window may go away between listing it and asking about it (the game creates and drops windows
// as it starts); Xlib's default handler would end the test for that.
int ignoreXErrors(Display*, XErrorEvent*) { return 0; }

// A 32-bit client message of this type about `about`, with up to five numbers, sent to `to`
// for the clients that select `mask` there (none: to `to`'s own client).
void sendClientMessage(Display* d, Window to, long mask, Window about, const char* type, std::initializer_list<long> data)
{
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = about;
    ev.xclient.message_type = XInternAtom(d, type, False);
    ev.xclient.format = 32;
    std::copy(data.begin(), data.end(), ev.xclient.data.l);
    XSendEvent(d, to, False, mask, &ev);
    XFlush(d);
}
}

X11Session::X11Session(int screenWidth, int screenHeight, const std::string& windowManager) : server_(screenWidth, screenHeight)
{
    if (!server_.ok())
        return;
    name_ = server_.display();
    display_ = XOpenDisplay(name_.c_str());
    XSetErrorHandler(ignoreXErrors);
    if (display_ && !windowManager.empty() && !(startWindowManager(windowManager) && waitManaging())) {
        XCloseDisplay(dpy(display_));
        display_ = nullptr;  // not ok(): the window manager is not there
    }
}

bool X11Session::startWindowManager(const std::string& name)
{
    // xfwm4 keeps its settings in a settings service on a session bus: one of its own, which
    // ends with it. Its compositor stays off, as the others have none.
    std::vector<const char*> argv;
    if (name == "xfwm4")
        argv = {"dbus-run-session", "--", "xfwm4", "--compositor=off", "--sm-client-disable"};
    else if (name == "openbox" || name == "metacity")
        argv = {name.c_str(), "--sm-disable"};
    else
        return false;
    argv.push_back(nullptr);
    // A home of its own, so that no setting of this machine's user changes what it does, and
    // nothing it saves stays.
    wmHome_ = std::make_unique<ScratchFolder>("lovec-wm");  // private (0700), as a runtime folder must be
    std::vector<std::string> env = {"DISPLAY=" + name_, "HOME=" + wmHome_->path().string(),
                                    "XDG_CONFIG_HOME=" + (*wmHome_ / "config").string(),
                                    "XDG_CACHE_HOME=" + (*wmHome_ / "cache").string(),
                                    "XDG_DATA_HOME=" + (*wmHome_ / "data").string(), "XDG_RUNTIME_DIR=" + wmHome_->path().string(),
                                    "NO_AT_BRIDGE=1"};  // no accessibility bus for a test's session
    if (const char* path = std::getenv("PATH"))
        env.push_back(std::string("PATH=") + path);
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    // In a process group of its own, so that what it starts (the bus, the settings service)
    // ends with it.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attr, 0);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    if (posix_spawnp(&windowManager_, argv[0], &files, &attr, const_cast<char* const*>(argv.data()), envp.data()) != 0)
        windowManager_ = -1;
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attr);
    return windowManager_ > 0;
}

// A window manager names itself on the root window and takes the root's redirect before its
// start-up has run to the end, and a window mapped in between may never be managed. So it counts
// as ready once it has managed a window of the test's own mapped after both: framed it and given
// it its state. A map that its start-up has dropped is asked for again.
bool X11Session::waitManaging()
{
    Display* d = dpy(display_);
    const Window root = DefaultRootWindow(d);
    bool gone = false;
    auto ended = [&] { return gone = gone || waitpid(windowManager_, nullptr, WNOHANG) == windowManager_; };
    const bool named = waitFor([&] {
        XWindowAttributes a{};
        XGetWindowAttributes(d, root, &a);
        return ended() || (longs(root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).size() == 1 && (a.all_event_masks & SubstructureRedirectMask));
    });
    if (!named || ended()) {
        windowManager_ = gone ? -1 : windowManager_;  // reaped: nothing to end
        return false;
    }
    const Window probe = XCreateSimpleWindow(d, root, 0, 0, 32, 32, 0, 0, 0);
    XStoreName(d, probe, "window manager probe");
    XMapWindow(d, probe);
    const Atom wmState = XInternAtom(d, "WM_STATE", False);
    const bool managed = waitFor([&] {
        XWindowAttributes a{};
        if (XGetWindowAttributes(d, probe, &a) && a.map_state == IsUnmapped)
            XMapWindow(d, probe);
        const std::vector<long> state = longs(probe, "WM_STATE", wmState);
        return ended() || (!state.empty() && state[0] == NormalState && longs(probe, "_NET_FRAME_EXTENTS", XA_CARDINAL).size() == 4);
    });
    XDestroyWindow(d, probe);
    XSync(d, False);
    windowManager_ = gone ? -1 : windowManager_;
    return managed && !gone;
}

X11Session::~X11Session()
{
    if (display_)
        XCloseDisplay(dpy(display_));
    if (windowManager_ > 0) {
        kill(-windowManager_, SIGTERM);
        waitpid(windowManager_, nullptr, 0);
    }
}

void X11Session::changeState(unsigned long window, bool add, const std::string& state, const std::string& second)
{
    Display* d = dpy(display_);
    const long first = static_cast<long>(XInternAtom(d, state.c_str(), False));
    const long other = second.empty() ? 0 : static_cast<long>(XInternAtom(d, second.c_str(), False));
    // The last 1: from an application, as a pager or a frame's button.
    sendClientMessage(d, DefaultRootWindow(d), SubstructureRedirectMask | SubstructureNotifyMask, window, "_NET_WM_STATE",
                      {add ? 1 : 0, first, other, 1});
}

bool X11Session::hasState(unsigned long window, const std::string& state)
{
    const long wanted = static_cast<long>(XInternAtom(dpy(display_), state.c_str(), False));
    const std::vector<long> states = longs(window, "_NET_WM_STATE", XA_ATOM);
    return std::find(states.begin(), states.end(), wanted) != states.end();
}

std::vector<long> X11Session::longs(unsigned long window, const char* property, unsigned long type)
{
    // Xlib hands 32-bit items over as longs.
    std::vector<long> out;
    Atom actual;
    int format;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom name = XInternAtom(dpy(display_), property, False);
    if (XGetWindowProperty(dpy(display_), window, name, 0, 1 << 20, False, type, &actual, &format, &items, &after, &data) == Success &&
        data && format == 32 && actual == type)
        out.assign(reinterpret_cast<const long*>(data), reinterpret_cast<const long*>(data) + items);
    if (data)
        XFree(data);
    return out;
}

void X11Session::watchKeyPresses(unsigned long window)
{
    keyPresses_ = 0;
    XSelectInput(dpy(display_), window, KeyPressMask);
    XSync(dpy(display_), False);
}

int X11Session::keyPressesSeen()
{
    XSync(dpy(display_), False);
    while (XPending(dpy(display_))) {
        XEvent e;
        XNextEvent(dpy(display_), &e);
        keyPresses_ += e.type == KeyPress;
    }
    return keyPresses_;
}

unsigned long X11Session::transientFor(unsigned long window)
{
    Window owner = 0;
    return XGetTransientForHint(dpy(display_), window, &owner) ? owner : 0;
}

std::array<long, 4> X11Session::frameExtents(unsigned long window)
{
    std::array<long, 4> out{};
    const std::vector<long> extents = longs(window, "_NET_FRAME_EXTENTS", XA_CARDINAL);
    if (extents.size() == 4)
        std::copy(extents.begin(), extents.end(), out.begin());
    return out;
}

unsigned long X11Session::findWindow(unsigned long root, const std::string& title)
{
    Window rootRet, parent;
    Window* children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(dpy(display_), root, &rootRet, &parent, &children, &n))
        return 0;
    unsigned long found = 0;
    for (unsigned int i = 0; i < n && !found; ++i) {
        XWindowAttributes a;
        if (XGetWindowAttributes(dpy(display_), children[i], &a) && a.map_state == IsViewable && title == windowTitle(children[i]))
            found = children[i];
        if (!found)
            found = findWindow(children[i], title);
    }
    if (children)
        XFree(children);
    return found;
}

std::string X11Session::windowTitle(unsigned long window)
{
    // The UTF-8 title where a client sets one, else the plain one.
    std::string title;
    Atom type;
    int format;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom netName = XInternAtom(dpy(display_), "_NET_WM_NAME", False);
    if (XGetWindowProperty(dpy(display_), window, netName, 0, 256, False, AnyPropertyType, &type, &format, &items, &after, &data) ==
            Success &&
        data && format == 8)
        title.assign(reinterpret_cast<const char*>(data), items);
    if (data)
        XFree(data);
    char* name = nullptr;
    if (title.empty() && XFetchName(dpy(display_), window, &name) && name)
        title = name;
    if (name)
        XFree(name);
    return title;
}

unsigned long X11Session::window(const std::string& title)
{
    XSync(dpy(display_), False);
    return findWindow(DefaultRootWindow(dpy(display_)), title);
}

unsigned long X11Session::waitWindow(const std::string& title)
{
    unsigned long found = 0;
    waitFor([&] { return (found = window(title)) != 0; });
    return found;
}

void X11Session::clientSize(unsigned long window, int& width, int& height)
{
    XWindowAttributes a{};
    if (!XGetWindowAttributes(dpy(display_), window, &a))
        a.width = a.height = 0;
    width = a.width;
    height = a.height;
}

void X11Session::position(unsigned long window, int& x, int& y)
{
    Window child;
    x = y = 0;
    XTranslateCoordinates(dpy(display_), window, DefaultRootWindow(dpy(display_)), 0, 0, &x, &y, &child);
}

std::vector<int> X11Session::iconSizes(unsigned long window)
{
    // Width, height, then the pixels of each.
    std::vector<int> sizes;
    const std::vector<long> v = longs(window, "_NET_WM_ICON", XA_CARDINAL);
    for (size_t at = 0; at + 2 <= v.size();) {
        const long w = v[at], h = v[at + 1];
        if (w <= 0 || h <= 0 || at + 2 + static_cast<size_t>(w * h) > v.size())
            break;
        sizes.push_back(static_cast<int>(w));
        at += 2 + static_cast<size_t>(w * h);
    }
    return sizes;
}

std::string X11Session::windowClass(unsigned long window)
{
    XClassHint hint{};
    std::string out;
    if (XGetClassHint(dpy(display_), window, &hint)) {
        out = hint.res_class ? hint.res_class : "";
        XFree(hint.res_name);
        XFree(hint.res_class);
    }
    return out;
}

bool X11Session::focus(unsigned long window)
{
    XSetInputFocus(dpy(display_), window, RevertToParent, CurrentTime);
    XSync(dpy(display_), False);
    return focused() == window;
}

unsigned long X11Session::focused()
{
    Window w = 0;
    int revert = 0;
    XGetInputFocus(dpy(display_), &w, &revert);
    return w;
}

bool X11Session::mergeResources(const std::string& text)
{
    const std::string cmd = "DISPLAY=" + name_ + " timeout 10 xrdb -nocpp -merge";
    FILE* in = popen(cmd.c_str(), "w");
    if (!in)
        return false;
    fputs(text.c_str(), in);
    const int rc = pclose(in);
    return WIFEXITED(rc) && WEXITSTATUS(rc) == 0;
}

plat::RgbImage X11Session::capture(unsigned long window)
{
    plat::RgbImage out;
    int w = 0, h = 0;
    clientSize(window, w, h);
    if (w <= 0 || h <= 0)
        return out;
    XImage* img = XGetImage(dpy(display_), window, 0, 0, w, h, AllPlanes, ZPixmap);
    if (!img)
        return out;
    out.width = w;
    out.height = h;
    out.rgb.resize(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned long p = XGetPixel(img, x, y);
            uint8_t* d = &out.rgb[(static_cast<size_t>(y) * w + x) * 3];
            d[0] = (p >> 16) & 0xff;
            d[1] = (p >> 8) & 0xff;
            d[2] = p & 0xff;
        }
    XDestroyImage(img);
    return out;
}

plat::RgbImage X11Session::settledCapture(unsigned long window, const std::function<bool(const plat::RgbImage&)>& ready)
{
    plat::RgbImage previous, shot;
    const bool settled = waitFor([&] {
        shot = capture(window);
        const bool same = shot.width > 0 && shot.width == previous.width && shot.height == previous.height && shot.rgb == previous.rgb;
        previous = shot;
        return same && ready(shot);
    });
    return settled ? shot : plat::RgbImage{};
}

void X11Session::exposeAnew(unsigned long window, plat::Color painted)
{
    Display* d = dpy(display_);
    XWindowAttributes a{};
    XGetWindowAttributes(d, window, &a);
    XColor c{};
    c.red = static_cast<unsigned short>(painted.r * 257);
    c.green = static_cast<unsigned short>(painted.g * 257);
    c.blue = static_cast<unsigned short>(painted.b * 257);
    XAllocColor(d, a.colormap, &c);
    XSetWindowBackground(d, window, c.pixel);
    XClearArea(d, window, 0, 0, 0, 0, True);
    XFlush(d);
}

void X11Session::requestClose(unsigned long window)
{
    Display* d = dpy(display_);
    sendClientMessage(d, window, NoEventMask, window, "WM_PROTOCOLS",
                      {static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False)), CurrentTime});
}

int X11Session::run(const std::string& command)
{
    std::string cmd = "DISPLAY=" + name_ + " timeout 10 " + command + " >/dev/null 2>&1";
    int rc = std::system(cmd.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}
