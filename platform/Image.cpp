#include "Image.h"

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
    return intersect(bounds(), {Left, Top, pic->width(), pic->height()});
}

}
