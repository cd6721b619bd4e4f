#include "SpeedButton.h"

#include "Canvas.h"

namespace plat {

namespace {

constexpr Color kHighlight{255, 255, 255};
constexpr Color kLight{227, 227, 227};
constexpr Color kShadow{160, 160, 160};
constexpr Color kDarkShadow{64, 64, 64};

// Two-pixel bevel: the outer ring in (topLeft, bottomRight), the inner ring in (innerTl, innerBr).
void bevel(Canvas& c, const Rect& r, Color topLeft, Color bottomRight, Color innerTl, Color innerBr)
{
    const int l = r.left, t = r.top, rt = r.right() - 1, b = r.bottom() - 1;
    c.line(l, t, rt - 1, t, topLeft);
    c.line(l, t, l, b - 1, topLeft);
    c.line(l, b, rt, b, bottomRight);
    c.line(rt, t, rt, b, bottomRight);
    c.line(l + 1, t + 1, rt - 2, t + 1, innerTl);
    c.line(l + 1, t + 1, l + 1, b - 2, innerTl);
    c.line(l + 1, b - 1, rt - 1, b - 1, innerBr);
    c.line(rt - 1, t + 1, rt - 1, b - 1, innerBr);
}

}

SpeedButton::SpeedButton(Form& owner, std::string name) : Control(owner, std::move(name))
{
    Caption.setHook([this](auto&, auto&) { invalidate(); });
    Font.setHook([this](auto&, auto&) { invalidate(); });
    Glyph.setHook([this](auto&, auto&) { invalidate(); });
}

bool SpeedButton::Click()
{
    if (!Enabled || !OnClick)
        return false;
    OnClick();
    return true;
}

void SpeedButton::mouseDown(int, int)
{
    if (!Enabled)
        return;
    pressed_ = true;
    invalidate();
}

void SpeedButton::mouseUp(int, int, bool inside)
{
    const bool wasPressed = pressed_;
    pressed_ = false;
    if (wasPressed)
        invalidate();
    if (wasPressed && inside)
        Click();
}

void SpeedButton::paint(Canvas& canvas)
{
    const Rect r = bounds();
    if (r.width <= 0 || r.height <= 0)
        return;
    const bool down = pressed_ && Enabled;
    canvas.fillRect(r, clBtnFace);
    if (down)
        bevel(canvas, r, kDarkShadow, kHighlight, kShadow, kLight);
    else
        bevel(canvas, r, kHighlight, kDarkShadow, kLight, kShadow);

    // Glyph and caption side by side, centred as one block; pressed, the block moves 1 px.
    const int offset = down ? 1 : 0;
    const std::shared_ptr<const Picture>& glyph = Glyph.get();
    const std::string& caption = Caption.get();
    int textW = 0, textH = 0;
    if (!caption.empty())
        Canvas::measureText(caption, Font, textW, textH);
    const int glyphW = glyph ? glyph->width() : 0;
    const int gap = glyph && !caption.empty() ? 4 : 0;
    int x = r.left + (r.width - (glyphW + gap + textW)) / 2 + offset;
    if (glyph) {
        const int gy = r.top + (r.height - glyph->height()) / 2 + offset;
        if (Enabled)
            canvas.drawPicture(*glyph, x, gy, true);
        else
            canvas.drawPictureGreyed(*glyph, x, gy, true);
        x += glyphW + gap;
    }
    if (!caption.empty()) {
        const int ty = r.top + (r.height - textH) / 2 + offset;
        if (Enabled) {
            canvas.drawText(caption, Font, x, ty);
        } else {
            canvas.drawText(caption, Font, x + 1, ty + 1, clWhite);
            canvas.drawText(caption, Font, x, ty, clGrayText);
        }
    }
}

}
