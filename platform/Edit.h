#pragma once
#include <functional>
#include <string>

#include "Control.h"
#include "Font.h"

namespace plat {

// A one-line edit box: the one kind of control that takes keyboard focus. Typing arrives as text
// input (any keyboard layout); Backspace, Delete, Left, Right, Home and End edit and move the caret.
// Entering the box selects its whole text, which the first typed character or deleting key replaces.
class Edit : public Control {
public:
    Edit(Form& owner, std::string name);

    Property<std::string> Text;  // UTF-8
    Property<plat::Font> Font;
    std::function<void()> OnChange;

    size_t caret() const { return caret_; }  // in characters
    bool focused() const { return focused_; }
    bool allSelected() const { return selected_; }

    bool canFocus() const override { return true; }
    void paint(Canvas& canvas) override;
    void mouseDown(int x, int y) override;
    void textInput(const std::string& utf8) override;
    void keyDown(Key key) override;
    void focusChanged(bool focused) override;

private:
    void replaceText(const std::u32string& text, size_t caret);
    int textX() const;
    int textY() const;
    int prefixWidth(const std::u32string& text, size_t n) const;
    void scrollToCaret();

    size_t caret_ = 0;
    bool focused_ = false;
    bool selected_ = false;  // the whole text, as entering the box leaves it
    bool editing_ = false;
    int scroll_ = 0;  // pixels of the text hidden left of the box
};

}
