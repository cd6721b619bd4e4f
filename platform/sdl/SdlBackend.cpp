#include "SdlBackend.h"

#include <SDL.h>
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "../Errors.h"
#include "../Picture.h"
#include "DesktopScale.h"
#include "SdlWindow.h"
#include "X11Errors.h"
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

bool envSet(const char* name)
{
    const char* v = std::getenv(name);
    return v && *v;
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

SdlBackend::SdlBackend()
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
    // A software renderer draws straight into the window's shared memory, not through GL.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // SDL's last resort is an offscreen driver: a game nobody can see that never ends. Unless
    // SDL_VIDEODRIVER names one, only the drivers that show a window are tried, those whose
    // display is set.
    const bool driverNamed = envSet("SDL_VIDEODRIVER");
    if (!driverNamed) {
        std::string drivers;
        if (envSet("DISPLAY"))
            drivers = "x11";
        if (envSet("WAYLAND_DISPLAY"))
            drivers += drivers.empty() ? "wayland" : ",wayland";
        if (drivers.empty())
            throw Exception("cannot open a window: no display is set (neither DISPLAY nor WAYLAND_DISPLAY)");
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    }
    letLateWakeUpsPass();
    // A display that is just starting gets a moment to take the connection.
    const int64_t giveUpNs = monotonicNs() + kRetryNs;
    while (SDL_Init(SDL_INIT_VIDEO) != 0) {
        if (driverNamed || monotonicNs() >= giveUpNs)
            throw Exception(std::string("cannot open a window: ") + SDL_GetError());
        sleepUntil(monotonicNs() + kRetryStepNs);
    }
    pads_ = std::make_unique<SdlGamepad>();
    gpu_ = wantGpu();
    if (const char* given = std::getenv("LOVEC_SCALE"); given && std::atoi(given) > 0) {
        desktopScale_ = std::atoi(given);
        scaleGiven_ = scaleRead_ = true;
    }
    SDL_StartTextInput();
    startNs_ = monotonicNs();
    startDays_ = localDays();
}

SdlBackend::~SdlBackend()
{
    icon_.reset();
    pads_.reset();
    SDL_Quit();
}

void SdlBackend::FreeSurface::operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }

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
    if (scaleGiven_ || clientWidth <= 0 || clientHeight <= 0)
        return desktopScale_;
    const SDL_Point at{left, top};
    int display = SDL_GetPointDisplayIndex(&at);
    if (display < 0)
        display = 0;
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0)
        return desktopScale_;
    const int fits = std::min(usable.w / clientWidth, usable.h / clientHeight);
    return std::max(1, std::min(desktopScale_, fits));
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
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, picture.width(), picture.height(), 32, SDL_PIXELFORMAT_RGBA32);
    if (!s)
        return;  // a window without an icon still works
    const std::vector<uint8_t> rgba = picture.rgbaKeyTransparent();
    const size_t rowBytes = static_cast<size_t>(picture.width()) * 4;
    for (int y = 0; y < picture.height(); ++y)
        std::memcpy(static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch, rgba.data() + y * rowBytes, rowBytes);
    icon_.reset(s);
    for (SdlWindow* w : events_.windows())
        w->applyIcon();
}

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
