/*
 * Keeps a window's controls, routes input to them and paints them. Changes only leave marks:
 * invalidate() for the whole client area, addDamage() for a part, controlPlaced() for one
 * control's slot; paint() or paintDamage() later settles them together. A press sets the focus and
 * the mouse capture, which decide where later keys and the release go. The form's event handlers
 * run through the application's guard and may call back into the form, so state is mostly updated
 * before they are called.
 */
#include "Form.h"

#include <algorithm>
#include <cassert>
#include <vector>

#include "Application.h"
#include "Canvas.h"
#include "ScopeExit.h"
#include "Text.h"

namespace plat {

Form::Form(Application& app) : app_(&app)
{
    Caption.setHook([this](auto&, const std::string& now) {
        if (window_)
            window_->setCaption(now);
    });
    auto moved = [this](auto&, auto&) {
        if (window_)
            window_->setPosition(Left, Top);
    };
    Left.setHook(moved);
    Top.setHook(moved);
    auto resized = [this](auto&, auto&) {
        if (window_)
            window_->setClientSize(ClientWidth, ClientHeight);
        invalidate();
    };
    ClientWidth.setHook(resized);
    ClientHeight.setHook(resized);
    BackgroundColor.setHook([this](auto&, auto&) { invalidate(); });
    app_->formMade(*this);
}

Form::~Form()
{
    // Focus and capture point at controls that components_ owns, so they are dropped before those
    // are destroyed. The window goes last, after the application has let go of the form.
    focused_ = nullptr;
    mouseCapture_ = nullptr;
    components_.clear();
    controls_.clear();
    placements_.clear();
    timers_.clear();
    app_->formGone(*this);
    window_.reset();
}

BackendWindow& Form::ensureWindow()
{
    if (!window_)
        window_ = app_->backend().createWindow(*this);
    return *window_;
}

void Form::adopt(std::unique_ptr<Component> c)
{
    if (auto* control = dynamic_cast<Control*>(c.get())) {
        // The slot indexes both controls_ and placements_, so the two lists must grow together and
        // keep their order.
        control->slot_ = controls_.size();
        controls_.push_back(control);
        placements_.push_back(placementOf(*control));
        showingStale_ = true;
    }
    if (auto* timer = dynamic_cast<Timer*>(c.get()))
        timers_.push_back(timer);
    components_.push_back(std::move(c));
    invalidate();
}

Component* Form::find(const std::string& name) const
{
    for (const auto& c : components_)
        if (c->Name == name)
            return c.get();
    return nullptr;
}

void Form::Show()
{
    ensureWindow();
    if (visible_)
        return;
    visible_ = true;
    window_->show(true);
    invalidate();
    if (focused_) {
        // Called directly, because setFocus returns early for the control that already has the
        // focus.
        focused_->focusChanged(true);  // the focus enters the control again as the window comes up
    } else {
        for (Control* c : controls_) {
            if (c->canFocus() && c->Visible && c->Enabled) {
                setFocus(c);
                break;
            }
        }
    }
    if (OnShow)
        app_->guard(OnShow);
}

void Form::Hide()
{
    if (!visible_)
        return;
    // Cleared before any handler runs, so a Hide or Close from the release below finds the form
    // already hidden and does not repeat the work. It is also what ends the loop in ShowModal.
    visible_ = false;
    if (Control* c = mouseCapture_) {
        // A press that the hiding cuts off is released outside, so it clicks nothing.
        mouseCapture_ = nullptr;
        app_->guard([&] { c->mouseUp(-1, -1, false); });
    }
    if (window_)
        window_->show(false);
}

void Form::Close()
{
    bool CanClose = true;
    // A close query that fails keeps the window open.
    if (OnCloseQuery && !app_->guard([&] { OnCloseQuery(CanClose); }))
        return;
    if (!CanClose)
        return;
    // Closing only hides: the form and its controls stay alive and can be shown again.
    Hide();
    if (this == app_->MainForm())
        app_->Terminate();
}

void Form::ShowModal()
{
    modal_ = true;
    app_->pushModal(*this);
    // Runs on every way out, an exception included. Its Hide does nothing after a normal close,
    // but is needed when the loop ended because the application terminated.
    ScopeExit leave([this] {
        Hide();
        app_->popModal(*this);
        modal_ = false;
    });
    Show();
    app_->runLoop([this] { return !visible_ || app_->terminated(); });
}

void Form::setFocus(Control* c)
{
    if (c == focused_)
        return;
    Control* old = focused_;
    focused_ = c;
    if (old)
        old->focusChanged(false);
    if (c)
        c->focusChanged(true);
}

Control* Form::controlAt(int x, int y) const
{
    // Walks backwards because later controls are painted over earlier ones, so the first hit is
    // the one on top.
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it)
        if ((*it)->Visible && (*it)->bounds().contains(x, y))
            return *it;
    return nullptr;
}

namespace {

constexpr size_t kMaxDamage = 24;

}

// A full repaint covers every smaller area, so the list is dropped and paintDamage takes the
// whole-form path.
void Form::invalidate()
{
    dirty_ = true;
    damage_.clear();
}

void Form::addDamage(const Rect& area)
{
    const Rect r = intersect(area, {0, 0, ClientWidth, ClientHeight});
    if (r.empty())
        return;
    // Overlapping areas grow into one: {0, 0, 10, 10} and {5, 5, 10, 10} become {0, 0, 15, 15}.
    // The grown area is not compared with the rest, so entries may still overlap.
    for (Rect& d : damage_) {
        if (!intersect(d, r).empty()) {
            d = unite(d, r);
            return;
        }
    }
    damage_.push_back(r);
    // The 25th separate area collapses the list into one rectangle around them all, which bounds
    // the painting passes per frame.
    if (damage_.size() > kMaxDamage) {
        Rect all = damage_.front();
        for (const Rect& d : damage_)
            all = unite(all, d);
        damage_.assign(1, all);
    }
}

// Repaints one area: the background where no opaque picture will cover it, then every visible
// control that reaches into it, in creation order, each clipped to its own rectangle within the area.
void Form::paintArea(Canvas& canvas, const Rect& area)
{
    refreshPlacements();
#ifndef NDEBUG
    for (size_t i = 0; i < controls_.size(); ++i)
        assert(placements_[i] == placementOf(*controls_[i]) && "a control changed without telling its form");
#endif
    canvas.setClip(area);
    // Starts as the whole area and loses each opaque rectangle in turn. With an area of 100 by 100
    // and an opaque picture over its top 60 rows, only the lower 100 by 40 gets the background.
    bare_.assign(1, area);
    // Going through showing_ matters: a placement keeps its opaque area even while its control is
    // hidden, and that must not suppress the background.
    for (size_t slot : showing_) {
        const Placement& p = placements_[slot];
        if (p.opaque.empty())
            continue;
        rest_.clear();
        for (const Rect& b : bare_)
            subtract(b, p.opaque, rest_);
        bare_.swap(rest_);
        if (bare_.empty())
            break;
    }
    for (const Rect& b : bare_)
        canvas.fillRect(b, BackgroundColor);
    for (size_t slot : showing_) {
        const Rect clip = intersect(placements_[slot].shown, area);
        if (clip.empty())
            continue;
        canvas.setClip(clip);
        controls_[slot]->paint(canvas);
    }
}

Form::Placement Form::placementOf(const Control& c)
{
    return {c.Visible ? c.bounds() : Rect{}, c.opaqueArea()};
}

// A control that changes only says so; where it paints is read when the form next paints, once
// however often it moved meanwhile (a game without a screen never paints).
void Form::controlPlaced(const Control& c) { stalePlacements_.push_back(c.slot_); }

void Form::refreshPlacements()
{
    for (size_t slot : stalePlacements_) {
        const Placement now = placementOf(*controls_[slot]);
        // Compared before the old placement is overwritten. Only a switch between empty and
        // non-empty changes who is in showing_; a plain move keeps the list.
        showingStale_ = showingStale_ || now.shown.empty() != placements_[slot].shown.empty();
        placements_[slot] = now;
        controls_[slot]->placementStale_ = false;
    }
    stalePlacements_.clear();
    if (!showingStale_)
        return;
    showingStale_ = false;
    showing_.clear();
    // Ascending slots give creation order, which paintArea relies on for what lies on top.
    for (size_t slot = 0; slot < placements_.size(); ++slot)
        if (!placements_[slot].shown.empty())
            showing_.push_back(slot);
}

void Form::paint(Canvas& canvas)
{
    // Marks are cleared before painting, so an invalidate made by a control while it paints
    // survives for the next frame.
    dirty_ = false;
    damage_.clear();
    const Rect client{0, 0, ClientWidth, ClientHeight};
    painted_.assign(1, client);
    canvas.setClientSize(client.width, client.height);
    paintArea(canvas, client);
    canvas.setClip(client);
}

void Form::paintDamage(Canvas& canvas)
{
    if (dirty_) {
        paint(canvas);
        return;
    }
    // Swapped, not moved: both lists keep their room for the next frames.
    std::swap(painted_, damage_);
    // After the swap this holds the areas of the previous paint, which are done with.
    damage_.clear();
    const Rect client{0, 0, ClientWidth, ClientHeight};
    canvas.setClientSize(client.width, client.height);
    // New damage reported during painting goes to damage_, so the list being walked here does not
    // change.
    for (const Rect& a : painted_)
        paintArea(canvas, a);
    canvas.setClip(client);
}

void Form::handleMouseDown(int x, int y)
{
    if (OnMouseDown)
        app_->guard([&] { OnMouseDown(x, y); });
    // Looked up after OnMouseDown, so it sees whatever that handler moved, hid or disabled.
    Control* c = controlAt(x, y);
    // The topmost control takes the press; a disabled one swallows it.
    if (!c || !c->Enabled)
        return;
    if (c->canFocus())
        setFocus(c);
    // Set before the control is told, so that a mouseDown handler that hides the form gets its
    // press released by Hide.
    mouseCapture_ = c;
    app_->guard([&] { c->mouseDown(x, y); });
}

void Form::handleMouseUp(int x, int y)
{
    Control* c = mouseCapture_;
    // Cleared first, so a handler that closes the form does not cause a second release.
    mouseCapture_ = nullptr;
    if (!c)
        return;
    // The control that took the press gets the release wherever it lands; inside is false if the
    // pointer left it or it was hidden meanwhile.
    const bool inside = c->Visible && c->bounds().contains(x, y);
    app_->guard([&] { c->mouseUp(x, y, inside); });
}

void Form::handleText(const std::string& utf8)
{
    if (focused_) {
        app_->guard([&] { focused_->textInput(utf8); });
        return;
    }
    for (char32_t ch : utf8Decode(utf8)) {
        // OnKeyPress takes its key by reference, so it gets a copy; a change it makes is not used
        // afterwards.
        char32_t key = ch;
        if (OnKeyPress)
            app_->guard([&] { OnKeyPress(key); });
    }
}

void Form::handleKey(Key key)
{
    if (focused_) {
        app_->guard([&] { focused_->keyDown(key); });
        // A focused control takes the key alone: neither OnKeyDown nor OnKeyPress hears of it.
        return;
    }
    if (OnKeyDown)
        app_->guard([&] { OnKeyDown(key); });
    // Without a focused control the keys that type a control character reach the key press.
    char32_t ch = 0;
    // Enter, for example, reaches OnKeyDown first and then OnKeyPress as 13, while Left ends at
    // OnKeyDown.
    switch (key) {
    case Key::Backspace: ch = 8; break;
    case Key::Tab: ch = 9; break;
    case Key::Enter: ch = 13; break;
    case Key::Escape: ch = 27; break;
    default: return;
    }
    if (OnKeyPress)
        app_->guard([&] { OnKeyPress(ch); });
}

void Form::handleDeactivate()
{
    if (OnDeactivate)
        app_->guard(OnDeactivate);
}

}
