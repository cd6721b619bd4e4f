#include "Label.h"

#include "Application.h"
#include "Canvas.h"
#include "Form.h"
#include "TextService.h"

namespace plat {

Label::Label(Form& owner, std::string name) : Control(owner, std::move(name))
{
    Caption.setHook([this](const std::string& was, const std::string& now) { captionChanged(was, now); });
    Font.setHook([this](auto&, auto&) {
        captionKept_ = {};
        autoSize();
    });
    autoSize();
}

TextService& Label::texts() const { return owner().application().texts(); }

void Label::autoSize()
{
    int w = 0, h = 0;
    // A label that shows is drawn right after: its text is laid out once for both.
    if (Visible && owner().Visible())
        texts().measureToDraw(Caption, Font, w, h);
    else
        texts().measure(Caption, Font, w, h);
    const Rect before = bounds();
    Width = w;
    Height = h;
    if (bounds() == before)
        invalidate();
}

void Label::captionChanged(const std::string& was, const std::string& now)
{
    // A clock's caption changes in a digit or two, ten times a second, and its digits keep their
    // slots: its size comes from them, and only the columns of the changed digits are painted
    // again, with those the caption gained or lost at its end when the last digit is of another
    // width.
    TabularTexts::Change c;
    if (texts().changedColumns(was, now, Font, captionKept_, c) && c.height == Height) {
        resize(c.width, c.height, {Left + c.left, Top, c.right - c.left, c.height});
        return;
    }
    autoSize();
}

void Label::paint(Canvas& canvas)
{
    // No background: whatever lies under the label shows between the letters.
    canvas.drawText(Caption, Font, Left, Top);
}

}
