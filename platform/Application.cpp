#include "Application.h"

#include <algorithm>
#include <cstdio>

#include "ErrorBox.h"
#include "Errors.h"
#include "Form.h"
#include "Timer.h"
#include "headless/Headless.h"

namespace plat {

namespace {

Application* current_ = nullptr;

constexpr size_t kMaxErrorBoxes = 8;

// Leaves a loop on the backend however the loop ends (a stall on the headless backend throws).
struct LoopScope {
    Backend& backend;
    LoopScope(Backend& b, bool bounded) : backend(b) { backend.loopEntered(bounded); }
    ~LoopScope() { backend.loopLeft(); }
};

}

Application::Application(std::unique_ptr<Backend> backend)
    : backend_(backend ? std::move(backend) : makeSdlBackend()), previous_(current_)
{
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
    } catch (const HeadlessStall&) {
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
    errorTexts_.push_back(text);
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
        struct Pop {
            std::vector<Form*>& boxes;
            ~Pop() { boxes.pop_back(); }
        } pop{errorBoxes_};
        box.ShowModal();
    } catch (const HeadlessStall&) {
        throw;
    } catch (const std::exception& failure) {
        // The box itself cannot be shown (no font, no window): the text goes to the terminal.
        std::fprintf(stderr, "%s (%s)\n", text.c_str(), failure.what());
    }
}

// One pass of the loop: wait for one event or the next deadline (never past limitMs when it is
// given), handle the event, fire what is due, repaint. Returns whether an event came.
bool Application::pass(int64_t limitMs)
{
    int64_t deadline = nextDeadline();
    if (limitMs >= 0 && (deadline < 0 || deadline > limitMs))
        deadline = limitMs;
    Event e;
    const bool got = backend_->waitEvent(e, deadline);
    if (got)
        dispatch(e);
    fireDueTimers();
    repaint();
    return got;
}

void Application::runLoop(const std::function<bool()>& done)
{
    LoopScope scope(*backend_, false);
    while (!done())
        pass(-1);
}

void Application::runUntil(int64_t untilMs)
{
    LoopScope scope(*backend_, true);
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
    case Event::Kind::Action:
        if (runAction)
            guard([&] { runAction(e.action); });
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
    case Event::Kind::MouseMove:
    case Event::Kind::None:
        break;
    }
}

void Application::timerChanged(Timer& timer)
{
    if (std::find(timers_.begin(), timers_.end(), &timer) == timers_.end()) {
        // Timers are created in order, so appending keeps the list in creation order.
        auto at = std::upper_bound(timers_.begin(), timers_.end(), &timer,
                                   [](Timer* a, Timer* b) { return a->creationOrder() < b->creationOrder(); });
        timers_.insert(at, &timer);
    }
}

void Application::timerDestroyed(Timer& timer)
{
    std::erase(timers_, &timer);
    if (firing_)
        std::replace(firing_->begin(), firing_->end(), &timer, static_cast<Timer*>(nullptr));
}

static bool ticking(const Timer& t) { return t.Enabled && t.Interval > 0; }

int64_t Application::nextDeadline() const
{
    int64_t best = -1;
    for (const Timer* t : timers_)
        if (ticking(*t) && (best < 0 || t->due_ < best))
            best = t->due_;
    return best;
}

bool Application::timerDue() const
{
    const int64_t d = nextDeadline();
    return d >= 0 && d <= backend_->monotonicMs();
}

void Application::fireDueTimers()
{
    const int64_t now = backend_->monotonicMs();
    std::vector<Timer*> due;
    for (Timer* t : timers_)
        if (ticking(*t) && t->due_ <= now)
            due.push_back(t);
    if (due.empty())
        return;
    std::stable_sort(due.begin(), due.end(), [](Timer* a, Timer* b) {
        return a->due_ != b->due_ ? a->due_ < b->due_ : a->creationOrder() < b->creationOrder();
    });

    std::vector<Timer*>* outer = firing_;
    firing_ = &due;
    struct Restore {
        Application& app;
        std::vector<Timer*>* outer;
        ~Restore() { app.firing_ = outer; }
    } restore{*this, outer};

    for (Timer*& slot : due) {
        Timer* t = slot;
        // An earlier tick of this pass may have stopped, restarted or destroyed it.
        if (!t || !ticking(*t))
            continue;
        const int64_t at = backend_->monotonicMs();
        if (t->due_ > at)
            continue;
        // The next grid point after the moment of delivery; missed points coalesce into this tick.
        const int64_t interval = t->Interval;
        t->tickDue_ = t->due_;
        t->due_ += ((at - t->due_) / interval + 1) * interval;
        if (t->OnTimer)
            guard(t->OnTimer);
    }
}

void Application::repaint()
{
    // The headless backend paints on demand only (Headless::render).
    if (backend_->headless())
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
