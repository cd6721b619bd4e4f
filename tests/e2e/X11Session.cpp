#include "X11Session.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "Waiting.h"

namespace {
Display* dpy(void* d) { return static_cast<Display*>(d); }

// A window may go away between listing it and asking about it (the game creates and drops windows
// as it starts); Xlib's default handler would end the test for that.
int ignoreXErrors(Display*, XErrorEvent*) { return 0; }
}

X11Session::X11Session(int screenWidth, int screenHeight, const std::string& windowManager) : server_(screenWidth, screenHeight)
{
    if (!server_.ok())
        return;
    name_ = server_.display();
    display_ = XOpenDisplay(name_.c_str());
    XSetErrorHandler(ignoreXErrors);
    if (!display_ || windowManager.empty())
        return;
    windowManager_ = fork();
    if (windowManager_ == 0) {
        setenv("DISPLAY", name_.c_str(), 1);
        const int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, 1);
        dup2(devnull, 2);
        execlp(windowManager.c_str(), windowManager.c_str(), "--sm-disable", nullptr);
        _exit(127);
    }
    // Ready once it announces itself on the root window.
    const bool runs = windowManager_ > 0 && waitFor([&] {
        Atom type;
        int format;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        const Atom check = XInternAtom(dpy(display_), "_NET_SUPPORTING_WM_CHECK", False);
        XGetWindowProperty(dpy(display_), DefaultRootWindow(dpy(display_)), check, 0, 1, False, XA_WINDOW, &type, &format, &items,
                           &after, &data);
        if (data)
            XFree(data);
        return items == 1 || waitpid(windowManager_, nullptr, WNOHANG) == windowManager_;
    });
    if (!runs || waitpid(windowManager_, nullptr, WNOHANG) != 0) {
        XCloseDisplay(dpy(display_));
        display_ = nullptr;  // not ok(): the window manager is not there
    }
}

X11Session::~X11Session()
{
    if (display_)
        XCloseDisplay(dpy(display_));
    if (windowManager_ > 0) {
        kill(windowManager_, SIGTERM);
        waitpid(windowManager_, nullptr, 0);
    }
}

void X11Session::changeState(unsigned long window, bool add, const std::string& state)
{
    Display* d = dpy(display_);
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = window;
    ev.xclient.message_type = XInternAtom(d, "_NET_WM_STATE", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = add ? 1 : 0;
    ev.xclient.data.l[1] = static_cast<long>(XInternAtom(d, state.c_str(), False));
    ev.xclient.data.l[3] = 1;  // from an application, as a pager or a frame's button
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &ev);
    XFlush(d);
}

bool X11Session::hasState(unsigned long window, const std::string& state)
{
    Atom type;
    int format;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom netState = XInternAtom(dpy(display_), "_NET_WM_STATE", False);
    const Atom wanted = XInternAtom(dpy(display_), state.c_str(), False);
    bool has = false;
    if (XGetWindowProperty(dpy(display_), window, netState, 0, 64, False, XA_ATOM, &type, &format, &items, &after, &data) == Success &&
        data) {
        const auto* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < items; ++i)
            has = has || atoms[i] == wanted;
    }
    if (data)
        XFree(data);
    return has;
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
    Atom type;
    int format;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom extents = XInternAtom(dpy(display_), "_NET_FRAME_EXTENTS", False);
    if (XGetWindowProperty(dpy(display_), window, extents, 0, 4, False, XA_CARDINAL, &type, &format, &items, &after, &data) == Success &&
        data && items == 4)
        for (int i = 0; i < 4; ++i)
            out[i] = reinterpret_cast<const long*>(data)[i];
    if (data)
        XFree(data);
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
    std::vector<int> sizes;
    Atom type;
    int format;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom icon = XInternAtom(dpy(display_), "_NET_WM_ICON", False);
    if (XGetWindowProperty(dpy(display_), window, icon, 0, 1 << 20, False, XA_CARDINAL, &type, &format, &items, &after, &data) ==
            Success &&
        data) {
        // Width, height, then the pixels of each.
        const auto* v = reinterpret_cast<const long*>(data);
        for (unsigned long at = 0; at + 2 <= items;) {
            const long w = v[at], h = v[at + 1];
            if (w <= 0 || h <= 0 || at + 2 + static_cast<unsigned long>(w * h) > items)
                break;
            sizes.push_back(static_cast<int>(w));
            at += 2 + static_cast<unsigned long>(w * h);
        }
    }
    if (data)
        XFree(data);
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
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = window;
    ev.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    ev.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, window, False, NoEventMask, &ev);
    XFlush(d);
}

int X11Session::run(const std::string& command)
{
    std::string cmd = "DISPLAY=" + name_ + " timeout 10 " + command + " >/dev/null 2>&1";
    int rc = std::system(cmd.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}
