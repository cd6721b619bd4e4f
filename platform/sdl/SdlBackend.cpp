#include "SdlBackend.h"

#include <SDL.h>
#include <time.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "../Abort.h"
#include "../Errors.h"
#include "../Picture.h"
#include "DesktopScale.h"
#include "SdlWindow.h"
#include "WindowPixels.h"
#include "X11Errors.h"
#include "X11Handles.h"
#include "X11Wait.h"

namespace plat {

namespace {

int64_t monotonicNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// The local wall-clock date-time as days since 30 December 1899.
double localDays()
{
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    const time_t secs = ts.tv_sec;
    tm local{};
    localtime_r(&secs, &local);
    // Days from 1899-12-30 to the local calendar date, by the civil-from-days algorithm run backwards.
    const int y = local.tm_year + 1900 - (local.tm_mon < 2 ? 1 : 0);
    const int m = local.tm_mon + 1;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + local.tm_mday - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const long unixDays = static_cast<long>(era) * 146097 + doe - 719468;
    const double seconds = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + ts.tv_nsec / 1e9;
    return static_cast<double>(unixDays + 25569) + seconds / 86400.0;
}

void sleepUntil(int64_t monotonicNsAt)
{
    timespec ts{};
    ts.tv_sec = static_cast<time_t>(monotonicNsAt / 1000000000);
    ts.tv_nsec = static_cast<long>(monotonicNsAt % 1000000000);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
    }
}

constexpr int64_t kRetryNs = 1000000000;     // a display that is just starting gets a second
constexpr int64_t kRetryStepNs = 100000000;  // between tries
constexpr std::array<int, 4> kIconSizes{48, 64, 128, 256};  // those of the desktop icons

bool envSet(const char* name)
{
    const char* v = std::getenv(name);
    return v && *v;
}

const char* displayVariable(const std::string& driver) { return driver == "wayland" ? "WAYLAND_DISPLAY" : "DISPLAY"; }

// The display a driver goes to, for messages: "the X display :0".
std::string displayName(const std::string& driver)
{
    const char* kind = driver == "wayland" ? "the Wayland display " : driver == "x11" ? "the X display " : nullptr;
    if (!kind)
        return "the video driver " + driver;
    const char* value = std::getenv(displayVariable(driver));
    if (value && *value)
        return kind + std::string(value);
    return kind + std::string("(") + displayVariable(driver) + " is not set)";
}

constexpr const char* kScaleAccepts = "it takes a whole number of screen pixels for each of the game's";

// LOVEC_SCALE as a whole factor; anything else is refused with what it takes.
int parseScale(const char* given)
{
    constexpr int kMostScale = 16;  // far past any screen's room for a 900 x 700 window
    const std::string text(given);
    const bool digits = !text.empty() && text.size() <= 2 && text.find_first_not_of("0123456789") == std::string::npos;
    const int value = digits ? std::atoi(given) : 0;
    if (value < 1 || value > kMostScale)
        throw Exception("LOVEC_SCALE \"" + text + "\" is not accepted: " + kScaleAccepts + ", from 1 up to as many as fit the screen");
    return value;
}

// Starts SDL's video on this driver. With probe, a window of it is made and drawn on first, so
// that a driver which starts but cannot show a window gives way to the other.
bool startDriver(const std::string& driver, bool probe, bool retry, std::string& why)
{
    // A display named by a bare name lies in the runtime folder; without one the Wayland library
    // would say so on standard error itself.
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (driver == "wayland" && !(wayland && wayland[0] == '/') && !envSet("XDG_RUNTIME_DIR")) {
        why = "XDG_RUNTIME_DIR is not set";
        return false;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, driver.c_str());
    const int64_t giveUpNs = monotonicNs() + kRetryNs;
    while (SDL_Init(SDL_INIT_VIDEO) != 0) {
        if (!retry || monotonicNs() >= giveUpNs) {
            why = SDL_GetError();
            return false;
        }
        sleepUntil(monotonicNs() + kRetryStepNs);
    }
    // On X11 a software renderer draws straight into the window's memory, never through GL; the
    // others show their windows through a renderer.
    if (driver == "x11") {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        // The window's destruction by another client comes as X11's own event.
        SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    } else {
        SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    }
    if (!probe)
        return true;
    SdlHandle<SDL_Window> window(SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI));
    const std::unique_ptr<WindowPixels> pixels = window ? WindowPixels::of(window.get()) : nullptr;
    const bool drawn = window && (pixels ? pixels->surface() != nullptr : SDL_GetWindowSurface(window.get()) != nullptr);
    if (drawn)
        return true;
    why = *SDL_GetError() ? SDL_GetError() : "its windows cannot be drawn on";
    window.reset();
    SDL_Quit();
    return false;
}

// A GPU renderer only when asked for and a render node exists: finding out whether the GL driver
// is a CPU rasteriser would cost more than drawing in software ever does.
bool wantGpu()
{
    const char* choice = std::getenv("LOVEC_RENDERER");
    if (!choice || std::strcmp(choice, "gpu") != 0)
        return false;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
        if (entry.path().filename().string().rfind("renderD", 0) == 0)
            return true;
    return false;
}

}

SdlBackend::SdlBackend(const std::string& appId)
{
    // Only video: an initialised joystick or sensor subsystem turns the blocking wait into
    // polling every millisecond.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "0");
    SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
    SDL_SetHint(SDL_HINT_AUTO_UPDATE_SENSORS, "0");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // The desktop finds the entry of the windows' program by these names; a player's own wins.
    setenv("SDL_VIDEO_X11_WMCLASS", appId.c_str(), 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", appId.c_str(), 0);
    if (const char* given = std::getenv("LOVEC_SCALE"); given && *given) {
        desktopScale_ = parseScale(given);
        scaleGiven_ = scaleRead_ = true;
    }
    handleX11Errors();
    startVideo();
    pads_ = std::make_unique<SdlGamepad>();
    gpu_ = wantGpu();
    SDL_StartTextInput();
    startNs_ = monotonicNs();
    startDays_ = localDays();
}

// SDL's last resort is an offscreen driver: a game nobody can see that never ends. Only the
// drivers that show a window are tried, those whose display is set, or the one SDL_VIDEODRIVER
// names.
void SdlBackend::startVideo()
{
    std::vector<std::string> drivers;
    const char* named = std::getenv("SDL_VIDEODRIVER");
    const bool driverNamed = named && *named;
    if (driverNamed) {
        drivers.push_back(named);
        const std::string other = drivers[0] == "x11" ? "wayland" : drivers[0] == "wayland" ? "x11" : "";
        if (!other.empty() && envSet(displayVariable(other)))
            drivers.push_back(other);
    } else {
        // A Wayland session gets its compositor's own scale and input; through Xwayland a scaled
        // output would show the picture blurred.
        if (envSet("WAYLAND_DISPLAY"))
            drivers.push_back("wayland");
        if (envSet("DISPLAY"))
            drivers.push_back("x11");
        if (drivers.empty())
            throw Exception("cannot open a window: no display is set (neither DISPLAY nor WAYLAND_DISPLAY)");
    }
    std::string failed;
    for (size_t i = 0; i < drivers.size(); ++i) {
        const bool last = i + 1 == drivers.size();
        std::string why;
        // A display that is just starting gets a moment to take the connection, unless another
        // is there to be tried or the driver was named.
        if (startDriver(drivers[i], !last, last && !driverNamed, why)) {
            if (i > 0)
                std::fprintf(stderr, "%s: %s; %s is used instead\n", program_invocation_short_name, failed.c_str(),
                             displayName(drivers[i]).c_str());
            return;
        }
        failed += (failed.empty() ? "cannot open a window on " : ", nor on ") + displayName(drivers[i]) + " (" + why + ")";
    }
    throw Exception(failed);
}

SdlBackend::~SdlBackend()
{
    icon_.reset();
    pads_.reset();
    SDL_Quit();
}

int64_t SdlBackend::monotonicMs() const { return (monotonicNs() - startNs_) / 1000000; }
int64_t SdlBackend::counterNs() const { return monotonicNs() - startNs_; }

void SdlBackend::readDesktopScale(SDL_Window* window)
{
    if (scaleRead_)
        return;
    scaleRead_ = true;
    desktopScale_ = std::max(1, desktopScale(window));
}

int SdlBackend::scaleFor(int left, int top, int clientWidth, int clientHeight) const
{
    if (clientWidth <= 0 || clientHeight <= 0)
        return desktopScale_;
    const SDL_Point at{left, top};
    int display = SDL_GetPointDisplayIndex(&at);
    if (display < 0)
        display = 0;
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0)
        return desktopScale_;
    const int fits = std::max(1, std::min(usable.w / clientWidth, usable.h / clientHeight));
    // A scale asked for that does not fit would cut the window: the player is told at once.
    if (scaleGiven_ && desktopScale_ > fits)
        throw Abort("LOVEC_SCALE \"" + std::to_string(desktopScale_) + "\" does not fit: a " + std::to_string(clientWidth) + " x " +
                    std::to_string(clientHeight) + " window at " + std::to_string(desktopScale_) +
                    " is larger than the screen's usable " + std::to_string(usable.w) + " x " + std::to_string(usable.h) +
                    "; " + kScaleAccepts + ", here from 1 to " + std::to_string(fits));
    return std::min(desktopScale_, fits);
}

std::string SdlBackend::clipboardText() const
{
    char* text = SDL_GetClipboardText();  // "" when there is none; freed by the caller
    std::string utf8 = text ? text : "";
    SDL_free(text);
    return utf8;
}

void SdlBackend::setClipboardText(const std::string& utf8) { SDL_SetClipboardText(utf8.c_str()); }

void SdlBackend::setWindowIcon(const Picture& picture)
{
    const int from = picture.width();
    if (from <= 0 || picture.height() != from)
        return;  // the icons are square; a window without an icon still works
    const std::vector<uint8_t> rgba = picture.rgbaKeyTransparent();
    icons_.clear();
    for (const int to : kIconSizes) {
        std::vector<uint32_t>& square = icons_.emplace_back();
        square.reserve(static_cast<size_t>(to) * to);
        for (int y = 0; y < to; ++y)
            for (int x = 0; x < to; ++x) {
                const uint8_t* p = &rgba[(static_cast<size_t>(y * from / to) * from + x * from / to) * 4];
                square.push_back(static_cast<uint32_t>(p[3]) << 24 | static_cast<uint32_t>(p[0]) << 16 |
                                 static_cast<uint32_t>(p[1]) << 8 | p[2]);
            }
    }
    const int side = kIconSizes.back();
    icon_.reset(SDL_CreateRGBSurfaceWithFormatFrom(icons_.back().data(), side, side, 32, side * 4, SDL_PIXELFORMAT_ARGB8888));
    for (SdlWindow* w : events_.windows())
        w->applyIcon();
}

void SdlBackend::giveIcon(SDL_Window* window) const
{
    if (icons_.empty())
        return;
    if (const X11Handles x = X11Handles::of(window); x.display)
        x.setIcons(icons_);
    else if (icon_)
        SDL_SetWindowIcon(window, icon_.get());
}

bool SdlBackend::windowManaged(SDL_Window* window) const
{
    if (const X11Handles x = X11Handles::of(window); x.display)
        return x.windowManagerRuns();
    return std::strcmp(SDL_GetCurrentVideoDriver(), "wayland") == 0;
}

SdlWindow* SdlBackend::ownerFor(const SdlWindow& window) const
{
    for (auto it = shown_.rbegin(); it != shown_.rend(); ++it)
        if (*it != &window)
            return *it;
    return nullptr;
}

void SdlBackend::markModal(SDL_Window* window) const { X11Handles::of(window).markModal(); }

std::unique_ptr<BackendWindow> SdlBackend::createWindow(Form& form)
{
    auto w = std::make_unique<SdlWindow>(form, *this);
    events_.add(*w);
    return w;
}

void SdlBackend::windowShown(SdlWindow& window, bool shown)
{
    std::erase(shown_, &window);
    if (shown) {
        shown_.push_back(&window);
    } else if (!shown_.empty()) {
        // The window shown before it takes the keyboard, as after a modal window a player types on.
        shown_.back()->takeFocus();
    }
}

void SdlBackend::windowGone(SdlWindow& window)
{
    std::erase(shown_, &window);
    events_.remove(window);
}

bool SdlBackend::translate(const SDL_Event& e, Event& out)
{
    if (events_.translate(e, out))
        return true;
    // The pads play the first window, the game's.
    Form* first = events_.windows().empty() ? nullptr : &events_.windows().front()->form();
    return pads_->translate(e, first, out);
}

// The pads are read on a clock of their own between the waits for the windows.
bool SdlBackend::waitEvent(Event& event, int64_t deadlineMs)
{
    for (;;) {
        const int64_t padNs = pads_->nextReadNs();
        int64_t untilMs = deadlineMs;
        if (padNs >= 0 && (untilMs < 0 || padNs / 1000000 + 1 < untilMs))
            untilMs = padNs / 1000000 + 1;
        if (waitWindows(event, untilMs))
            return true;
        if (untilMs < 0)
            return false;
        if (padNs >= 0 && counterNs() >= padNs)
            pads_->read(counterNs());
        // A pad's every move comes twice, as a joystick's event and as a pad's: what the toolkit
        // has no use for never ends the wait while more is queued.
        if (deadlineMs >= 0 && counterNs() >= deadlineMs * 1000000 && !SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT))
            return false;
    }
}

bool SdlBackend::waitWindows(Event& event, int64_t deadlineMs)
{
    if (!x11Looked_) {
        for (SdlWindow* w : events_.windows())
            if (w->created()) {
                x11_ = X11Wait::of(w->sdlWindow());
                x11Looked_ = true;
                break;
            }
    }
    return x11_.canWait() ? waitOnX11(event, deadlineMs) : waitInSdl(event, deadlineMs);
}

// SDL's own wait pumps its events two or three times for each wake-up, with a read from the X
// connection for each, and takes whole milliseconds. Here the loop waits on the connection itself
// to the nanosecond, and SDL reads and dispatches only when there is something to read.
bool SdlBackend::waitOnX11(Event& event, int64_t deadlineMs)
{
    for (;;) {
        SDL_Event e;
        while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1)
            if (translate(e, event))
                return true;
        if (x11_.queued()) {
            pump(true);
            continue;
        }
        int64_t untilNs = deadlineMs < 0 ? -1 : deadlineMs * 1000000;
        if (followUpNs_ >= 0 && (untilNs < 0 || followUpNs_ < untilNs))
            untilNs = followUpNs_;
        if (x11_.wait(untilNs < 0 ? -1 : std::max<int64_t>(0, untilNs - counterNs()))) {
            pump(true);
            continue;
        }
        const int64_t now = counterNs();
        if ((followUpNs_ >= 0 && now >= followUpNs_) || now - lastPumpNs_ >= kSdlChoresNs) {
            pump(false);
            continue;
        }
        if (deadlineMs >= 0 && now >= deadlineMs * 1000000)
            return false;
    }
}

// SDL does some work on a clock when it pumps: a focus change it holds back for a moment, and
// keeping the screen saver away. Once kSdlFollowUpNs after input it is pumped even when nothing
// else wakes the loop; without input, when the loop wakes kSdlChoresNs or more after the last pump.
void SdlBackend::pump(bool input)
{
    SDL_PumpEvents();
    lastPumpNs_ = counterNs();
    followUpNs_ = input ? lastPumpNs_ + kSdlFollowUpNs : -1;
}

bool SdlBackend::waitInSdl(Event& event, int64_t deadlineMs)
{
    for (;;) {
        SDL_Event e;
        int got;
        if (deadlineMs < 0) {
            got = SDL_WaitEvent(&e);
        } else {
            const int64_t leftNs = deadlineMs * 1000000 - counterNs();
            if (leftNs <= 0) {
                got = SDL_PollEvent(&e);
            } else if (leftNs < 1000000) {
                // The wait takes whole milliseconds: the last fraction is slept exactly, then
                // whatever arrived meanwhile is taken.
                sleepUntil(startNs_ + deadlineMs * 1000000);
                got = SDL_PollEvent(&e);
            } else {
                got = SDL_WaitEventTimeout(&e, static_cast<int>(leftNs / 1000000));
            }
        }
        if (!got) {
            if (deadlineMs >= 0 && counterNs() >= deadlineMs * 1000000)
                return false;
            if (deadlineMs < 0)
                return false;
            continue;  // woke early: wait for the rest
        }
        if (translate(e, event))
            return true;
        if (deadlineMs >= 0 && counterNs() >= deadlineMs * 1000000)
            return false;
    }
}

}
