#pragma once
#include <string>

#include "Control.h"
#include "Font.h"
#include "TextService.h"

namespace plat {

// A text label with automatic size (Width and Height follow the caption) and a transparent
// background. The caption is UTF-8.
class Label : public Control {
public:
    Label(Form& owner, std::string name);

    Property<std::string> Caption;
    Property<plat::Font> Font;

    void paint(Canvas& canvas) override;

private:
    void captionChanged(const std::string& was, const std::string& now);
    void autoSize();
    TextService& texts() const;

    TextService::CaptionKept captionKept_;  // what the caption's next change starts from
};

}
