// Where mouse and keyboard input goes: the control under the pointer, the focused edit box, or
// the window's key press.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Edit.h"
#include "platform/Form.h"
#include "platform/Image.h"
#include "platform/SpeedButton.h"
#include "platform/headless/Headless.h"

using plat::Edit;
using plat::Form;
using plat::Headless;
using plat::Key;
using plat::SpeedButton;

namespace {

// Adds a control with its bounds set. The order of the calls matters to the tests: a control added
// later lies above the earlier ones, and the first edit box added gets the focus on showing.
template <class T>
T* place(Form& f, const std::string& name, int left, int top, int width, int height)
{
    T* c = f.add<T>(name);
    c->Left = left;
    c->Top = top;
    c->Width = width;
    c->Height = height;
    return c;
}

// The window is left hidden here. Tests show it after placing their controls, since showing it is
// what gives an edit box the focus, and one test needs it to stay hidden.
struct InputFixture : ::testing::Test {
    Headless drive;
    Form* form = drive.app().CreateForm<Form>();
    // Collects the characters that reach the window itself. One element is one character, so é
    // counts once whatever its length in UTF-8.
    std::u32string typed;

    InputFixture()
    {
        form->OnKeyPress = [this](char32_t& k) { typed += k; };
    }
};

}

TEST_F(InputFixture, AKeyTypedRightAfterAButtonClickReachesTheWindow)
{
    SpeedButton* b = place<SpeedButton>(*form, "b", 10, 10, 60, 30);
    int clicks = 0;
    b->OnClick = [&] { ++clicks; };
    form->Show();
    drive.click(*b);
    // The button was clicked just before. Had it taken the focus, these letters might not arrive
    // at the window's handler.
    drive.typeText(*form, "wé");
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(form->focusedControl(), nullptr) << "a button never takes the focus";
    EXPECT_EQ(typed, U"wé");
}

TEST_F(InputFixture, TheTopmostVisibleEnabledControlUnderThePointerTakesTheClick)
{
    SpeedButton* under = place<SpeedButton>(*form, "under", 0, 0, 100, 100);
    SpeedButton* over = place<SpeedButton>(*form, "over", 50, 50, 100, 100);
    std::vector<std::string> clicks;
    under->OnClick = [&] { clicks.push_back("under"); };
    over->OnClick = [&] { clicks.push_back("over"); };
    form->Show();

    // The lower button covers 0 to 100 and the upper one 50 to 150 both ways, so 75, 75 lies in
    // both, 20, 20 only in the lower one and 180, 180 in neither. A hidden control lets the click
    // through, but a disabled one still takes it and does nothing.
    struct Case {
        const char* what;
        bool overVisible, overEnabled;
        int x, y;
        const char* clicked;  // "" for none
    } const cases[] = {
        {"where they overlap", true, true, 75, 75, "over"},
        {"only the lower one", true, true, 20, 20, "under"},
        {"the upper one hidden", false, true, 75, 75, "under"},
        {"the upper one disabled swallows it", true, false, 75, 75, ""},
        {"nothing there", true, true, 180, 180, ""},
    };
    for (const Case& c : cases) {
        // Both flags are set in every row, so no row depends on what the row before left.
        over->Visible = c.overVisible;
        over->Enabled = c.overEnabled;
        clicks.clear();
        drive.clickAt(*form, c.x, c.y);
        EXPECT_EQ(clicks, (c.clicked[0] ? std::vector<std::string>{c.clicked} : std::vector<std::string>{})) << c.what;
    }
}

TEST_F(InputFixture, APressClicksOnlyWhenReleasedOnTheSameControl)
{
    SpeedButton* a = place<SpeedButton>(*form, "a", 0, 0, 50, 50);
    SpeedButton* b = place<SpeedButton>(*form, "b", 100, 0, 50, 50);
    std::vector<std::string> clicks;
    a->OnClick = [&] { clicks.push_back("a"); };
    b->OnClick = [&] { clicks.push_back("b"); };
    form->Show();

    drive.mouseDown(*form, 10, 10);
    EXPECT_TRUE(a->pressed());
    // Neither button may click here: the first was not released on, the second was not pressed.
    drive.mouseUp(*form, 120, 10);  // released over the other button
    EXPECT_FALSE(a->pressed());
    EXPECT_TRUE(clicks.empty());

    drive.mouseDown(*form, 10, 10);
    // The pointer has moved between press and release, but it is still on the same button, so this
    // counts as a click.
    drive.mouseUp(*form, 40, 40);
    EXPECT_EQ(clicks, (std::vector<std::string>{"a"}));
}

TEST_F(InputFixture, TheFirstEditTakesTheFocusOnShowAndKeepsTheTyping)
{
    // Placed ahead of the edit boxes to show that the focus goes to the first edit box and not
    // simply to the first control.
    place<SpeedButton>(*form, "b", 0, 0, 50, 20);
    Edit* first = place<Edit>(*form, "first", 0, 40, 90, 25);
    Edit* second = place<Edit>(*form, "second", 0, 80, 90, 25);
    first->Text = "lovec";
    form->Show();
    ASSERT_EQ(form->focusedControl(), first);
    EXPECT_TRUE(first->focused());

    drive.pressKey(*form, Key::End);  // ends the selection that entering the box made
    drive.typeText(*form, "Ž");
    // The text is "lovecŽ" with the caret at 6. Left moves it to 5, between c and Ž, and Backspace
    // then removes the c, which leaves "loveŽ".
    drive.pressKey(*form, Key::Left);
    drive.pressKey(*form, Key::Backspace);
    EXPECT_EQ(first->Text.get(), "loveŽ");
    EXPECT_TRUE(typed.empty()) << "typing into the edit box is not a key press of the window";

    drive.click(*second);
    EXPECT_EQ(form->focusedControl(), second);
    EXPECT_FALSE(first->focused());
    drive.typeText(*form, "x");
    EXPECT_EQ(second->Text.get(), "x");

    form->Hide();
    form->Show();
    EXPECT_EQ(form->focusedControl(), second) << "a new showing keeps the focus where it was";
}

TEST_F(InputFixture, WithoutFocusControlKeysTypeTheirCharacter)
{
    form->Show();
    for (Key k : {Key::Enter, Key::Escape, Key::Backspace, Key::Tab, Key::Left, Key::Delete})
        drive.pressKey(*form, k);
    // Six keys give four characters: Enter, Escape, Backspace and Tab have one each, while Left
    // and Delete have none and are not reported.
    EXPECT_EQ(typed, U"\r\x1b\b\t");
}

TEST_F(InputFixture, AHiddenWindowTakesNoInput)
{
    SpeedButton* b = place<SpeedButton>(*form, "b", 0, 0, 50, 50);
    int clicks = 0;
    b->OnClick = [&] { ++clicks; };
    // The window has not been shown, so both the click and the letter must be dropped.
    drive.click(*b);
    drive.typeText(*form, "a");
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(typed.empty());
}

TEST_F(InputFixture, ChangesOfControlsAndWindowMarkItForRepainting)
{
    plat::Image* image = place<plat::Image>(*form, "image", 0, 0, 10, 10);
    form->Show();
    // The rows build on each other and must keep their order: "same value" and "a hidden control
    // moving" need the image that the "visible" row has hidden.
    struct Case {
        const char* what;
        std::function<void()> change;
        bool dirty;
    } const cases[] = {
        {"left", [&] { image->Left = 5; }, true},
        {"visible", [&] { image->Visible = false; }, true},
        {"same value", [&] { image->Visible = false; }, false},
        {"a hidden control moving", [&] { image->Left = 7; }, false},
        {"client width", [&] { form->ClientWidth = 400; }, true},
        {"background", [&] { form->BackgroundColor = plat::clWhite; }, true},
    };
    for (const Case& c : cases) {
        // Rendering clears the mark, so whatever needsPaint() reports after the change was caused
        // by that change.
        drive.render(*form);
        ASSERT_FALSE(form->needsPaint());
        c.change();
        EXPECT_EQ(form->needsPaint(), c.dirty) << c.what;
    }
    // The picture follows the client width that one of the rows set to 400.
    EXPECT_EQ(drive.render(*form).width, 400);
}
