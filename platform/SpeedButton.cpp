/*
 * Turns mouse presses into clicks and draws the button face to match. Mouse handlers keep the held
 * state in pressed_ and call invalidate when it changes, as do the hooks on caption, font and
 * glyph; paint then reads them all afresh. A release inside goes through Click, which callers may
 * also use directly.
 */
#include "SpeedButton.h"

#include "Application.h"
#include "Canvas.h"
#include "Form.h"

namespace plat {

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
    // Cleared before Click, so OnClick already finds pressed() false. A release with no press
    // before it clicks nothing.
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
    // A button disabled while held is drawn raised, though pressed_ stays set until the release.
    const bool down = pressed_ && Enabled;
    canvas.fillRect(r, clBtnFace);
    if (down)
        canvas.bevel(r, cl3DDkShadow, clBtnHighlight, clBtnShadow, cl3DLight);
    else
        canvas.bevel(r, clBtnHighlight, cl3DDkShadow, cl3DLight, clBtnShadow);

    // Glyph and caption side by side, centred as one block; pressed, the block moves 1 px.
    const int offset = down ? 1 : 0;
    const std::shared_ptr<const Picture>& glyph = Glyph.get();
    const std::string& caption = Caption.get();
    int textW = 0, textH = 0;
    if (!caption.empty())
        owner().application().texts().measure(caption, Font, textW, textH);
    const int glyphW = glyph ? glyph->width() : 0;
    const int gap = glyph && !caption.empty() ? 4 : 0;
    // In a width of 100, a 16 px glyph and 40 px caption start at 20 and 40 from the left.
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
            // White goes first, 1 px down and right, so the grey text lies over it and looks
            // engraved.
            canvas.drawText(caption, Font, x + 1, ty + 1, clWhite);
            canvas.drawText(caption, Font, x, ty, clGrayText);
        }
    }
}

}
