#include "Image.h"

#include <algorithm>

#include "Canvas.h"

namespace plat {

Image::Image(Form& owner, std::string name) : Control(owner, std::move(name))
{
    Picture.setHook([this](auto&, auto&) { invalidate(); });
    Transparent.setHook([this](auto&, auto&) { invalidate(); });
}

void Image::paint(Canvas& canvas)
{
    const std::shared_ptr<const plat::Picture>& pic = Picture.get();
    if (!pic)
        return;
    // The form has set the clip to this control's rectangle (or the damaged part of it).
    canvas.drawPicture(*pic, Left, Top, Transparent);
}

Rect Image::opaqueArea() const
{
    const std::shared_ptr<const plat::Picture>& pic = Picture.get();
    if (!Visible || Transparent || !pic)
        return {};
    const int right = std::min<int>(Left + Width, Left + pic->width());
    const int bottom = std::min<int>(Top + Height, Top + pic->height());
    if (right <= Left || bottom <= Top)
        return {};
    return {Left, Top, right - Left, bottom - Top};
}

}
