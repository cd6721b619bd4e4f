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
    // The picture is cut at the control's own rectangle, whoever painted before.
    canvas.setClip(bounds());
    canvas.drawPicture(*pic, Left, Top, Transparent);
}

}
