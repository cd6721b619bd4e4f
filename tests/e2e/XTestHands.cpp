/*
 * Queues fake input on a separate X connection and flushes it without waiting for a reply, so the
 * server works through the delays while the caller goes on. ok() must hold before key() or click()
 * is called.
 */
#include "XTestHands.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace {
Display* dpy(void* d) { return static_cast<Display*>(d); }
}

XTestHands::XTestHands(const std::string& display) : display_(XOpenDisplay(display.c_str())) {}

XTestHands::~XTestHands()
{
    if (display_)
        XCloseDisplay(dpy(display_));
}

void XTestHands::key(char letter, unsigned long delayMs)
{
    const KeyCode code = XKeysymToKeycode(dpy(display_), XStringToKeysym(std::string(1, letter).c_str()));
    XTestFakeKeyEvent(dpy(display_), code, True, delayMs);
    // The delay counts from the press, so the key is held for about 20 ms.
    XTestFakeKeyEvent(dpy(display_), code, False, 20);
    XFlush(dpy(display_));
}

void XTestHands::click(int rootX, int rootY, unsigned long delayMs)
{
    // Screen -1 is the one the pointer is on. With delayMs 100 the move comes at about 100 ms, the
    // press at 130 and the release at 190.
    XTestFakeMotionEvent(dpy(display_), -1, rootX, rootY, delayMs);
    XTestFakeButtonEvent(dpy(display_), 1, True, 30);
    XTestFakeButtonEvent(dpy(display_), 1, False, 60);
    XFlush(dpy(display_));
}
