#include "Label.h"

#include "Application.h"
#include "Backend.h"
#include "Canvas.h"
#include "Form.h"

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
    // A label on a window that is showing and painted as it changes is drawn right after: its
    // text is laid out once for both.
    if (rendersAsChanged())
        Canvas::measureTextToDraw(Caption, Font, w, h);
    else
        Canvas::measureText(Caption, Font, w, h);
    Width = w;
    Height = h;
}

bool Label::rendersAsChanged() const
{
    const Form& form = owner();
    return Visible && form.Visible() && !form.application().backend().paintsOnDemand();
}

bool Label::renderAhead(const std::string& caption) const { return Canvas::renderAhead(caption, Font); }

void Label::paint(Canvas& canvas)
{
    // No background: whatever lies under the label shows between the letters.
    canvas.drawText(Caption, Font, Left, Top);
}

}
