#include "Edit.h"

#include <algorithm>
#include <cstdlib>

#include "Application.h"
#include "Canvas.h"
#include "Form.h"
#include "Text.h"

namespace plat {

namespace {

constexpr int kBorder = 2;  // the sunken two-pixel frame
constexpr int kMargin = 2;  // between the frame and the text

constexpr Color kSelection{0, 120, 215};

}

Edit::Edit(Form& owner, std::string name) : Control(owner, std::move(name))
{
    Text.setHook([this](auto&, const std::string& now) {
        // Text set from outside puts the caret after its last character.
        caret_ = editing_ ? std::min(caret_, utf8Length(now)) : utf8Length(now);
        selected_ = false;
        scrollToCaret();
        invalidate();
        if (OnChange)
            OnChange();
    });
    Font.setHook([this](auto&, auto&) {
        scrollToCaret();
        invalidate();
    });
}

int Edit::textX() const { return Left + kBorder + kMargin - scroll_; }

int Edit::textY() const
{
    int w = 0, h = 0;
    owner().application().texts().measure("", Font, w, h);
    return Top + (Height - h) / 2;
}

int Edit::prefixWidth(const std::u32string& text, size_t n) const
{
    if (n == 0)
        return 0;
    int w = 0, h = 0;
    owner().application().texts().measure(utf8Encode(text.substr(0, n)), Font, w, h);
    return w;
}

void Edit::scrollToCaret()
{
    const std::u32string text = utf8Decode(Text);
    const int inner = std::max(1, Width - 2 * (kBorder + kMargin));
    const int caretPx = prefixWidth(text, caret_);
    const int total = prefixWidth(text, text.size());
    if (caretPx - scroll_ > inner)
        scroll_ = caretPx - inner;
    if (caretPx < scroll_)
        scroll_ = caretPx;
    // Text deleted at the end pulls the rest back into the box.
    if (total - scroll_ < inner)
        scroll_ = std::max(0, total - inner);
}

void Edit::replaceText(const std::u32string& text, size_t caret)
{
    selected_ = false;
    caret_ = caret;
    editing_ = true;
    Text = utf8Encode(text);
    editing_ = false;
    scrollToCaret();
    invalidate();
}

void Edit::textInput(const std::string& utf8)
{
    std::u32string typed = utf8Decode(utf8);
    std::erase_if(typed, [](char32_t c) { return c < 0x20 || c == 0x7F; });
    if (typed.empty())
        return;
    // Typing over the text selected on entering the box replaces it.
    std::u32string text = selected_ ? std::u32string() : utf8Decode(Text);
    const size_t at = std::min(caret_, text.size());
    text.insert(at, typed);
    replaceText(text, at + typed.size());
}

void Edit::keyDown(Key key)
{
    std::u32string text = utf8Decode(Text);
    if (selected_) {
        // The whole text is selected: a deleting key removes it, a moving key ends the selection
        // at the side it points to.
        if (key == Key::Backspace || key == Key::Delete)
            replaceText(U"", 0);
        else if (key == Key::Left || key == Key::Home)
            replaceText(text, 0);
        else if (key == Key::Right || key == Key::End)
            replaceText(text, text.size());
        return;
    }
    const size_t at = std::min(caret_, text.size());
    switch (key) {
    case Key::Backspace:
        if (at > 0) {
            text.erase(at - 1, 1);
            replaceText(text, at - 1);
        }
        break;
    case Key::Delete:
        if (at < text.size()) {
            text.erase(at, 1);
            replaceText(text, at);
        }
        break;
    case Key::Left:
        replaceText(text, at > 0 ? at - 1 : 0);
        break;
    case Key::Right:
        replaceText(text, std::min(at + 1, text.size()));
        break;
    case Key::Home:
        replaceText(text, 0);
        break;
    case Key::End:
        replaceText(text, text.size());
        break;
    default:
        break;
    }
}

void Edit::mouseDown(int x, int)
{
    const std::u32string text = utf8Decode(Text);
    const int x0 = textX();
    size_t best = 0;
    int bestDistance = std::abs(x0 - x);
    for (size_t i = 1; i <= text.size(); ++i) {
        const int d = std::abs(x0 + prefixWidth(text, i) - x);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    replaceText(text, best);
}

void Edit::focusChanged(bool focused)
{
    focused_ = focused;
    // Entering the box selects its whole text, so a name typed at once replaces the one shown.
    selected_ = focused && !Text.get().empty();
    if (selected_)
        caret_ = utf8Length(Text);
    invalidate();
}

void Edit::paint(Canvas& canvas)
{
    const Rect r = bounds();
    if (r.width <= 0 || r.height <= 0)
        return;
    scrollToCaret();
    canvas.fillRect(r, clWhite);
    canvas.bevel(r, clBtnShadow, clBtnHighlight, cl3DDkShadow, cl3DLight);  // sunken

    // The text stays inside the frame and inside whatever part of the box is being painted.
    const Rect outer = canvas.clip();
    const Rect inner{r.left + kBorder, r.top + kBorder, r.width - 2 * kBorder, r.height - 2 * kBorder};
    canvas.setClip(intersect(outer, inner));
    const int x = textX(), y = textY();
    if (focused_ && selected_) {
        int w = 0, h = 0;
        owner().application().texts().measure(Text, Font, w, h);
        canvas.fillRect({x, y, w, h}, kSelection);
        canvas.drawText(Text, Font, x, y, clWhite);
        return;
    }
    canvas.drawText(Text, Font, x, y);
    if (focused_) {
        int w = 0, h = 0;
        owner().application().texts().measure("", Font, w, h);
        const int cx = x + prefixWidth(utf8Decode(Text), caret_);
        canvas.line(cx, y, cx, y + h - 1, Font.get().color);
    }
}

}
