// Start-up and memory of the real executable against a bare window of the same size drawn by SDL's
// software renderer (bare_window), both started the same way in the same run under an X server of
// the benchmark's own: the time from exec to the first frame on the screen, and the peak resident
// memory (VmHWM) and threads once the first frame is up. Prints figures, asserts nothing.
//
//   startup_memory [runs]     (default 5 of each, alternating)
//
// The first frame is seen by reading a few pixels of the window from the X server, every
// millisecond, until they are what the frame shows: the game's from its start screen drawn on the
// headless backend, the bare window's its clear colour.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "Measure.h"
#include "ProcessCpu.h"
#include "support/PrivateXServer.h"
#include "Program.h"
#include "game/Unit1.h"
#include "platform/headless/Headless.h"
#include "support/ScratchFolder.h"

// After the game's headers: Xlib defines names (None, Status) that they use.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

struct Probe {
    int x, y;
    unsigned long rgb;  // 0xRRGGBB
};

struct Subject {
    const char* name;
    const char* exe;
    std::string title;
    std::vector<Probe> probes;
};

struct Launch {
    double firstFrameMs = -1;
    long hwmKb = -1;
    int threads = -1;
};

// A field of /proc/PID/status ("VmHWM:", "Threads:") as a number, or -1.
long statusField(pid_t pid, const char* field)
{
    FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/status").c_str(), "r");
    if (!f)
        return -1;
    char line[256];
    long value = -1;
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, field, std::strlen(field)) == 0)
            value = std::atol(line + std::strlen(field));
    std::fclose(f);
    return value;
}

int ignoreXErrors(Display*, XErrorEvent*) { return 0; }

// The viewable top-level window with this title, or 0.
Window findWindow(Display* dpy, const std::string& title)
{
    Window root = DefaultRootWindow(dpy), rootRet, parent;
    Window* children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(dpy, root, &rootRet, &parent, &children, &n))
        return 0;
    Window found = 0;
    for (unsigned int i = 0; i < n && !found; ++i) {
        XWindowAttributes a;
        char* name = nullptr;
        if (XGetWindowAttributes(dpy, children[i], &a) && a.map_state == IsViewable &&
            XFetchName(dpy, children[i], &name) && name && title == name)
            found = children[i];
        if (name)
            XFree(name);
    }
    if (children)
        XFree(children);
    return found;
}

bool showsFrame(Display* dpy, Window w, const std::vector<Probe>& probes)
{
    for (const Probe& p : probes) {
        XImage* img = XGetImage(dpy, w, p.x, p.y, 1, 1, AllPlanes, ZPixmap);
        if (!img)
            return false;
        const unsigned long pixel = XGetPixel(img, 0, 0) & 0xFFFFFF;
        XDestroyImage(img);
        if (pixel != p.rgb)
            return false;
    }
    return true;
}

Launch launch(const PrivateXServer& x, Display* dpy, const Subject& s, const std::string& scratch)
{
    Launch out;
    std::fflush(stdout);  // the child must not write out what this process has buffered
    const double t0 = wallSeconds();
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("DISPLAY", x.display().c_str(), 1);
        if (chdir(scratch.c_str()) != 0)
            _exit(126);
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        execl(s.exe, s.exe, nullptr);
        _exit(127);
    }
    // One generous timeout: a loaded machine is slow, never this slow.
    const double deadline = t0 + 30;
    Window w = 0;
    while (wallSeconds() < deadline) {
        if (!w)
            w = findWindow(dpy, s.title);
        if (w && showsFrame(dpy, w, s.probes)) {
            out.firstFrameMs = (wallSeconds() - t0) * 1000;
            break;
        }
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return out;  // it ended before it showed anything
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // What start-up left standing: the peak memory stays, the threads are counted after a moment.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    out.hwmKb = statusField(pid, "VmHWM:");
    out.threads = int(statusField(pid, "Threads:"));
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    return out;
}

double median(std::vector<double> v)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

    Subject game{"game", LOVEC_EXE, "", {}};
    {
        // The start screen as the window must show it; making it here, in a fresh process, also
        // times the part of start-up that is the game's own: decoding the pictures, finding and
        // opening the fonts, sizing the labels, and painting the first frame.
        const double w0 = wallSeconds();
        plat::Headless drive;
        Windows w = createWindows(drive.app());
        w.Form1->Show();
        const double w1 = wallSeconds();
        const plat::RgbImage shot = drive.render(*w.Form1);
        std::printf("the game's own start-up, on the headless backend: windows made in %.1f ms, first frame "
                    "painted in %.1f ms; this process's peak memory then %.1f MB\n",
                    (w1 - w0) * 1000, (wallSeconds() - w1) * 1000, statusField(getpid(), "VmHWM:") / 1024.0);
        game.title = w.Form1->Caption;
        for (auto [x, y] : {std::pair{300, 250}, {700, 300}, {400, 600}, {5, 5}, {880, 690}}) {
            const plat::Color c = shot.pixel(x, y);
            game.probes.push_back({x, y, (unsigned long)c.r << 16 | (unsigned long)c.g << 8 | c.b});
        }
    }
    const Subject bare{"bare window", BARE_WINDOW_EXE, "bare", {{450, 350, 0xF0F0F0}, {5, 5, 0xF0F0F0}, {895, 695, 0xF0F0F0}}};

    PrivateXServer x;
    Display* dpy = x.ok() ? XOpenDisplay(x.display().c_str()) : nullptr;
    if (!dpy) {
        std::fprintf(stderr, "startup_memory: no X server (is Xvfb installed?)\n");
        return 1;
    }
    XSetErrorHandler(ignoreXErrors);

    // The results file would be read from the current directory: use a scratch one.
    ScratchFolder scratchFolder("lovec-bench");
    const std::string scratch = scratchFolder.path().string();

    std::vector<double> ms[2], mb[2], threads[2];
    const Subject* subjects[2] = {&game, &bare};
    for (int r = 0; r < runs; ++r) {
        for (int i = 0; i < 2; ++i) {
            const Launch l = launch(x, dpy, *subjects[i], scratch);
            if (l.firstFrameMs < 0) {
                std::fprintf(stderr, "startup_memory: the %s showed no first frame\n", subjects[i]->name);
                continue;
            }
            ms[i].push_back(l.firstFrameMs);
            mb[i].push_back(l.hwmKb / 1024.0);
            threads[i].push_back(l.threads);
        }
    }
    XCloseDisplay(dpy);

    const double gameMs = median(ms[0]), bareMs = median(ms[1]);
    const double gameMb = median(mb[0]), bareMb = median(mb[1]);
    std::printf("launch to first frame: game %.0f ms, bare window %.0f ms: %.2fx  [goal <= 1.25x]\n", gameMs, bareMs,
                gameMs / bareMs);
    std::printf("peak memory (VmHWM): game %.1f MB, bare window %.1f MB: %.2fx  [goal <= 2x]\n", gameMb, bareMb,
                gameMb / bareMb);
    std::printf("threads after start: game %.0f, bare window %.0f\n", median(threads[0]), median(threads[1]));
    std::printf("(medians of %d runs each, alternating, under a private Xvfb)\n", runs);
    return 0;
}
