#include "Application.h"

#include <algorithm>
#include <cstdio>

#include "Abort.h"
#include "ErrorBox.h"
#include "Errors.h"
#include "Form.h"
#include "ScopeExit.h"
#include "TimeOfDay.h"
#include "Timer.h"

namespace plat {

namespace {

Application* current_ = nullptr;

constexpr size_t kMaxErrorBoxes = 8;
// On a clock that runs by itself, ticks due this many ms after the first due one join its pass.
constexpr int64_t kTickGroupMs = 2;

bool ticking(const Timer& t) { return t.Enabled && t.Interval > 0; }

bool dueBefore(const Timer* a, const Timer* b)
{
    return a->dueMs() != b->dueMs() ? a->dueMs() < b->dueMs() : a->creationOrder() < b->creationOrder();
}

}

namespace {

const Backend& present(const std::unique_ptr<Backend>& backend)
{
    if (!backend)
        throw Exception("An application needs a backend");
    return *backend;
}

}

Application::Application(std::unique_ptr<Backend> backend)
    : backend_(std::move(backend)), clock_(present(backend_)), previous_(current_)
{
    paintsOnDemand_ = backend_->paintsOnDemand();
    groupsNearTicks_ = backend_->groupsNearTicks();
    current_ = this;
}

Application::~Application()
{
    // Forms go first: their timers and windows unregister with the application and the backend.
    while (!forms_.empty())
        forms_.pop_back();
    backend_.reset();
    current_ = previous_;
}

Application& Application::current()
{
    if (!current_)
        throw Exception("No application is running");
    return *current_;
}

void Application::Initialize()
{
    // The user's time format is read once, at start.
    longTimeFormat();
}

void Application::addForm(std::unique_ptr<Form> form)
{
    Form& f = *form;
    forms_.push_back(std::move(form));
    f.ensureWindow();
    if (f.OnCreate)
        guard(f.OnCreate);
}

void Application::Run()
{
    Form* main = MainForm();
    if (!main)
        return;
    main->Show();
    runLoop([this] { return terminated_; });
}

void Application::Terminate() { terminated_ = true; }

bool Application::guard(const std::function<void()>& fn)
{
    try {
        fn();
        return true;
    } catch (const Abort&) {
        throw;
    } catch (const std::exception& e) {
        ShowException(e);
        return false;
    }
}

void Application::ShowException(const std::exception& e)
{
    std::string text = e.what();
    if (!text.empty() && text.back() != '.')
        text += '.';
    backend_->errorReported(text);
    if (!backend_->showsErrorBoxes())
        return;
    // A handler that fails on every tick would pile up boxes without end; past a few, the texts
    // are only recorded.
    if (errorBoxes_.size() >= kMaxErrorBoxes) {
        std::fprintf(stderr, "%s\n", text.c_str());
        return;
    }
    try {
        ErrorBox box(*this, text);
        errorBoxes_.push_back(&box);
        ScopeExit pop([this] { errorBoxes_.pop_back(); });
        box.ShowModal();
    } catch (const Abort&) {
        throw;
    } catch (const std::exception& failure) {
        // The box itself cannot be shown (no font, no window): the text goes to the terminal.
        std::fprintf(stderr, "%s (%s)\n", text.c_str(), failure.what());
    }
}

void Application::post(std::function<void()> fn) { posted_.push_back(std::move(fn)); }

// One pass of the loop: take a posted function, else wait for one event or the next deadline
// (never past limitMs when it is given); handle it, fire what is due, repaint. Returns whether
// an event came.
bool Application::pass(int64_t limitMs)
{
    Event e;
    bool got = true;
    if (!posted_.empty()) {
        e.kind = Event::Kind::Call;
        e.call = std::move(posted_.front());
        posted_.pop_front();
    } else {
        int64_t deadline = nextDeadline();
        if (limitMs >= 0 && (deadline < 0 || deadline > limitMs))
            deadline = limitMs;
        got = backend_->waitEvent(e, deadline);
    }
    if (got)
        dispatch(e);
    fireDueTimers();
    repaint();
    return got;
}

void Application::runLoop(const std::function<bool()>& done)
{
    backend_->loopEntered(false);
    ScopeExit leave([this] { backend_->loopLeft(); });
    while (!done())
        pass(-1);
}

void Application::runUntil(int64_t untilMs)
{
    backend_->loopEntered(true);
    ScopeExit leave([this] { backend_->loopLeft(); });
    for (;;) {
        const bool got = pass(untilMs);
        if (!got && backend_->monotonicMs() >= untilMs && !timerDue())
            break;
    }
}

void Application::processPending() { runUntil(backend_->monotonicMs()); }

Form* Application::inputTarget(Form* form) const
{
    if (!form || !form->Visible())
        return nullptr;
    // While a modal showing runs, the other windows take no input.
    if (Form* modal = modalForm(); modal && modal != form)
        return nullptr;
    return form;
}

void Application::dispatch(const Event& e)
{
    switch (e.kind) {
    case Event::Kind::Call:
        if (e.call)
            guard(e.call);
        break;
    case Event::Kind::MouseDown:
        if (Form* f = inputTarget(e.form))
            f->handleMouseDown(e.x, e.y);
        break;
    case Event::Kind::MouseUp:
        // The release goes to the window that took the press even when a modal showing started
        // in between, so a button never stays pressed.
        if (e.form && e.form->mouseCapture_)
            e.form->handleMouseUp(e.x, e.y);
        break;
    case Event::Kind::Text:
        if (Form* f = inputTarget(e.form))
            f->handleText(e.text);
        break;
    case Event::Kind::KeyDown:
        if (Form* f = inputTarget(e.form))
            f->handleKey(e.key);
        break;
    case Event::Kind::CloseRequest:
        if (Form* f = inputTarget(e.form))
            f->Close();
        break;
    case Event::Kind::Quit:
        if (Form* f = inputTarget(MainForm()))
            f->Close();
        break;
    case Event::Kind::Expose:
        if (e.form)
            e.form->invalidate();
        break;
    case Event::Kind::Deactivate:
        if (e.form && e.form->Visible())
            e.form->handleDeactivate();
        break;
    case Event::Kind::MouseMove:
    case Event::Kind::None:
        break;
    }
}

// Puts the timer where its due time and creation order place it among the ticking ones, or takes
// it out when it no longer ticks. Only this timer moved, so the others stay in order around it.
void Application::timerChanged(Timer& timer)
{
    const auto it = std::find(byDue_.begin(), byDue_.end(), &timer);
    if (!ticking(timer)) {
        if (it != byDue_.end())
            byDue_.erase(it);
        return;
    }
    if (it == byDue_.end()) {
        byDue_.insert(std::upper_bound(byDue_.begin(), byDue_.end(), &timer, dueBefore), &timer);
        return;
    }
    // The others between its old and new place shift by one. A tick moves its timer later, past
    // the few due before its next tick: a walk is cheaper there than a search and a copy.
    auto at = it;
    while (at + 1 != byDue_.end() && dueBefore(*(at + 1), &timer)) {
        *at = *(at + 1);
        ++at;
    }
    if (at == it) {
        while (at != byDue_.begin() && dueBefore(&timer, *(at - 1))) {
            *at = *(at - 1);
            --at;
        }
    }
    *at = &timer;
}

void Application::timerDestroyed(Timer& timer)
{
    std::erase(byDue_, &timer);
    // A nested loop may run inside a tick of any pass under way: each of them may still hold it.
    for (size_t depth = 0; depth < firingDepth_; ++depth)
        std::replace(firing_[depth].begin(), firing_[depth].end(), &timer, static_cast<Timer*>(nullptr));
}

// While the timers are held, nothing falls due.
int64_t Application::nextDeadline() const
{
    return byDue_.empty() || clock_.held() ? -1 : clock_.sourceMs(byDue_.front()->due_);
}

bool Application::timerDue() const
{
    return !byDue_.empty() && !clock_.held() && byDue_.front()->due_ <= clock_.monotonicMs();
}

void Application::fireDueTimers()
{
    const int64_t now = clock_.monotonicMs();
    if (byDue_.empty() || clock_.held() || byDue_.front()->due_ > now)
        return;
    const int64_t until = groupsNearTicks_ ? std::max(now, byDue_.front()->due_ + kTickGroupMs) : now;
    // Most passes have one tick: nothing of the pass is left to visit after its handler.
    if (byDue_.size() == 1 || byDue_[1]->due_ > until) {
        fire(*byDue_.front());
        return;
    }

    // A tick's handler may run a nested loop whose passes take lists further on, so this pass's
    // list is reached by its index only.
    if (firing_.size() == firingDepth_)
        firing_.emplace_back();
    const size_t depth = firingDepth_++;
    ScopeExit leave([this] { --firingDepth_; });
    firing_[depth].clear();
    for (Timer* t : byDue_) {
        if (t->due_ > until)
            break;
        firing_[depth].push_back(t);
    }

    for (size_t i = 0; i < firing_[depth].size(); ++i) {
        Timer* t = firing_[depth][i];
        // An earlier tick of this pass may have stopped, restarted or destroyed it.
        if (!t || !ticking(*t) || clock_.held() || t->due_ > std::max(clock_.monotonicMs(), until))
            continue;
        fire(*t);
    }
}

void Application::fire(Timer& t)
{
    // The next grid point after the moment of delivery; missed points coalesce into this tick.
    // A grouped tick delivered before its due time is on time.
    const int64_t late = clock_.monotonicMs() - t.due_;
    const int64_t interval = t.Interval;
    t.tickDue_ = t.due_;
    t.due_ += late < interval ? interval : (late / interval + 1) * interval;  // most ticks are on time
    timerChanged(t);
    if (t.OnTimer)
        guard(t.OnTimer);
}

void Application::repaint()
{
    if (paintsOnDemand_)
        return;
    const std::vector<Form*> forms = liveForms_;  // an error box may come and go meanwhile
    for (Form* f : forms) {
        if (std::find(liveForms_.begin(), liveForms_.end(), f) == liveForms_.end())
            continue;
        BackendWindow* w = f->window();
        if (!f->Visible() || !f->needsPaint() || !w)
            continue;
        guard([&] { f->paintDamage(w->canvas()); });
        w->present();
    }
}

}
