#include "SdlBackend.h"

#include <SDL.h>
#include <time.h>

#include <cerrno>
#include <string>

#include "../Errors.h"
#include "SdlWindow.h"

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
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        throw Exception(std::string("The display cannot be opened: ") + SDL_GetError());
    SDL_StartTextInput();
    startNs_ = monotonicNs();
    startDays_ = localDays();
}

SdlBackend::~SdlBackend() { SDL_Quit(); }

int64_t SdlBackend::monotonicMs() const { return (monotonicNs() - startNs_) / 1000000; }
int64_t SdlBackend::counterNs() const { return monotonicNs() - startNs_; }

std::unique_ptr<BackendWindow> SdlBackend::createWindow(Form& form)
{
    auto w = std::make_unique<SdlWindow>(form, [this](SdlWindow& gone) { events_.remove(gone); });
    events_.add(*w);
    return w;
}

bool SdlBackend::waitEvent(Event& event, int64_t deadlineMs)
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
        if (events_.translate(e, event))
            return true;
        if (deadlineMs >= 0 && counterNs() >= deadlineMs * 1000000)
            return false;
    }
}

}
