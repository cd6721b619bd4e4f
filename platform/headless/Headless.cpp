#include "Headless.h"

#include <algorithm>

#include "../Control.h"
#include "../Form.h"
#include "../Text.h"
#include "HeadlessBackend.h"
#include "HeadlessWindow.h"

namespace plat {

namespace {

HeadlessBackend& backendOf(const Application& app) { return static_cast<HeadlessBackend&>(app.backend()); }

}

Headless::Headless() : app_(std::make_unique<Application>(std::make_unique<HeadlessBackend>()))
{
    app_->loop().addObserver(backendOf(*app_));
    app_->setErrorHook([this](const std::string& text) {
        errorTexts_.push_back(text);
        return keepErrorBoxes_;
    });
}

Headless::~Headless() = default;

int64_t Headless::now() const { return app_->backend().monotonicMs(); }

void Headless::advance(int64_t ms) { app_->runUntil(now() + (ms > 0 ? ms : 0)); }

void Headless::at(int64_t delayMs, std::function<void()> fn)
{
    backendOf(*app_).schedule(now() + (delayMs > 0 ? delayMs : 0), std::move(fn));
}

void Headless::spend(int64_t ms) { backendOf(*app_).spend(ms); }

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
        backendOf(*app_).push(std::move(e));
    };
    // Most texts typed are keys of the game: a character below 0x80 is its own byte.
    if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        for (char c : utf8)
            push(std::string(1, c));
    } else {
        for (char32_t c : utf8Decode(utf8))
            push(utf8Encode(std::u32string(1, c)));
    }
    app_->processPending();
}

void Headless::pressKey(Form& form, Key key)
{
    Event e = input(Event::Kind::KeyDown, form);
    e.key = key;
    backendOf(*app_).push(std::move(e));
    app_->processPending();
}

void Headless::click(Control& control)
{
    const Rect r = control.bounds();
    clickAt(control.owner(), r.left + r.width / 2, r.top + r.height / 2);
}

void Headless::clickAt(Form& form, int x, int y)
{
    Event down = input(Event::Kind::MouseDown, form);
    down.x = x;
    down.y = y;
    Event up = down;
    up.kind = Event::Kind::MouseUp;
    backendOf(*app_).push(std::move(down));
    backendOf(*app_).push(std::move(up));
    app_->processPending();
}

void Headless::mouseDown(Form& form, int x, int y)
{
    Event e = input(Event::Kind::MouseDown, form);
    e.x = x;
    e.y = y;
    backendOf(*app_).push(std::move(e));
    app_->processPending();
}

void Headless::mouseUp(Form& form, int x, int y)
{
    Event e = input(Event::Kind::MouseUp, form);
    e.x = x;
    e.y = y;
    backendOf(*app_).push(std::move(e));
    app_->processPending();
}

void Headless::closeViaFrame(Form& form)
{
    backendOf(*app_).push(input(Event::Kind::CloseRequest, form));
    app_->processPending();
}

void Headless::deactivate(Form& form)
{
    backendOf(*app_).push(input(Event::Kind::Deactivate, form));
    app_->processPending();
}

void Headless::resizeByUser(Form& form, int width, int height)
{
    static_cast<HeadlessWindow&>(form.ensureWindow()).resizeByUser(width, height);
    backendOf(*app_).push(input(Event::Kind::Expose, form));
    app_->processPending();
}

RgbImage Headless::render(Form& form) { return backendOf(*app_).render(form); }

const std::vector<std::string>& Headless::errorTexts() const { return errorTexts_; }

void Headless::keepErrorBoxes(bool keep) { keepErrorBoxes_ = keep; }

Form* Headless::openErrorBox() const { return app_->errorBox(); }

}
