#include "Control.h"

#include <algorithm>

#include "Form.h"
#include "ScopeExit.h"

namespace plat {

Control::Control(Form& owner, std::string name) : Component(owner, std::move(name))
{
    // A move or resize repaints where the control was and where it is now.
    // Most moves are of hidden pictures that follow a shown one: those only mark the placement.
    Left.setHook([this](int was, int) {
        if (Visible)
            moved({was, Top, Width, Height});
        else
            placed();
    });
    Top.setHook([this](int was, int) {
        if (Visible)
            moved({Left, was, Width, Height});
        else
            placed();
    });
    Width.setHook([this](int was, int) {
        if (!resizing_)
            moved({Left, Top, was, Height});
    });
    Height.setHook([this](int was, int) {
        if (!resizing_)
            moved({Left, Top, Width, was});
    });
    Visible.setHook([this](bool, bool) {
        placed();
        this->owner().invalidate(bounds());
    });
    Enabled.setHook([this](bool, bool) { invalidate(); });
}

void Control::moved(const Rect& before)
{
    placed();
    if (!Visible)
        return;
    owner().invalidate(before);
    owner().invalidate(bounds());
}

void Control::resize(int width, int height, const Rect& changed)
{
    // It keeps its place: what changed lies within the larger of its two sizes.
    const Rect either{Left, Top, std::max<int>(Width, width), std::max<int>(Height, height)};
    {
        resizing_ = true;
        ScopeExit done([this] { resizing_ = false; });
        Width = width;
        Height = height;
    }
    placed();
    // The area is worked out only where it adds to what the next paint covers.
    if (Visible && !owner().paintsWhole())
        owner().invalidate(intersect(changed, either));
}

void Control::placed()
{
    if (!placementStale_ && slot_ != kNoSlot) {
        placementStale_ = true;
        owner().controlPlaced(*this);
    }
}

// A hidden control changes nothing on the screen. Whatever changes its looks may change what of it
// is opaque, so the form hears of it too.
void Control::invalidate() { invalidate(bounds()); }

void Control::invalidate(const Rect& part)
{
    placed();
    if (Visible)
        owner().invalidate(intersect(part, bounds()));
}

}
