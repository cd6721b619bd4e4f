#include "Control.h"

#include "Form.h"

namespace plat {

Control::Control(Form& owner, std::string name) : Component(owner, std::move(name))
{
    auto changed = [this](auto&, auto&) { invalidate(); };
    Left.setHook(changed);
    Top.setHook(changed);
    Width.setHook(changed);
    Height.setHook(changed);
    Visible.setHook(changed);
    Enabled.setHook(changed);
}

void Control::invalidate() { owner().invalidate(); }

}
