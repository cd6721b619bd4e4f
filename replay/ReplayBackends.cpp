/*
 * Stands between the game and a platform backend so that a run can be kept as a list of wait
 * results and played back from it. While recording, a wait passes to the inner backend, and its
 * input or due timer becomes an item timed on the game's own clock. In replay, a wait takes the
 * next item, sets that clock to the recorded moment and returns the input or a bare timeout, so
 * the loop fires the same timers. Both sides must mirror each other in clock steps, state checks
 * and re-seeding. Until attach is called, both just forward waits; a finished or stopped replay
 * forwards them again.
 */
#include "ReplayBackends.h"

#include <algorithm>
#include <sstream>

#include "platform/Application.h"
#include "platform/Form.h"

namespace replay {

using plat::Event;

ForwardingBackend::ForwardingBackend(std::unique_ptr<plat::Backend> inner) : inner_(std::move(inner)) {}

int ForwardingBackend::windowIndex(const plat::Form* form) const
{
    const auto at = std::find(windows_.begin(), windows_.end(), form);
    return at == windows_.end() ? -1 : static_cast<int>(at - windows_.begin());
}

RecordingBackend::RecordingBackend(std::unique_ptr<plat::Backend> inner, int64_t snapMs)
    : ForwardingBackend(std::move(inner)), snapMs_(snapMs)
{
    // The game's clock starts at 0 here, on the date-time the inner clock has reached.
    offsetMs_ = inner_->monotonicMs();
    startDays_ = inner_->now();
    // Kept in the recording because the replay answers with this value instead of its own
    // backend's: the loop must group ticks as it did here, whatever machine replays it.
    rec_.groupsNearTicks = inner_->groupsNearTicks();
    rec_.startDays = startDays_;
#ifdef LOVEC_VERSION
    rec_.gameVersion = LOVEC_VERSION;
#endif
}

// Recording of waits starts here, as waitEvent takes a null app_ to mean that nothing is to be
// noted. The order of windows becomes part of the recording, so a replay must attach them in the
// same order.
void RecordingBackend::attach(plat::Application& app, std::vector<plat::Form*> windows, Probe probe)
{
    app_ = &app;
    windows_ = std::move(windows);
    probe_ = std::move(probe);
}

namespace {

// The loop's input kinds that are the game's input, and their kinds in a recording.
constexpr std::pair<Event::Kind, Input::Kind> kInputKinds[] = {
    {Event::Kind::Text, Input::Kind::Text},
    {Event::Kind::KeyDown, Input::Kind::KeyDown},
    {Event::Kind::MouseDown, Input::Kind::MouseDown},
    {Event::Kind::MouseUp, Input::Kind::MouseUp},
    {Event::Kind::CloseRequest, Input::Kind::CloseRequest},
    {Event::Kind::Quit, Input::Kind::Quit},
    {Event::Kind::Deactivate, Input::Kind::Deactivate},
};

}

// Translates a loop event into the recorded form, copying just the fields its kind uses. An empty
// result means the event gets no item of its own; waitEvent then treats the wait like one that
// ended by itself.
std::optional<Input> RecordingBackend::recordable(const Event& e) const
{
    const auto kind = std::find_if(std::begin(kInputKinds), std::end(kInputKinds), [&](const auto& k) { return k.first == e.kind; });
    if (kind == std::end(kInputKinds))
        return std::nullopt;
    if (e.kind == Event::Kind::Text && (e.text.empty() || e.text.size() > kMaxTextBytes))
        return std::nullopt;
    Input in;
    in.kind = kind->second;
    if (e.kind == Event::Kind::Text)
        in.text = e.text;
    if (e.kind == Event::Kind::KeyDown)
        in.key = keyCode(e.key);
    if (e.kind == Event::Kind::MouseDown || e.kind == Event::Kind::MouseUp) {
        in.x = e.x;
        in.y = e.y;
    }
    // Quit belongs to no window, so it returns before the window lookup, which would otherwise
    // reject it.
    if (e.kind == Event::Kind::Quit)
        return in;
    // Input of a window that is not the game's (an error box) is not the game's input.
    const int index = windowIndex(e.form);
    // The index is stored in one byte, so 255 is the last window that can be named.
    if (index < 0 || index > 255)
        return std::nullopt;
    in.window = static_cast<uint8_t>(index);
    return in;
}

// Writes the pending run of on-time waits as one item: three in a row become a single Ticks item
// with count 3. It has to run before another item is appended, or the ticks would be replayed
// after something they preceded. An empty run writes nothing, so a count is at least 1, which the
// replay relies on when it subtracts one.
void RecordingBackend::flushTicks()
{
    if (onTime_ == 0)
        return;
    Item item;
    item.kind = Item::Kind::Ticks;
    item.count = onTime_;
    rec_.items.push_back(item);
    onTime_ = 0;
}

bool RecordingBackend::waitEvent(Event& event, int64_t deadlineMs)
{
    if (!app_) {
        const bool got = inner_->waitEvent(event, deadlineMs < 0 ? -1 : deadlineMs + offsetMs_);
        nowMs_ = std::max(nowMs_, inner_->monotonicMs() - offsetMs_);
        return got;
    }
    pasteItem_.reset();
    for (;;) {
        // The deadline is on the game's clock and is shifted to the inner one: with an offset of
        // 5000, a deadline of 200 is waited for until 5200. A negative deadline means no limit and
        // must stay -1 rather than be shifted.
        const bool got = inner_->waitEvent(event, deadlineMs < 0 ? -1 : deadlineMs + offsetMs_);
        const int64_t real = std::max(nowMs_, inner_->monotonicMs() - offsetMs_);
        if (got && (event.kind == Event::Kind::MouseMove || event.kind == Event::Kind::None))
            continue;  // the game never sees them
        if (got) {
            if (std::optional<Input> in = recordable(event)) {
                flushTicks();
                Item item;
                item.kind = Item::Kind::Input;
                // Counted from the last recorded item, not from nowMs_, which may have moved in
                // waits that left no item. The replay adds this to its own clock, which knows just
                // the recorded moments.
                item.afterMs = static_cast<uint64_t>(real - recordedMs_);
                item.input = *in;
                // The clock moves before the probe runs, and the replay keeps the same order, so
                // both checks read the state at the same moment.
                nowMs_ = recordedMs_ = real;
                // A typed text between checks goes without one: a replay that went another way is
                // still stopped within a few inputs, and a game's stream of keys takes far fewer
                // bytes. Every other input is checked.
                item.checked = in->kind != Input::Kind::Text || ++uncheckedTexts_ == kChecksEvery;
                if (item.checked)
                    uncheckedTexts_ = 0;
                if (probe_ && item.checked)
                    item.check = probe_();
                // The item is not yet in the list, so the present size is the index it is about to
                // get. clipboardText fills in the line when the key's handler asks for it; the
                // next wait forgets the index, so a later read cannot alter this item.
                if (in->kind == Input::Kind::KeyDown && keyOf(in->key) == plat::Key::Paste)
                    pasteItem_ = rec_.items.size();
                rec_.items.push_back(std::move(item));
                return true;
            }
        }
        // A wait that ended on its own, or with something that is not the game's input: what the
        // game sees of it is the ticks that fall due by its moment. The deadline is on this
        // backend's clock, which runs ahead of the timers' by every pause; while the timers are
        // held there is none.
        const int64_t due = app_->loop().nextDeadline();
        int64_t at = real;
        // With a snap of 5 and a timer due at 100, waking at 103 counts as 100 and is on time,
        // while waking at 108 stays 108 and is recorded as 8 late. The maximum keeps the clock
        // from going back when it has already passed the due time.
        if (due >= 0 && at >= due && at <= due + snapMs_)
            at = std::max(nowMs_, due);
        nowMs_ = at;
        if (due >= 0 && at >= due) {
            recordedMs_ = at;
            if (at == due) {
                ++onTime_;
            } else {
                flushTicks();
                Item item;
                item.kind = Item::Kind::Late;
                item.lateMs = static_cast<uint64_t>(at - due);
                rec_.items.push_back(item);
            }
        }
        return got;
    }
}

std::string RecordingBackend::clipboardText() const
{
    // A one-line box takes the first line; what the game reads is what the replay gives back.
    std::string line = inner_->clipboardText();
    line = line.substr(0, line.find_first_of("\r\n"));
    // Here line[end] is the first byte to be dropped. While it is a UTF-8 continuation byte the
    // cut would split a character, so it moves back to that character's first byte and drops the
    // character whole.
    if (line.size() > kMaxClipboardBytes) {
        size_t end = kMaxClipboardBytes;
        while (end > 0 && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80)
            --end;  // not inside a character
        line.resize(end);
    }
    if (pasteItem_)
        rec_.items[*pasteItem_].input.text = line;
    return line;
}

// Hands out the inner backend's real counter, since the game's clock would give the same seed at
// the same moment of every run. The value is stored so that the replay can return it at the same
// place.
int64_t RecordingBackend::reseedCounter()
{
    const int64_t counter = inner_->counterNs();
    flushTicks();
    Item item;
    item.kind = Item::Kind::Reseed;
    item.counter = static_cast<uint64_t>(counter);
    rec_.items.push_back(item);
    return counter;
}

// Flushing first puts the ticks still being counted into the copy. The stored outcome is
// overwritten by the next call, while the items stay and go on growing.
Recording RecordingBackend::upToNow(Outcome outcome)
{
    flushTicks();
    outcome.endMs = static_cast<uint64_t>(nowMs_);
    rec_.outcome = std::move(outcome);
    return rec_;
}

ReplayBackend::ReplayBackend(std::unique_ptr<plat::Backend> inner, Recording recording, Pace pace)
    : ForwardingBackend(std::move(inner)), rec_(std::move(recording)), pace_(pace)
{
    startDays_ = rec_.startDays;
}

void ReplayBackend::attach(plat::Application& app, std::vector<plat::Form*> windows, Probe probe, std::function<void()> stop,
                           std::function<bool()> endWhen)
{
    app_ = &app;
    windows_ = std::move(windows);
    probe_ = std::move(probe);
    stop_ = std::move(stop);
    endWhen_ = std::move(endWhen);
}

// The milliseconds are written digit by digit to keep their leading zeros: 12045 gives 12.045.
std::string ReplayBackend::where() const
{
    std::ostringstream s;
    s << "at " << nowMs_ / 1000 << '.' << (nowMs_ % 1000) / 100 << (nowMs_ % 100) / 10 << nowMs_ % 10 << " s";
    if (inputs_ > 0)
        s << ", after input " << inputs_;
    return s.str();
}

void ReplayBackend::diverged(const std::string& what) const { throw ReplayDiverged(where() + ": " + what); }

namespace {

std::string describeInput(const Input& in)
{
    switch (in.kind) {
    case Input::Kind::Text:
        return "the text \"" + in.text + "\"";
    case Input::Kind::KeyDown:
        return "key " + std::to_string(in.key);
    case Input::Kind::MouseDown:
    case Input::Kind::MouseUp:
        return std::string(in.kind == Input::Kind::MouseDown ? "a press" : "a release") + " at " + std::to_string(in.x) +
               ", " + std::to_string(in.y);
    case Input::Kind::CloseRequest:
        return "a close request";
    case Input::Kind::Quit:
        return "the end of the session";
    case Input::Kind::Deactivate:
        return "the window's loss of its player";
    }
    return "an input";
}

// Expects two checkpoints already known to differ. The named fields are tried in order and the
// first mismatch is reported; when they all agree, the digest is what differs.
std::string checkDifference(const Checkpoint& recorded, const Checkpoint& replayed)
{
    for (int i = 0; i < Checkpoint::kFields; ++i)
        if (recorded.fields[i] != replayed.fields[i])
            return std::string(Checkpoint::kFieldNames[i]) + " " + std::to_string(recorded.fields[i]) + " recorded, " +
                   std::to_string(replayed.fields[i]) + " replayed";
    return "the same figures, but the rest of the state (actors, timers, random source) differs";
}

}

bool ReplayBackend::closeGame(Event& event)
{
    event = Event{};
    event.kind = Event::Kind::CloseRequest;
    event.form = app_->MainForm();
    return true;
}

// Returning true leaves the clock to the caller, which sets it to the recorded moment however late
// the real wait ended. A moment already past returns at once, so a replay that has fallen behind
// catches up.
bool ReplayBackend::waitUntil(int64_t ms, Event& event)
{
    if (pace_ == Pace::Instant)
        return true;
    // Finds the inner time at which the game's clock would have read 0: at inner time 5000 with
    // the game at 200 it is 4800, so moment 1000 is reached at 5800.
    if (!realStartMs_)
        realStartMs_ = inner_->monotonicMs() - nowMs_;
    for (;;) {
        const int64_t target = *realStartMs_ + ms;
        if (inner_->monotonicMs() >= target)
            return true;
        if (!inner_->waitEvent(event, target))
            continue;
        switch (event.kind) {
        case Event::Kind::KeyDown:
            if (event.key != plat::Key::Escape)
                break;
            [[fallthrough]];
        case Event::Kind::CloseRequest:
        case Event::Kind::Quit:
            stopped_ = done_ = true;
            if (stop_)
                stop_();
            return false;
        case Event::Kind::Expose:
            return false;  // a repaint: the game's clock stands
        default:
            break;  // the player's own input does nothing meanwhile
        }
    }
}

bool ReplayBackend::live(Event& event, int64_t deadlineMs)
{
    // The flag makes this close request a single one; without it, each later wait would return it
    // again while the condition holds.
    if (endWhen_ && !ended_ && endWhen_()) {
        ended_ = true;
        return closeGame(event);
    }
    if (pace_ == Pace::Instant)
        return inner_->waitEvent(event, deadlineMs);
    if (!realStartMs_)
        realStartMs_ = inner_->monotonicMs() - nowMs_;
    const bool got = inner_->waitEvent(event, deadlineMs < 0 ? -1 : deadlineMs + *realStartMs_);
    nowMs_ = std::max(nowMs_, inner_->monotonicMs() - *realStartMs_);
    return got;
}

bool ReplayBackend::waitEvent(Event& event, int64_t deadlineMs)
{
    if (!app_ || done_)
        return live(event, deadlineMs);
    if (ticksLeft_ > 0) {
        if (deadlineMs < 0)
            diverged("the recording has a timer tick here, but no timer runs");
        // On a repaint neither the clock nor the place in the recording has moved, so the next
        // call waits for the same tick again. A stop replaces the event with a close request for
        // the main window.
        if (!waitUntil(deadlineMs, event))
            return stopped_ ? closeGame(event) : true;
        nowMs_ = deadlineMs;
        --ticksLeft_;
        return false;
    }
    if (next_ == rec_.items.size())
        diverged("the recording ends here, but the game has not ended");
    const Item& item = rec_.items[next_];
    if (item.kind == Item::Kind::Reseed)
        diverged("the recording re-seeds the random source here, but the game waits for its next event");
    if (item.kind != Item::Kind::Input && deadlineMs < 0)
        diverged("the recording has a timer tick here, but no timer runs");
    int64_t at = 0;
    if (item.kind == Item::Kind::Ticks)
        at = deadlineMs;
    else if (item.kind == Item::Kind::Late)
        at = deadlineMs + static_cast<int64_t>(item.lateMs);
    else
        at = nowMs_ + static_cast<int64_t>(item.afterMs);
    if (!waitUntil(at, event))
        return stopped_ ? closeGame(event) : true;

    nowMs_ = at;
    ++next_;
    switch (item.kind) {
    case Item::Kind::Ticks:
        // This wait is itself the first tick of the run: a count of 3 leaves two, which the branch
        // above plays without taking another item.
        ticksLeft_ = item.count - 1;
        return false;
    case Item::Kind::Late:
        return false;
    case Item::Kind::Reseed:
        break;
    case Item::Kind::Input: {
        ++inputs_;
        const Input& in = item.input;
        // Compared before the event is handed over, as the recorder took its check before the game
        // handled the input.
        if (probe_ && item.checked) {
            const Checkpoint now = probe_();
            if (!(now == item.check))
                diverged("before " + describeInput(in) + ": " + checkDifference(item.check, now));
        }
        event = Event{};
        if (in.kind != Input::Kind::Quit) {
            event.form = window(in.window);
            if (!event.form)
                diverged("the recording has input for window " + std::to_string(in.window) + ", which the game does not have");
        }
        event.x = in.x;
        event.y = in.y;
        event.text = in.text;
        event.kind = std::find_if(std::begin(kInputKinds), std::end(kInputKinds), [&](const auto& k) { return k.second == in.kind; })->first;
        if (in.kind == Input::Kind::KeyDown) {
            if (in.key >= std::size(kKeyCodes))
                diverged("the recording has a key the game does not know");
            event.key = keyOf(in.key);
            event.text.clear();  // a pasted line is the clipboard's, not typed
            // Set on each key press, so the handler of a paste key reads the line recorded with
            // that key and not one from an earlier paste.
            pasted_ = in.text;
        }
        return true;
    }
    }
    return false;
}

int64_t ReplayBackend::reseedCounter()
{
    if (done_)
        return inner_->counterNs();
    // A re-seed must be exactly the next thing recorded, with no ticks of a run outstanding. It
    // takes its item without moving the clock, since it happens inside a handler and not in a
    // wait.
    if (ticksLeft_ > 0 || next_ == rec_.items.size() || rec_.items[next_].kind != Item::Kind::Reseed)
        diverged("the game re-seeds the random source here, but the recording does not");
    return static_cast<int64_t>(rec_.items[next_++].counter);
}

std::string ReplayBackend::clipboardText() const { return done_ ? inner_->clipboardText() : pasted_; }

void ReplayBackend::setClipboardText(const std::string& utf8)
{
    // A replay leaves the player's clipboard alone until it has finished.
    if (done_)
        inner_->setClipboardText(utf8);
}

void ReplayBackend::finish()
{
    done_ = true;
}

}
