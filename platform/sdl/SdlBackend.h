#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "../Backend.h"
#include "SdlEvents.h"
#include "SdlGamepad.h"
#include "SdlHandles.h"
#include "X11Wait.h"

namespace plat {

class Picture;
class SdlWindow;

// The real window backend: SDL's video subsystem, one SdlWindow per form, the monotonic clock.
// A Wayland session gets SDL's Wayland driver (the compositor's own scale and input), an X display
// the X11 driver; SDL_VIDEODRIVER names one itself. Where the first cannot show a window and the
// other's display is set, the other is tried once, and one line on standard error says so. Without
// any, the constructor raises "cannot open a window ..." naming the display it tried.
// appId names the windows to the desktop (the X11 class, the Wayland app id): the desktop entry's.
class SdlBackend : public Backend {
public:
    explicit SdlBackend(const std::string& appId = "lovec");
    ~SdlBackend() override;

    int64_t monotonicMs() const override;
    int64_t counterNs() const override;

    std::unique_ptr<BackendWindow> createWindow(Form& form) override;
    bool waitEvent(Event& event, int64_t deadlineMs) override;
    bool groupsNearTicks() const override { return true; }

    // Drawing goes through a GPU renderer (else in software), decided once at start.
    bool gpu() const { return gpu_; }
    // The whole factor for a window of this client size at this screen position.
    int scaleFor(int left, int top, int clientWidth, int clientHeight) const;
    // Reads the desktop's scale through the first window's connection, once (a connection of its
    // own would cost start-up its round trips); until then scaleFor counts it as 1.
    void readDesktopScale(SDL_Window* window);
    void setWindowIcon(const Picture& picture) override;
    std::string clipboardText() const override;
    void setClipboardText(const std::string& utf8) override;
    // Gives the window the icon, at every size the desktop's icons come in.
    void giveIcon(SDL_Window* window) const;
    // Whether a window manager or compositor looks after this window's fullscreen state (on X11
    // one may run or not; a Wayland compositor always does; other drivers have none).
    bool windowManaged(SDL_Window* window) const;
    // The window a window shown now is modal for: the one shown last before it, or none.
    SdlWindow* ownerFor(const SdlWindow& window) const;
    void markModal(SDL_Window* window) const;

    // Windows tell the backend what becomes of them.
    void windowShown(SdlWindow& window, bool shown);
    void windowGone(SdlWindow& window);
    const SdlEvents& events() const { return events_; }

private:
    bool waitWindows(Event& event, int64_t deadlineMs);
    void startVideo();
    bool waitOnX11(Event& event, int64_t deadlineMs);
    bool waitInSdl(Event& event, int64_t deadlineMs);
    void pump(bool input);

    int64_t startNs_ = 0;
    bool gpu_ = false;
    int desktopScale_ = 1;
    bool scaleGiven_ = false;  // LOVEC_SCALE: taken as it stands, even when it does not fit
    bool scaleRead_ = false;   // the desktop's scale, once read or given
    std::vector<std::vector<uint32_t>> icons_;  // 0xAARRGGBB squares, the smallest first
    SdlHandle<SDL_Surface> icon_;  // the largest, for drivers that take one
    std::vector<SdlWindow*> shown_;  // the shown windows, the latest shown last
    SdlEvents events_;
    std::unique_ptr<SdlGamepad> pads_;  // made after the video, gone before SDL ends
    // A pad's event or a window's, for the toolkit.
    bool translate(const SDL_Event& e, Event& out);
    X11Wait x11_;
    bool x11Looked_ = false;  // whether a window has told the connection (or that there is none)
    static constexpr int64_t kSdlFollowUpNs = 250000000;  // past the 200 ms SDL holds a focus change back
    static constexpr int64_t kSdlChoresNs = 1000000000;   // the screen saver wants a word every 30 s
    int64_t lastPumpNs_ = 0;
    int64_t followUpNs_ = -1;  // SDL is pumped by then, input or not (-1: no need)
};

}
