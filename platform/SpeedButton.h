#pragma once
#include <functional>
#include <memory>
#include <string>

#include "Control.h"
#include "Font.h"
#include "Picture.h"

namespace plat {

// A push button that never takes keyboard focus. It looks pressed while the mouse is held on it,
// clicks on release inside it, and while disabled looks greyed and delivers no click.
class SpeedButton : public Control {
public:
    SpeedButton(Form& owner, std::string name);

    Property<std::string> Caption;
    Property<plat::Font> Font;
    // A picture face, drawn centred, transparent by its key colour.
    Property<std::shared_ptr<const plat::Picture>> Glyph;

    std::function<void()> OnClick;

    // Clicks as the platform does: only while enabled. Returns whether OnClick ran.
    bool Click();

    bool pressed() const { return pressed_; }
    void paint(Canvas& canvas) override;
    void mouseDown(int x, int y) override;
    void mouseUp(int x, int y, bool inside) override;

private:
    bool pressed_ = false;
};

}
