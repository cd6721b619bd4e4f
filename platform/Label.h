#pragma once
#include <string>

#include "Control.h"
#include "Font.h"

namespace plat {

// A text label with automatic size (Width and Height follow the caption) and a transparent
// background. The caption is UTF-8.
class Label : public Control {
public:
    Label(Form& owner, std::string name);

    Property<std::string> Caption;
    Property<plat::Font> Font;

    void paint(Canvas& canvas) override;

    // Whether the label's text is rendered as its caption changes: it is shown on a window that
    // is painted as it changes.
    bool rendersAsChanged() const;
    // Renders now a caption the label will show soon, unless it waits already (then it returns
    // true). Only for a label that renders as it changes.
    bool renderAhead(const std::string& caption) const;

private:
    void captionChanged(const std::string& was, const std::string& now);
    void autoSize(bool asChanged);
};

}
