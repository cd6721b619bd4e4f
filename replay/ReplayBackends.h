#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Abort.h"
#include "platform/Backend.h"
#include "replay/ReplayFile.h"

namespace plat {
class Application;
class Form;
}

namespace replay {

// A replay that went another way than the recording, or a recording that ends where the game does
// not: the text says where and how. It ends the loop (no handler's guard catches it).
class ReplayDiverged : public plat::Abort {
public:
    using plat::Abort::Abort;
};

// The state a checkpoint holds, read from the running game.
using Probe = std::function<Checkpoint()>;

// A backend around another one that gives the game a clock of its own: it moves only when a wait
// ends, so every handler of a pass sees the moment its pass began. What the game saw is then the
// order of the waits' results and their moments, which a recording holds whole.
class ForwardingBackend : public plat::Backend {
public:
    explicit ForwardingBackend(std::unique_ptr<plat::Backend> inner);

    plat::Backend& inner() const { return *inner_; }

    int64_t monotonicMs() const override { return nowMs_; }
    int64_t counterNs() const override { return nowMs_ * 1000000; }
    std::unique_ptr<plat::BackendWindow> createWindow(plat::Form& form) override { return inner_->createWindow(form); }
    bool paintsOnDemand() const override { return inner_->paintsOnDemand(); }
    bool groupsNearTicks() const override { return inner_->groupsNearTicks(); }
    void setWindowIcon(const plat::Picture& picture) override { inner_->setWindowIcon(picture); }

protected:
    // The game's windows in creation order: a recording names a window by its place here.
    int windowIndex(const plat::Form* form) const;
    plat::Form* window(size_t index) const { return index < windows_.size() ? windows_[index] : nullptr; }

    std::unique_ptr<plat::Backend> inner_;
    int64_t nowMs_ = 0;
    plat::Application* app_ = nullptr;
    std::vector<plat::Form*> windows_;
};

// Records what the game running on the inner backend sees, from the program's start on.
class RecordingBackend : public ForwardingBackend {
public:
    // A wait that ends up to snapMs after the first timer's due time counts as ending at it (a
    // real machine wakes a little late; the game then sees its ticks on time, as it would headless).
    RecordingBackend(std::unique_ptr<plat::Backend> inner, int64_t snapMs);

    void attach(plat::Application& app, std::vector<plat::Form*> windows, Probe probe);
    bool waitEvent(plat::Event& event, int64_t deadlineMs) override;
    int64_t reseedCounter() override;
    // The clipboard's first line, noted with the paste key whose handler reads it.
    std::string clipboardText() const override;
    void setClipboardText(const std::string& utf8) override { inner_->setClipboardText(utf8); }

    // The recording so far, ending with this outcome (its end time is the clock's): a game of the
    // run is over. The recording goes on, and the next game's will hold this one's as well.
    Recording upToNow(Outcome outcome);

private:
    std::optional<Input> recordable(const plat::Event& e) const;
    void flushTicks();

    Probe probe_;
    mutable Recording rec_;  // a paste's line is noted as the game reads the clipboard
    std::optional<size_t> pasteItem_;  // the paste key being handled
    static constexpr int kChecksEvery = 5;  // a typed text in five carries a state check
    int uncheckedTexts_ = kChecksEvery - 1;  // the first input is checked
    uint64_t onTime_ = 0;  // waits on time since the last item
    int64_t snapMs_;
    int64_t offsetMs_ = 0;  // the inner clock when the game's stood at 0
    // The moment of the latest recorded item: a replay knows no other. A wait that ends before any
    // timer falls due changes nothing the game sees and is not recorded.
    int64_t recordedMs_ = 0;
};

// Plays a recording on the inner backend: the game's clock and input come from the recording.
class ReplayBackend : public ForwardingBackend {
public:
    enum class Pace {
        Instant,   // as fast as the machine goes (headless)
        RealTime,  // at the recording's own pace, in the real window
    };
    ReplayBackend(std::unique_ptr<plat::Backend> inner, Recording recording, Pace pace);

    // stop runs when the player stops a real-time replay (Esc, closing the window); after it the
    // game window is asked to close. Once the replay has finished, the game window is asked to close
    // as soon as endWhen holds.
    void attach(plat::Application& app, std::vector<plat::Form*> windows, Probe probe, std::function<void()> stop = {},
                std::function<bool()> endWhen = {});
    bool groupsNearTicks() const override { return rec_.groupsNearTicks; }
    bool waitEvent(plat::Event& event, int64_t deadlineMs) override;
    int64_t reseedCounter() override;
    // The recorded line of the latest paste key; once finished, the inner backend's clipboard.
    std::string clipboardText() const override;
    void setClipboardText(const std::string& utf8) override;

    const Recording& recording() const { return rec_; }
    // Whether every item has been played: a results window that opens then is the recording's
    // last; one that opens before is an earlier game's of the run.
    bool atEnd() const { return ticksLeft_ == 0 && next_ == rec_.items.size(); }
    // The recording's last results window opened. From then on the inner backend's input reaches
    // the game.
    void finish();
    bool finished() const { return done_; }
    bool stopped() const { return stopped_; }

private:
    [[noreturn]] void diverged(const std::string& what) const;
    std::string where() const;
    bool live(plat::Event& event, int64_t deadlineMs);
    // Waits in real time until the virtual moment ms; false when the player's input came first (in
    // event: a repaint to pass on, or the close request that stops the replay).
    bool waitUntil(int64_t ms, plat::Event& event);
    bool closeGame(plat::Event& event);

    Recording rec_;
    Pace pace_;
    Probe probe_;
    std::function<void()> stop_;
    std::function<bool()> endWhen_;
    size_t next_ = 0;       // the item to play next
    uint64_t ticksLeft_ = 0;  // of the run of on-time waits being played
    size_t inputs_ = 0;
    std::string pasted_;
    std::optional<int64_t> realStartMs_;  // the inner clock when the game's clock stood at 0
    bool done_ = false, stopped_ = false, ended_ = false;
};

}
