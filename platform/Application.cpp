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

constexpr size_t kMaxErrorBoxes = 8;

std::unique_ptr<Backend> given(std::unique_ptr<Backend> backend)
{
    if (!backend)
        throw Exception("An application needs a backend");
    return backend;
}

}

Application::Application(std::unique_ptr<Backend> backend)
    : texts_(std::make_unique<TextService>()), backend_(given(std::move(backend))), loop_(*backend_, *this),
      previous_(current_)
{
    current_ = this;
}

Application::~Application()
{
    // Forms go first: their timers and windows unregister with the loop and the backend.
    while (!forms_.empty())
        forms_.pop_back();
    backend_.reset();
    current_ = previous_;
}

void Application::noneRunning() { throw Exception("No application is running"); }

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

void Application::ShowException(const std::exception& e)
{
    std::string text = e.what();
    if (!text.empty() && text.back() != '.')
        text += '.';
    if (errorHook_ && !errorHook_(text))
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

void Application::processPending() { loop_.runUntil(backend_->monotonicMs()); }

void Application::formMade(Form& form) { liveForms_.push_back(&form); }

void Application::formGone(Form& form)
{
    std::erase(liveForms_, &form);
    std::erase(modalStack_, &form);
}

void Application::pushModal(Form& form) { modalStack_.push_back(&form); }

void Application::popModal(Form& form) { std::erase(modalStack_, &form); }

Form* Application::inputTarget(Form* form) const
{
    if (!form || !form->Visible())
        return nullptr;
    // While a modal showing runs, the other windows take no input.
    if (Form* modal = modalForm(); modal && modal != form)
        return nullptr;
    return form;
}

void Application::handle(const Event& e)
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
        if (e.form && e.form->capturesMouse())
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

void Application::tick(Timer& timer)
{
    if (timer.OnTimer)
        guard(timer.OnTimer);
}

void Application::repaint()
{
    const std::vector<Form*> forms = liveForms_;  // an error box may come and go meanwhile
    for (Form* f : forms) {
        if (std::find(liveForms_.begin(), liveForms_.end(), f) == liveForms_.end())
            continue;
        BackendWindow* w = f->window();
        if (!f->Visible() || !f->needsPaint() || !w)
            continue;
        guard([&] { f->paintDamage(w->canvas()); });
        w->present(f->paintedAreas());
    }
}

}
