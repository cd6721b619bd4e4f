// A form built from a window description: every kind of component, with its properties, members
// and handlers, in the description's order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/WindowDescription.h"
#include "platform/headless/Headless.h"

using namespace plat;

namespace {

class Sketch : public Form {
public:
    using Form::Form;

    Image* back = nullptr;
    Label* score = nullptr;
    SpeedButton* shoot = nullptr;
    Edit* name = nullptr;
    Timer* slow = nullptr;
    Timer* fast = nullptr;

    std::vector<std::string> log;
    void shootClick() { log.push_back("shoot"); }
    void slowTimer() { log.push_back("slow@" + std::to_string(drive->now())); }
    void fastTimer() { log.push_back("fast@" + std::to_string(drive->now())); }
    Headless* drive = nullptr;
};

const Font chancery{"Monotype Corsiva", 25, true, true, clMaroon};
const Font windowFont{"MS Sans Serif", 12, true, false, clOlive};

// The timer with no interval comes first, so the tick order at 1000 ms is the table's, not the
// intervals'.
const ComponentEntry<Sketch> sketch[] = {
    {.member = &Sketch::back, .name = "pozadi", .left = 0, .top = 0, .width = 120, .height = 90, .visible = false,
     .picture = "meadow.bmp"},
    {.member = &Sketch::score, .name = "score", .left = 130, .top = 10, .width = 5, .height = 5, .caption = "Zlata: 7", .font = chancery},
    {.member = &Sketch::shoot, .name = "shoot", .left = 130, .top = 50, .width = 65, .height = 40, .caption = "šípy", .picture = "arrow.bmp",
     .handler = &Sketch::shootClick},
    {.member = &Sketch::name, .name = "name", .left = 10, .top = 100, .width = 92, .height = 25, .enabled = false, .caption = "lovec",
     .font = chancery},
    {.member = &Sketch::slow, .name = "slow", .enabled = false, .handler = &Sketch::slowTimer},
    {.member = &Sketch::fast, .name = "fast", .interval = 250, .handler = &Sketch::fastTimer},
};

struct WindowDescriptionBuilds : ::testing::Test {
    WindowDescriptionBuilds()
    {
        form = drive.app().CreateForm<Sketch>();
        form->drive = &drive;
        form->ClientWidth = 220;
        form->ClientHeight = 140;
        form->Font = windowFont;
        createComponents(*form, std::span<const ComponentEntry<Sketch>>(sketch), [this](const std::string& n) {
            loaded.push_back(n);
            return Picture::fromRgb(n, 2, 2, std::vector<uint8_t>(12, 255));
        });
        form->Show();
    }

    Headless drive;
    Sketch* form = nullptr;
    std::vector<std::string> loaded;
};

}

TEST_F(WindowDescriptionBuilds, CreatesTheComponentsInOrderAndBindsTheMembers)
{
    const std::vector<Control*> controls{form->back, form->score, form->shoot, form->name};
    EXPECT_EQ(form->controls(), controls);
    const std::vector<Timer*> timers{form->slow, form->fast};
    EXPECT_EQ(form->timers(), timers);

    // The component name comes from the entry, not from the member.
    EXPECT_EQ(form->find("pozadi"), form->back);
    for (const char* n : {"score", "shoot", "name", "slow", "fast"}) {
        SCOPED_TRACE(n);
        ASSERT_NE(form->find(n), nullptr);
        EXPECT_EQ(form->find(n)->Name, n);
    }
}

TEST_F(WindowDescriptionBuilds, SetsEachControlsPlaceSizeAndState)
{
    struct Case {
        Control* control;
        Rect bounds;
        bool visible, enabled;
    } const cases[] = {
        {form->back, {0, 0, 120, 90}, false, true},
        {form->shoot, {130, 50, 65, 40}, true, true},
        {form->name, {10, 100, 92, 25}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control->Name);
        EXPECT_EQ(c.control->bounds(), c.bounds);
        EXPECT_EQ(c.control->Visible, c.visible);
        EXPECT_EQ(c.control->Enabled, c.enabled);
    }

    // A label takes its place from the entry and its size from its caption.
    Label* byHand = form->add<Label>("byHand");
    byHand->Font = chancery;
    byHand->Caption = "Zlata: 7";
    EXPECT_EQ(form->score->bounds(), (Rect{130, 10, byHand->Width, byHand->Height}));
    EXPECT_GT(form->score->Width, 5);
}

TEST_F(WindowDescriptionBuilds, SetsTextsFontsAndPictures)
{
    EXPECT_EQ(form->score->Caption.get(), "Zlata: 7");
    EXPECT_EQ(form->shoot->Caption.get(), "šípy");
    EXPECT_EQ(form->name->Text.get(), "lovec");

    EXPECT_EQ(form->score->Font.get(), chancery);
    EXPECT_EQ(form->name->Font.get(), chancery);
    // An entry without a font takes the form's own one.
    EXPECT_EQ(form->shoot->Font.get(), windowFont);

    // Pictures are asked of the loader by name, in table order.
    EXPECT_EQ(loaded, (std::vector<std::string>{"meadow.bmp", "arrow.bmp"}));
    ASSERT_NE(form->back->Picture.get(), nullptr);
    EXPECT_EQ(form->back->Picture.get()->name(), "meadow.bmp");
    ASSERT_NE(form->shoot->Glyph.get(), nullptr);
    EXPECT_EQ(form->shoot->Glyph.get()->name(), "arrow.bmp");
    EXPECT_FALSE(form->back->Transparent);
}

TEST_F(WindowDescriptionBuilds, BindsHandlersToClicksAndTicks)
{
    EXPECT_EQ(form->slow->Interval, 1000);  // no interval in the entry
    EXPECT_EQ(form->fast->Interval, 250);
    EXPECT_FALSE(form->slow->Enabled);
    EXPECT_TRUE(form->fast->Enabled);

    drive.click(*form->shoot);
    EXPECT_EQ(form->log, (std::vector<std::string>{"shoot"}));

    form->slow->Enabled = true;
    form->log.clear();
    drive.advance(1000);
    // Ticks due together come in table order.
    EXPECT_EQ(form->log, (std::vector<std::string>{"fast@250", "fast@500", "fast@750", "slow@1000", "fast@1000"}));
}
