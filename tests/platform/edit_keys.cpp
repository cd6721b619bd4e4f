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
    run({{"", Key::Home}, {"", Key::Right}, {"", Key::End}, {"", Key::Delete}});
    EXPECT_EQ(changes, 1);
    run({{"a"}, {"", Key::Backspace}});
    EXPECT_EQ(changes, 3);
}

TEST_F(EditKeys, MouseDownPutsTheCaretAtTheNearestCharacter)
{
    edit->Text = "ěščř";
    int w2 = 0, w3 = 0, h = 0;
    drive.app().texts().measure("ěš", editFont(), w2, h);
    drive.app().texts().measure("ěšč", editFont(), w3, h);
    const int textLeft = edit->Left + 4;  // inside the frame and its margin
    const int y = edit->Top + 12;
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
    drive.app().texts().measure("", editFont(), w, lineHeight);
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
