#include "Label.h"

#include "Canvas.h"

namespace plat {

Label::Label(Form& owner, std::string name) : Control(owner, std::move(name))
{
    Caption.setHook([this](auto&, auto&) { autoSize(); invalidate(); });
    Font.setHook([this](auto&, auto&) { autoSize(); invalidate(); });
    autoSize();
}

void Label::autoSize()
{
    int w = 0, h = 0;
    Canvas::measureText(Caption, Font, w, h);
    Width = w;
    Height = h;
}

void Label::paint(Canvas& canvas)
{
    // No background: whatever lies under the label shows between the letters.
    canvas.drawText(Caption, Font, Left, Top);
}

}
