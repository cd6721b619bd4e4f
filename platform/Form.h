#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BackendWindow.h"
#include "Component.h"
#include "Control.h"
#include "Font.h"
#include "Property.h"
#include "Timer.h"
#include "Types.h"

namespace plat {

class Application;
class Canvas;

// A top-level window. It paints its controls in creation order over its background colour, clipped
// to the client area, and hands input to them: mouse to the control under the pointer (the topmost
// visible one), text and editing keys to the focused control (an Edit), and typed characters to
// OnKeyPress when no control has the focus.
class Form {
public:
    explicit Form(Application& app);
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    Property<std::string> Caption{"Form"};
    Property<int> Left{0}, Top{0};  // screen position of the window
    Property<int> ClientWidth{300}, ClientHeight{200};
    Property<Color> BackgroundColor{clBtnFace};
    plat::Font Font;  // the window's default font

    std::function<void()> OnCreate;
    std::function<void()> OnShow;
    // The typed character, after keyboard layout and shift; assigning 0 swallows it.
    std::function<void(char32_t& key)> OnKeyPress;
    // A key that types no character, while no control has the focus; it comes before the key press
    // of the control characters that Backspace, Tab, Enter and Escape type.
    std::function<void(Key key)> OnKeyDown;
    // A press anywhere in the client area, before the control under it takes it.
    std::function<void(int x, int y)> OnMouseDown;
    // The window lost its player: the keyboard focus left it, it was minimised, or the pad that
    // played it went away.
    std::function<void()> OnDeactivate;
    // Runs before the window closes; CanClose comes in true.
    std::function<void(bool& CanClose)> OnCloseQuery;

    // Creates a component owned by this form, in creation (paint) order.
    template <class T, class... Args>
    T* add(std::string name, Args&&... args)
    {
        auto c = std::make_unique<T>(*this, std::move(name), std::forward<Args>(args)...);
        T* raw = c.get();
        adopt(std::move(c));
        return raw;
    }
    Component* find(const std::string& name) const;
    const std::vector<Control*>& controls() const { return controls_; }
    const std::vector<Timer*>& timers() const { return timers_; }

    void Show();
    void Hide();
    bool Visible() const { return visible_; }
    // Asks to close: OnCloseQuery, then (if allowed) hides the window; closing the main window
    // ends the application's loop, closing a modal one ends its ShowModal once the running handler
    // returns.
    void Close();
    // Shows the window and runs a nested event loop until it closes. Meanwhile the other forms take
    // no mouse or keyboard input but repaint, and timers keep ticking.
    void ShowModal();
    bool modal() const { return modal_; }

    Control* focusedControl() const { return focused_; }
    // Whether a control took a press that is not released yet.
    bool capturesMouse() const { return mouseCapture_ != nullptr; }
    void setFocus(Control* c);
    Control* controlAt(int x, int y) const;

    Application& application() const { return *app_; }
    // Marks the whole client area, or a part of it, for repainting.
    void invalidate();
    // While the whole client area waits to be painted (always, on a form never painted), an area
    // adds nothing: that is answered here, before the caller's area is even worked out.
    void invalidate(const Rect& area)
    {
        if (!dirty_)
            addDamage(area);
    }
    bool needsPaint() const { return dirty_ || !damage_.empty(); }
    // Whether the next paint covers the whole client area, whatever areas are invalidated first.
    bool paintsWhole() const { return dirty_; }
    // Paints the whole client area.
    void paint(Canvas& canvas);
    // Paints only what was marked since the last paint, over what the canvas still holds.
    void paintDamage(Canvas& canvas);
    // The areas the latest paint covered.
    const std::vector<Rect>& paintedAreas() const { return painted_; }

    // Input, delivered by the application's loop.
    void handleMouseDown(int x, int y);
    void handleMouseUp(int x, int y);
    void handleText(const std::string& utf8);
    void handleKey(Key key);
    void handleDeactivate();

    // The backend's window, once the form has one.
    BackendWindow* window() const { return window_.get(); }
    BackendWindow& ensureWindow();

private:
    friend class Control;
    // Where a control paints (empty while hidden) and the part of it that it covers whole.
    struct Placement {
        Rect shown, opaque;
        bool operator==(const Placement&) const = default;
    };
    static Placement placementOf(const Control& c);
    void adopt(std::unique_ptr<Component> c);
    void controlPlaced(const Control& c);
    void refreshPlacements();
    void paintArea(Canvas& canvas, const Rect& area);
    void addDamage(const Rect& area);

    Application* app_;
    std::unique_ptr<BackendWindow> window_;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<Control*> controls_;
    // Kept side by side with controls_, so that a repaint reads one small array instead of every
    // control's properties.
    std::vector<Placement> placements_;
    std::vector<size_t> stalePlacements_;  // slots of controls changed since the last paint
    // The slots of the controls that show, in creation order: most of a game's pictures are hidden
    // at any time, and a repaint of a small area visits only these.
    std::vector<size_t> showing_;
    bool showingStale_ = true;
    std::vector<Rect> bare_, rest_;  // a repaint's scratch
    std::vector<Timer*> timers_;
    Control* focused_ = nullptr;
    Control* mouseCapture_ = nullptr;
    bool visible_ = false;
    bool modal_ = false;
    bool dirty_ = true;
    std::vector<Rect> damage_;  // parts to repaint when not the whole is dirty
    std::vector<Rect> painted_;
};

}
