/*
 * Drives an application by queueing events on the headless backend and letting the application's
 * loop handle them before the call returns. The input methods share one path: build an Event for
 * the form, push it, then run processPending. Time moves by running the loop up to a virtual
 * moment, while scheduled actions wait in the backend until then. Events, actions and rendering go
 * straight to backend_, past any wrapper given to the constructor.
 */
#include "Headless.h"

#include <algorithm>

#include "../Control.h"
#include "../Form.h"
#include "../Text.h"
#include "HeadlessBackend.h"
#include "HeadlessWindow.h"

namespace plat {

Headless::Headless() : Headless([](std::unique_ptr<HeadlessBackend> b) -> std::unique_ptr<Backend> { return b; }) {}

Headless::Headless(const std::function<std::unique_ptr<Backend>(std::unique_ptr<HeadlessBackend>)>& wrap)
{
    auto backend = std::make_unique<HeadlessBackend>();
    // Taken before the move, which leaves the local pointer null; ownership passes through wrap to
    // the application.
    backend_ = backend.get();
    app_ = std::make_unique<Application>(wrap(std::move(backend)));
    app_->loop().addObserver(*backend_);
    // keepErrorBoxes_ is read at each error, so a change applies from the next one; the text is
    // recorded either way.
    app_->setErrorHook([this](const std::string& text) {
        errorTexts_.push_back(text);
        return keepErrorBoxes_;
    });
}

// app_ is declared last and so destroyed first, while the texts its error hook writes to still
// exist.
Headless::~Headless() = default;

int64_t Headless::now() const { return app_->backend().monotonicMs(); }

// A negative ms counts as 0, so the target never lies before the present moment.
void Headless::advance(int64_t ms) { app_->runUntil(now() + (ms > 0 ? ms : 0)); }

void Headless::at(int64_t delayMs, std::function<void()> fn)
{
    // The delay becomes an absolute moment: 50 asked for at 100 ms is scheduled for 150.
    backend_->schedule(now() + (delayMs > 0 ? delayMs : 0), std::move(fn));
}

void Headless::spend(int64_t ms) { backend_->spend(ms); }

namespace {

Event input(Event::Kind kind, Form& form)
{
    Event e;
    e.kind = kind;
    e.form = &form;
    return e;
}

}

void Headless::typeText(Form& form, const std::string& utf8)
{
    const auto push = [&](std::string character) {
        Event e = input(Event::Kind::Text, form);
        e.text = std::move(character);
        backend_->push(std::move(e));
    };
    // Most texts typed are keys of the game: a character below 0x80 is its own byte.
    if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        for (char c : utf8)
            push(std::string(1, c));
    } else {
        // Splitting by code point keeps a multi-byte character whole: a two-byte "é" arrives as
        // one event.
        for (char32_t c : utf8Decode(utf8))
            push(utf8Encode(std::u32string(1, c)));
    }
    app_->processPending();
}

void Headless::pressKey(Form& form, Key key)
{
    Event e = input(Event::Kind::KeyDown, form);
    e.key = key;
    backend_->push(std::move(e));
    app_->processPending();
}

void Headless::click(Control& control)
{
    const Rect r = control.bounds();
    // Integer halves round down: left 10 and width 25 give x = 22.
    clickAt(control.owner(), r.left + r.width / 2, r.top + r.height / 2);
}

void Headless::clickAt(Form& form, int x, int y)
{
    Event down = input(Event::Kind::MouseDown, form);
    down.x = x;
    down.y = y;
    // Copied before down is moved from; both events are queued before any is handled, so the
    // release already waits while the press is handled.
    Event up = down;
    up.kind = Event::Kind::MouseUp;
    backend_->push(std::move(down));
    backend_->push(std::move(up));
    app_->processPending();
}

void Headless::mouseDown(Form& form, int x, int y)
{
    Event e = input(Event::Kind::MouseDown, form);
    e.x = x;
    e.y = y;
    backend_->push(std::move(e));
    app_->processPending();
}

void Headless::mouseUp(Form& form, int x, int y)
{
    Event e = input(Event::Kind::MouseUp, form);
    e.x = x;
    e.y = y;
    backend_->push(std::move(e));
    app_->processPending();
}

void Headless::closeViaFrame(Form& form)
{
    backend_->push(input(Event::Kind::CloseRequest, form));
    app_->processPending();
}

void Headless::deactivate(Form& form)
{
    backend_->push(input(Event::Kind::Deactivate, form));
    app_->processPending();
}

void Headless::resizeByUser(Form& form, int width, int height)
{
    // The cast is unchecked: a wrapping backend must still hand out a HeadlessWindow. Resizing
    // precedes the Expose event, so its handling meets the new size.
    static_cast<HeadlessWindow&>(form.ensureWindow()).resizeByUser(width, height);
    backend_->push(input(Event::Kind::Expose, form));
    app_->processPending();
}

RgbImage Headless::render(Form& form) { return backend_->render(form); }

const std::vector<std::string>& Headless::errorTexts() const { return errorTexts_; }

void Headless::keepErrorBoxes(bool keep) { keepErrorBoxes_ = keep; }

Form* Headless::openErrorBox() const { return app_->errorBox(); }

}
