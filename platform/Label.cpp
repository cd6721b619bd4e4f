#include "Label.h"

#include "Application.h"
#include "Backend.h"
#include "Canvas.h"
#include "Form.h"

namespace plat {

Label::Label(Form& owner, std::string name) : Control(owner, std::move(name))
{
    Caption.setHook([this](const std::string& was, const std::string& now) { captionChanged(was, now); });
    Font.setHook([this](auto&, auto&) {
        autoSize(rendersAsChanged());
        invalidate();
    });
    autoSize(rendersAsChanged());
}

void Label::autoSize(bool asChanged)
{
    int w = 0, h = 0;
    // A label on a window that is showing and painted as it changes is drawn right after: its
    // text is laid out once for both.
    if (asChanged)
        Canvas::measureTextToDraw(Caption, Font, w, h);
    else
        Canvas::measureText(Caption, Font, w, h);
    Width = w;
    Height = h;
}

void Label::captionChanged(const std::string& was, const std::string& now)
{
    if (!rendersAsChanged()) {
        autoSize(false);
        invalidate();
        return;
    }
    // A clock's caption changes in a digit or two, ten times a second: where the label is painted
    // as it changes, only the columns of those digits are painted again, and those the caption
    // gained or lost at its end when the last digit is of another width.
    int w = 0, h = 0, left = 0, right = 0;
    Canvas::measureTextToDraw(Caption, Font, w, h);
    if (h == Height && Canvas::changedColumns(was, now, Font, left, right)) {
        resize(w, h, {Left + left, Top, right - left, h});
        return;
    }
    const Rect before = bounds();
    Width = w;
    Height = h;
    if (bounds() == before)
        invalidate();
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
