#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "Control.h"
#include "Font.h"

namespace plat {

// A one-line edit box: the one kind of control that takes keyboard focus. Typing arrives as text
// input (any keyboard layout); Backspace, Delete, Left, Right, Home and End edit and move the caret.
// Entering the box or Ctrl+A selects its whole text, which the first typed character or deleting
// key replaces and which copy and cut take to the desktop's clipboard; a paste puts the
// clipboard's first line in. Undo takes the last change back (a run of typing is one), and undo
// again brings it back.
// The box keeps the whole of any text; a typed character costs the same however long it is.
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
    void measure(const std::string& utf8, int& width, int& height) const;
    // Replaces `count` characters from `at` with `typed` and puts the caret at `caret`; typing
    // joins the run of typing before it for undo.
    void edit(size_t at, size_t count, const std::u32string& typed, size_t caret, bool typing = false);
    void put(std::u32string text, bool typing);  // over the selection, else at the caret
    void undo();
    void moveCaret(size_t caret);
    void layOut();                // every character's place, from Text
    void placeFrom(size_t first);  // the places of the characters from `first` on
    int advance(char32_t before, char32_t c);
    int textX() const;
    int textY() const;
    void scrollToCaret();

    // The text as characters, their UTF-8 byte offsets and their left edges in pixels from the
    // text's start (one entry more than characters: the end).
    std::u32string chars_;
    std::vector<size_t> bytes_;
    std::vector<int> xs_;
    std::unordered_map<uint64_t, int> advances_;  // by (character before, character), for Font
    struct Before {
        std::string text;
        size_t caret = 0;
    };
    std::optional<Before> undo_;  // the text before the last change
    bool typingRun_ = false;

    size_t caret_ = 0;
    bool focused_ = false;
    bool selected_ = false;  // the whole text, as entering the box leaves it
    bool editing_ = false;
    int scroll_ = 0;  // pixels of the text hidden left of the box
};

}
