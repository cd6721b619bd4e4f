/*
 * Types, edits, clicks and uses the clipboard in one edit box on a headless window, then checks
 * its text and caret. The fixture shows a form whose box has the focus, so the steps that run()
 * sends to the form end up in the box. The table tests set a starting text, play a row's steps and
 * compare the outcome. Tests about pixels measure text with the box's own font, so that expected
 * positions follow the installed face instead of being fixed numbers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Edit.h"
#include "platform/Form.h"
#include "platform/Text.h"
#include "platform/headless/Headless.h"

using namespace plat;

namespace {

// The box and the measuring calls must use the same font: click positions and the line height are
// worked out from these measurements and then compared with what the box does.
Font editFont()
{
    Font f;
    f.family = "Monotype Corsiva";
    f.height = 15;
    f.bold = true;
    f.italic = true;
    f.color = clBlack;
    return f;
}

// GoogleTest builds a new fixture for each test, so text, focus and clipboard do not carry over
// between tests. Rows of one table do share the box, and each loop has to reset what it relies on.
class EditKeys : public ::testing::Test {
protected:
    EditKeys()
    {
        form = drive.app().CreateForm<Form>();
        form->ClientWidth = 300;
        form->ClientHeight = 100;
        edit = form->add<Edit>("edit");
        edit->Left = 108;
        edit->Top = 40;
        edit->Width = 92;
        edit->Height = 25;
        edit->Font = editFont();
        form->Show();
        form->setFocus(edit);
    }

    // A step of typing: text typed, or an editing key pressed.
    struct Step {
        // A non-empty text wins and the key is then ignored, so {"X"} types and {"", H} presses
        // Home. A step that sets both would only type.
        std::string text;
        Key key = Key::Other;
    };
    void run(const std::vector<Step>& steps)
    {
        for (const Step& s : steps) {
            if (s.text.empty())
                drive.pressKey(*form, s.key);
            else
                drive.typeText(*form, s.text);
        }
    }

    Headless drive;
    Form* form = nullptr;
    Edit* edit = nullptr;
};

}

// Each Czech letter is one character: the caret steps over it whole, a Backspace removes it whole.
TEST_F(EditKeys, EditingKeysAsATable)
{
    const Key L = Key::Left, R = Key::Right, H = Key::Home, E = Key::End, B = Key::Backspace, D = Key::Delete;
    // The caret counts characters, not bytes: in "loěšvec" it stands at 4 although six bytes
    // precede it. In the row with three Lefts and a Backspace the caret goes from 9 to 6, the
    // sixth letter ý is removed, and the caret ends at 5.
    struct {
        const char* start;
        std::vector<EditKeys::Step> steps;
        const char* text;
        size_t caret;
    } const cases[] = {
        {"lovec", {{"X"}}, "lovecX", 6},
        {"lovec", {{"", H}, {"Ž"}}, "Žlovec", 1},
        {"lovec", {{"", H}, {"", R}, {"", R}, {"ěš"}}, "loěšvec", 4},
        {"ěščřžýáíé", {{"", B}}, "ěščřžýáí", 8},
        {"ěščřžýáíé", {{"", H}, {"", D}}, "ščřžýáíé", 0},
        {"ěščřžýáíé", {{"", L}, {"", L}, {"", L}, {"", B}}, "ěščřžáíé", 5},
        {"ěščřžýáíé", {{"", H}, {"", R}, {"", D}, {"", D}}, "ěřžýáíé", 1},
        {"ab", {{"", R}, {"", E}, {"", R}}, "ab", 2},
        {"ab", {{"", H}, {"", L}, {"", B}}, "ab", 0},
        {"ab", {{"", E}, {"", D}}, "ab", 2},
        {"", {{"", B}, {"", D}, {"", L}, {"", R}}, "", 0},
        {"", {{"Jméno"}}, "Jméno", 5},
        {"a", {{"\x7f"}, {"", Key::Enter}, {"", Key::Tab}}, "a", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("start \"") + c.start + "\", expected \"" + c.text + "\"");
        // Neighbouring rows may start from the text the row before left behind, as the "ab" rows
        // do. Going through "-" first makes the next assignment a real change, so the caret check
        // does not depend on what assigning an equal text does.
        edit->Text = "-";
        edit->Text = c.start;
        EXPECT_EQ(edit->caret(), utf8Length(c.start)) << "text set from outside leaves the caret at its end";
        run(c.steps);
        EXPECT_EQ(edit->Text.get(), c.text);
        EXPECT_EQ(edit->caret(), c.caret);
    }
}

TEST_F(EditKeys, OnChangeFollowsTheTextNotTheCaret)
{
    int changes = 0;
    edit->OnChange = [&] { ++changes; };
    edit->Text = "lovec";
    EXPECT_EQ(changes, 1);
    // Delete comes after End, where there is nothing to its right to remove, so even this deleting
    // key must leave the count at 1.
    run({{"", Key::Home}, {"", Key::Right}, {"", Key::End}, {"", Key::Delete}});
    EXPECT_EQ(changes, 1);
    // The text is "lovec" again afterwards, yet both steps count, because each changed the text: 1
    // + 2 = 3.
    run({{"a"}, {"", Key::Backspace}});
    EXPECT_EQ(changes, 3);
}

TEST_F(EditKeys, MouseDownPutsTheCaretAtTheNearestCharacter)
{
    edit->Text = "ěščř";
    // Widths of the first two and the first three letters, which are the pixel offsets of caret
    // places 2 and 3. The height is needed by the call but not used here.
    int w2 = 0, w3 = 0, h = 0;
    drive.app().texts().measure("ěš", editFont(), w2, h);
    drive.app().texts().measure("ěšč", editFont(), w3, h);
    const int textLeft = edit->Left + 4;  // inside the frame and its margin
    const int y = edit->Top + 12;
    // The middle rows click one pixel to the right of place 2 and one pixel to the left of place
    // 3, so rounding to the nearest place is tested from both sides. The outer rows click at x
    // 109, before the text starts at 112, and at x 198 near the right edge, and must give the
    // first and last places.
    struct {
        int x;
        size_t caret;
    } const cases[] = {
        {edit->Left + 1, 0},
        {textLeft + w2 + 1, 2},
        {textLeft + w3 - 1, 3},
        {edit->Left + edit->Width - 2, 4},
    };
    for (const auto& c : cases) {
        drive.clickAt(*form, c.x, y);
        EXPECT_EQ(edit->caret(), c.caret) << "click at x " << c.x;
    }
    EXPECT_EQ(form->focusedControl(), edit);
}

// With the caret shown only while focused, the caret column is the one dark column that spans
// the whole line height inside the box.
TEST_F(EditKeys, LongTextScrollsToKeepTheCaretInTheBox)
{
    int w = 0, lineHeight = 0;
    // Empty text still has the height of a line, which caretColumn needs. With a height of zero no
    // row would be checked and the first column would pass as the caret.
    drive.app().texts().measure("", editFont(), w, lineHeight);
    // Returns the x of the first column that is black over the whole line height, or -1 if there
    // is none. The search stays two pixels inside the box, x 110 to 197, so the frame is not taken
    // for a caret. The line is centred in the box, and the row limits are clipped to the inside in
    // case the line is taller than the box.
    auto caretColumn = [&](const RgbImage& shot) {
        const int top = edit->Top + (edit->Height - lineHeight) / 2;
        for (int x = edit->Left + 2; x < edit->Left + edit->Width - 2; ++x) {
            bool full = true;
            for (int y = std::max(top, edit->Top + 2); y < std::min(top + lineHeight, edit->Top + edit->Height - 2); ++y)
                full = full && shot.pixel(x, y) == clBlack;
            if (full)
                return x;
        }
        return -1;
    };
    edit->Text = "ěščřžýáíé ěščřžýáíé ěščřžýáíé";
    drive.app().texts().measure(edit->Text, editFont(), w, lineHeight);
    ASSERT_GT(w, edit->Width) << "the text must be longer than the box";

    const int atEnd = caretColumn(drive.render(*form));
    // The box spans 108 to 200, so the caret has to be right of 154.
    EXPECT_GT(atEnd, edit->Left + edit->Width / 2) << "the caret after the last letter is at the right";
    run({{"", Key::Home}});
    const int atHome = caretColumn(drive.render(*form));
    EXPECT_GE(atHome, edit->Left + 2);
    EXPECT_LT(atHome, edit->Left + 8) << "Home scrolls back to the start";
    form->setFocus(nullptr);
    EXPECT_EQ(caretColumn(drive.render(*form)), -1) << "no caret without the focus";
}

// Entering the box selects the whole text: the first typed character or deleting key replaces it,
// a moving key ends the selection at its side, and every showing of the window enters it again.
TEST_F(EditKeys, EnteringTheBoxSelectsItsTextForReplacing)
{
    const Key L = Key::Left, E = Key::End, B = Key::Backspace, D = Key::Delete;
    struct {
        std::vector<EditKeys::Step> steps;
        const char* text;
        size_t caret;
    } const cases[] = {
        {{{"Jan"}}, "Jan", 3},
        {{{"", B}}, "", 0},
        {{{"", D}, {"ž"}}, "ž", 1},
        {{{"", E}, {"X"}}, "lovecX", 6},
        {{{"", L}, {"X"}}, "Xlovec", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("expected \"") + c.text + "\"");
        // The text is set before the window is hidden and shown, because entering the box is what
        // selects it. In the "Jan" row the J replaces all of "lovec", and the other two letters
        // are then inserted after it.
        edit->Text = "lovec";
        form->Hide();
        form->Show();
        EXPECT_TRUE(edit->allSelected());
        run(c.steps);
        EXPECT_FALSE(edit->allSelected());
        EXPECT_EQ(edit->Text.get(), c.text);
        EXPECT_EQ(edit->caret(), c.caret);
    }
}

// A long name costs each typed letter the same: the text measured for n letters grows as n, not
// as n squared, and the box keeps every letter it was given.
TEST_F(EditKeys, TypingALongNameCostsTheSameForEachLetter)
{
    // The text service keeps a running total of measured bytes, so the cost of one run is the
    // difference between two readings. It includes the one render at the end. Every seventh letter
    // is a two-byte ř, so that lengths in bytes and in characters differ.
    auto typeAndCount = [&](size_t letters) {
        edit->Text = "";
        const size_t before = TextSeam::bytesMeasured(drive.app().texts());
        for (size_t i = 0; i < letters; ++i)
            drive.typeText(*form, i % 7 == 0 ? "ř" : i % 2 ? "b" : "a");
        drive.render(*form);
        return TextSeam::bytesMeasured(drive.app().texts()) - before;
    };
    // The trailing underscores are there because short and long are C++ keywords.
    const size_t short_ = typeAndCount(1000);
    const size_t long_ = typeAndCount(4000);
    EXPECT_EQ(utf8Length(edit->Text), 4000u);
    EXPECT_EQ(edit->caret(), 4000u);
    // Four times the letters should cost about four times the bytes, while quadratic growth would
    // cost about sixteen times. The limit of 5 leaves room for fixed costs and still tells the two
    // apart.
    EXPECT_LT(long_, 5 * short_) << short_ << " bytes measured for 1000 letters, " << long_ << " for 4000";
}

// The clipboard chords on the headless backend's own clipboard: copy and cut take the selected
// text, a paste puts the clipboard's first line in, undo takes the last change back and a second
// undo brings it back.
TEST_F(EditKeys, ClipboardAndUndoChordsAsATable)
{
    const Key C = Key::Copy, X = Key::Cut, V = Key::Paste, Z = Key::Undo, A = Key::SelectAll, B = Key::Backspace,
              H = Key::Home;
    // Undo works on whole changes. Typing "abc" is one change, but each Backspace is its own:
    // "lovec" becomes "love", then "lov", and one undo gives "love". A second undo reverses the
    // first, so paste, undo, undo ends with the pasted text.
    struct {
        const char* what;
        const char* clipboard;  // before
        std::vector<EditKeys::Step> steps;
        const char* text;
        const char* clipboardAfter;
    } const cases[] = {
        {"copy without a selection takes nothing", "old", {{"", C}}, "lovec", "old"},
        {"select all and copy", "old", {{"", A}, {"", C}}, "lovec", "lovec"},
        {"select all and cut", "", {{"", A}, {"", X}}, "", "lovec"},
        {"paste at the caret", "Jan", {{"", H}, {"", V}}, "Janlovec", "Jan"},
        {"paste over the selection", "Jan", {{"", A}, {"", V}}, "Jan", "Jan"},
        {"paste takes the first line only", "Jan\nNovák", {{"", V}}, "lovecJan", "Jan\nNovák"},
        {"paste of nothing changes nothing", "", {{"", V}}, "lovec", ""},
        {"undo takes a whole run of typing back", "", {{"abc"}, {"", Z}}, "lovec", ""},
        {"typing over a selection is a change of its own", "", {{"abc"}, {"", A}, {"x"}, {"", Z}}, "lovecabc", ""},
        {"undo after a paste, and a second undo", "Jan", {{"", V}, {"", Z}, {"", Z}}, "lovecJan", "Jan"},
        {"undo takes the backspace back", "", {{"", B}, {"", B}, {"", Z}}, "love", ""},
        {"cut, paste back, undo", "", {{"", A}, {"", X}, {"", V}, {"", Z}}, "", "lovec"},
    };
    Backend& backend = drive.app().backend();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        edit->Text = "lovec";
        // Copy and cut rows leave their own text on the clipboard, so it is set again for every
        // row.
        backend.setClipboardText(c.clipboard);
        run(c.steps);
        EXPECT_EQ(edit->Text.get(), c.text);
        EXPECT_EQ(backend.clipboardText(), c.clipboardAfter);
    }
}
