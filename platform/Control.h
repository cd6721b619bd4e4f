#pragma once
#include <cstddef>
#include <functional>

#include "Component.h"
#include "Property.h"
#include "Types.h"

namespace plat {

class Canvas;

// A non-windowed control: painted by its form in creation order (later over earlier) and clipped
// to its own rectangle and to the client area. Any change of a property repaints the form.
class Control : public Component {
public:
    Control(Form& owner, std::string name);

    Property<int> Left, Top, Width, Height;
    Property<bool> Visible{true};
    Property<bool> Enabled{true};

    Rect bounds() const { return {Left, Top, Width, Height}; }
    void invalidate();
    // Only part of the control changed: part is in the form's client pixels, within bounds().
    void invalidate(const Rect& part);

    // Painting and input, called by the form.
    virtual void paint(Canvas& canvas) = 0;
    // The client pixels its painting covers whole, so that nothing under it needs painting first;
    // empty unless a control knows it paints every pixel of a part of itself.
    virtual Rect opaqueArea() const { return {}; }
    virtual bool canFocus() const { return false; }
    virtual void mouseDown(int /*x*/, int /*y*/) {}  // client coordinates
    virtual void mouseUp(int /*x*/, int /*y*/, bool /*inside*/) {}
    virtual void textInput(const std::string& /*utf8*/) {}
    virtual void keyDown(Key /*key*/) {}
    virtual void focusChanged(bool /*focused*/) {}

protected:
    // A new size after which only changed (client pixels) looks different, such as a label whose
    // text grew or shrank at its end: that is repainted instead of the whole before and after.
    void resize(int width, int height, const Rect& changed);

private:
    friend class Form;
    void moved(const Rect& before);
    // Tells the form where the control paints now and what of it is opaque.
    void placed();

    static constexpr size_t kNoSlot = static_cast<size_t>(-1);
    size_t slot_ = kNoSlot;  // its index among the form's controls, once the form holds it
    bool placementStale_ = false;  // the form is to read its placement anew before it paints
    bool resizing_ = false;  // a resize that repaints only what it names
};

}
