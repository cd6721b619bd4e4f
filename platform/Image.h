#pragma once
#include <memory>

#include "Control.h"
#include "Picture.h"

namespace plat {

// A picture control: its picture drawn at natural size from the control's top-left corner,
// never stretched, cut at the control's rectangle. Transparent pictures skip their key colour.
class Image : public Control {
public:
    Image(Form& owner, std::string name);

    Property<std::shared_ptr<const plat::Picture>> Picture;
    Property<bool> Transparent{false};

    void paint(Canvas& canvas) override;
    // An opaque picture, where it lies within the control.
    Rect opaqueArea() const override;
};

}
