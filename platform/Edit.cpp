#include "Edit.h"

#include <algorithm>

#include "Application.h"
#include "Canvas.h"
#include "Form.h"
#include "Text.h"

namespace plat {

namespace {

constexpr int kBorder = 2;  // the sunken two-pixel frame
constexpr int kMargin = 2;  // between the frame and the text

constexpr Color kSelection{0, 120, 215};

size_t bytesOf(char32_t c) { return utf8Encode(std::u32string(1, c)).size(); }

}

Edit::Edit(Form& owner, std::string name) : Control(owner, std::move(name))
{
    layOut();
    Text.setHook([this](auto&, auto&) {
        if (!editing_) {
            layOut();
            caret_ = chars_.size();  // text set from outside puts the caret after its last character
            undo_.reset();
            typingRun_ = false;
        }
        selected_ = false;
        scrollToCaret();
        invalidate();
        if (OnChange)
            OnChange();
    });
    Font.setHook([this](auto&, auto&) {
        advances_.clear();
        layOut();
        scrollToCaret();
        invalidate();
    });
}

void Edit::measure(const std::string& utf8, int& width, int& height) const
{
    owner().application().texts().measure(utf8, Font, width, height);
}

int Edit::textX() const { return Left + kBorder + kMargin - scroll_; }

int Edit::textY() const
{
    int w = 0, h = 0;
    measure("", w, h);
    return Top + (Height - h) / 2;
}

// How far c moves the pen after `before` (0 at the start): the width of the pair less that of
// `before` alone, so that kerning between the two counts. Each pair is measured once.
int Edit::advance(char32_t before, char32_t c)
{
    const uint64_t key = static_cast<uint64_t>(before) << 32 | c;
    if (auto it = advances_.find(key); it != advances_.end())
        return it->second;
    int w = 0, h = 0;
    measure(utf8Encode(before ? std::u32string{before, c} : std::u32string{c}), w, h);
    const int width = before ? w - advance(0, before) : w;
    advances_.emplace(key, width);
    return width;
}

void Edit::layOut()
{
    chars_ = utf8Decode(Text);
    bytes_.assign(1, 0);
    for (char32_t c : chars_)
        bytes_.push_back(bytes_.back() + bytesOf(c));
    xs_.assign(1, 0);
    placeFrom(0);
}

void Edit::placeFrom(size_t first)
{
    xs_.resize(first + 1);
    for (size_t i = first; i < chars_.size(); ++i)
        xs_.push_back(xs_[i] + advance(i > 0 ? chars_[i - 1] : 0, chars_[i]));
}

void Edit::scrollToCaret()
{
    const int inner = std::max(1, Width - 2 * (kBorder + kMargin));
    const int caretPx = xs_[std::min(caret_, chars_.size())];
    const int total = xs_.back();
    if (caretPx - scroll_ > inner)
        scroll_ = caretPx - inner;
    if (caretPx < scroll_)
        scroll_ = caretPx;
    // Text deleted at the end pulls the rest back into the box.
    if (total - scroll_ < inner)
        scroll_ = std::max(0, total - inner);
}

void Edit::moveCaret(size_t caret)
{
    typingRun_ = false;
    selected_ = false;
    caret_ = std::min(caret, chars_.size());
    scrollToCaret();
    invalidate();
}

void Edit::edit(size_t at, size_t count, const std::u32string& typed, size_t caret, bool typing)
{
    if (!(typing && typingRun_))
        undo_ = Before{Text, caret_};
    std::string bytes = Text;
    const size_t oldEnd = bytes_[at + count];
    bytes.replace(bytes_[at], oldEnd - bytes_[at], utf8Encode(typed));
    chars_.replace(at, count, typed);
    // Only the offsets and places from `at` on change: typing at the end adds one of each.
    const std::vector<size_t> tail(bytes_.begin() + static_cast<long>(at + count) + 1, bytes_.end());
    bytes_.resize(at + 1);
    for (char32_t c : typed)
        bytes_.push_back(bytes_.back() + bytesOf(c));
    const size_t newEnd = bytes_.back();
    for (size_t b : tail)
        bytes_.push_back(b - oldEnd + newEnd);
    placeFrom(at);

    caret_ = caret;
    editing_ = true;
    Text = bytes;
    editing_ = false;
    moveCaret(caret);
    typingRun_ = typing;  // after the caret's move, which ends a run
}

void Edit::put(std::u32string text, bool typing)
{
    std::erase_if(text, [](char32_t c) { return c < 0x20 || c == 0x7F; });
    if (text.empty())
        return;
    // Typed or pasted over the selected text, it replaces it.
    if (selected_) {
        edit(0, chars_.size(), text, text.size(), typing);
        return;
    }
    const size_t at = std::min(caret_, chars_.size());
    edit(at, 0, text, at + text.size(), typing);
}

void Edit::undo()
{
    if (!undo_)
        return;
    const Before now{Text, caret_};
    editing_ = true;
    Text = undo_->text;
    editing_ = false;
    layOut();
    moveCaret(undo_->caret);
    undo_ = now;  // a second undo brings the change back
}

void Edit::textInput(const std::string& utf8) { put(utf8Decode(utf8), true); }

void Edit::keyDown(Key key)
{
    const size_t n = chars_.size();
    Backend& backend = owner().application().backend();
    switch (key) {
    case Key::Copy:
    case Key::Cut:
        if (!selected_)
            return;
        backend.setClipboardText(Text);
        if (key == Key::Cut)
            edit(0, n, U"", 0);
        return;
    case Key::Paste: {
        // A one-line box takes the clipboard's first line.
        const std::string clip = backend.clipboardText();
        put(utf8Decode(clip.substr(0, clip.find_first_of("\r\n"))), false);
        return;
    }
    case Key::Undo: undo(); return;
    case Key::SelectAll:
        typingRun_ = false;
        selected_ = n > 0;
        caret_ = n;
        invalidate();
        return;
    default: break;
    }
    if (selected_) {
        // The whole text is selected: a deleting key removes it, a moving key ends the selection
        // at the side it points to.
        if (key == Key::Backspace || key == Key::Delete)
            edit(0, n, U"", 0);
        else if (key == Key::Left || key == Key::Home)
            moveCaret(0);
        else if (key == Key::Right || key == Key::End)
            moveCaret(n);
        return;
    }
    const size_t at = std::min(caret_, n);
    switch (key) {
    case Key::Backspace:
        if (at > 0)
            edit(at - 1, 1, U"", at - 1);
        break;
    case Key::Delete:
        if (at < n)
            edit(at, 1, U"", at);
        break;
    case Key::Left: moveCaret(at > 0 ? at - 1 : 0); break;
    case Key::Right: moveCaret(std::min(at + 1, n)); break;
    case Key::Home: moveCaret(0); break;
    case Key::End: moveCaret(n); break;
    default: break;
    }
}

void Edit::mouseDown(int x, int)
{
    // The character edge nearest to the click.
    const int px = x - textX();
    const auto after = std::lower_bound(xs_.begin(), xs_.end(), px);
    size_t best = static_cast<size_t>(after - xs_.begin());
    if (best == xs_.size() || (best > 0 && px - xs_[best - 1] <= xs_[best] - px))
        --best;
    moveCaret(best);
}

void Edit::focusChanged(bool focused)
{
    focused_ = focused;
    typingRun_ = false;
    // Entering the box selects its whole text, so a name typed at once replaces the one shown.
    selected_ = focused && !Text.get().empty();
    if (selected_)
        caret_ = chars_.size();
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
    // Only the characters that show in the box are drawn, however long the text.
    const int room = std::max(1, Width - 2 * (kBorder + kMargin));
    const size_t first = static_cast<size_t>(std::upper_bound(xs_.begin(), xs_.end(), scroll_) - xs_.begin()) - 1;
    const size_t end = static_cast<size_t>(std::lower_bound(xs_.begin(), xs_.end(), scroll_ + room + 1) - xs_.begin());
    const size_t last = std::min(end, chars_.size());
    const std::string shown = Text.get().substr(bytes_[first], bytes_[last] - bytes_[first]);
    const int shownX = x + xs_[first];
    int w = 0, h = 0;
    measure("", w, h);
    if (focused_ && selected_) {
        canvas.fillRect({x, y, xs_.back(), h}, kSelection);
        canvas.drawText(shown, Font, shownX, y, clWhite);
        return;
    }
    canvas.drawText(shown, Font, shownX, y);
    if (focused_) {
        const int cx = x + xs_[std::min(caret_, chars_.size())];
        canvas.line(cx, y, cx, y + h - 1, Font.get().color);
    }
}

}
