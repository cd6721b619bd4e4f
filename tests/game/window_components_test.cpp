// The game window holds its 136 components under their names, with the sizes, places and faces
// the player meets once the window has been created.
#include <string>
#include <vector>

#include "support/GameFixture.h"

namespace {

using Names = std::vector<std::string>;

Names numbered(const std::string& prefix, const std::vector<std::string>& suffixes)
{
    Names out;
    for (const auto& s : suffixes)
        out.push_back(prefix + s);
    return out;
}

struct PictureGroup {
    const char* what;
    Names names;
    int width, height;
    bool visible;
};

std::vector<PictureGroup> pictureGroups()
{
    const std::vector<std::string> dirs = {"1", "2", "3", "4"};
    Names squirrels, trees, cones, arrowsAcross, arrowsAlong;
    for (int k = 1; k <= 5; ++k) {
        auto n = std::to_string(k);
        for (auto d : dirs)
            squirrels.push_back("V" + n + d);
        for (auto d : dirs)
            cones.push_back("Siska" + n + d);
        trees.push_back("Strom" + n + "2");
        trees.push_back("Strom" + n + "3");
        std::string slot = k == 1 ? "Sip" : "Sip" + std::to_string(k - 1);
        arrowsAcross.push_back(slot + "1");
        arrowsAcross.push_back(slot + "3");
        arrowsAlong.push_back(slot + "2");
        arrowsAlong.push_back(slot + "4");
    }
    return {
        {"meadow", {"pozadi"}, 600, 500, true},
        {"right panel", {"Image1"}, 300, 600, true},
        {"bottom panel", {"Image2"}, 900, 200, true},
        {"hunter", {"LV1", "LV2", "LV3", "LV4", "LV1L", "LV2L", "LV3L", "LV4L"}, 40, 40, false},
        {"squirrels", squirrels, 40, 40, false},
        {"plain trees", {"Strom11", "Strom21", "Strom31", "Strom41", "Strom51"}, 40, 40, true},
        {"peeking and throwing trees", trees, 40, 40, false},
        {"cones", cones, 10, 10, true},
        {"arrows right and left", arrowsAcross, 15, 3, false},
        {"arrows down and up", arrowsAlong, 3, 15, false},
    };
}

class WindowComponents : public GameFixture {};

TEST_F(WindowComponents, PicturesHaveTheirFinalSizesAndVisibility)
{
    int pictures = 0;
    for (const auto& g : pictureGroups())
        for (const auto& name : g.names) {
            SCOPED_TRACE(std::string(g.what) + ": " + name);
            auto* p = dynamic_cast<plat::Image*>(Form1->find(name));
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->Width, g.width);
            EXPECT_EQ(p->Height, g.height);
            EXPECT_EQ(p->Visible, g.visible);
            EXPECT_NE(p->Picture.get(), nullptr);
            ++pictures;
        }
    EXPECT_EQ(pictures, 86);
}

TEST_F(WindowComponents, EveryComponentIsBoundToItsMember)
{
    // The members the game's code works on are the components the window holds by name.
    struct Case {
        const char* name;
        plat::Component* member;
    };
    const Case cases[] = {
        {"pozadi", Form1->pozadi},   {"LV1", Form1->LV1},       {"LV4L", Form1->LV4L},
        {"V11", Form1->V11},         {"V54", Form1->V54},       {"Sip1", Form1->Sip1},
        {"Sip44", Form1->Sip44},     {"Strom11", Form1->Strom11}, {"Strom53", Form1->Strom53},
        {"Siska11", Form1->Siska11}, {"Siska54", Form1->Siska54}, {"Image2", Form1->Image2},
        {"CasL", Form1->CasL},       {"Label10", Form1->Label10}, {"SipyL", Form1->SipyL},
        {"SpeedButton1", Form1->SpeedButton1}, {"SpeedButton4", Form1->SpeedButton4},
        {"LVT", Form1->LVT},         {"blikT", Form1->blikT},   {"CasT", Form1->CasT},
        {"SipT5", Form1->SipT5},     {"V5ST", Form1->V5ST},     {"StromST3", Form1->StromST3},
        {"SiskaT5", Form1->SiskaT5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Form1->find(c.name), c.member);
    }
    EXPECT_EQ(Form1->controls().size(), 103u);
    EXPECT_EQ(Form1->timers().size(), 33u);
}

TEST_F(WindowComponents, ControlsArePaintedInTheirOrder)
{
    Names order = {"pozadi", "LV2", "LV3", "LV4", "LV1", "LV1L", "LV2L", "LV3L", "LV4L", "V11", "V12", "V13", "V14",
                   "Sip1", "Sip3", "Sip2", "Sip4", "Sip11", "Sip13", "Sip12", "Sip14", "V24", "V23", "V22", "V21"};
    for (auto slot : {"Sip2", "Sip3", "Sip4"})
        for (auto n : numbered(slot, {"4", "3", "2", "1"}))
            order.push_back(n);
    for (auto sq : {"V3", "V4", "V5"})
        for (auto n : numbered(sq, {"4", "3", "2", "1"}))
            order.push_back(n);
    for (auto n : {"Strom11", "Strom12", "Strom13", "Strom22", "Strom21", "Strom23", "Strom32", "Strom31", "Strom33",
                   "Strom42", "Strom41", "Strom43", "Strom52", "Strom51", "Strom53"})
        order.push_back(n);
    for (auto cone : {"Siska1", "Siska2", "Siska3", "Siska4", "Siska5"})
        for (auto n : numbered(cone, {"1", "2", "3", "4"}))
            order.push_back(n);
    for (auto n : {"Image1", "Image2", "CasL", "LevelL", "SipyL", "Label2", "Label1", "SpeedButton1", "Label3",
                   "Label4", "Label5", "Label6", "SpeedButton2", "SpeedButton3", "SpeedButton4", "Label7", "Label8",
                   "Label9", "Label10"})
        order.push_back(n);

    Names actual;
    for (const plat::Control* c : Form1->controls())
        actual.push_back(c->Name);
    EXPECT_EQ(actual, order);
}

TEST_F(WindowComponents, ParkedPlacesKeepEveryoneButHunterAndSquirrelOneOffTheMeadow)
{
    struct Case {
        plat::Image* picture;
        int left, top;
    };
    const Case cases[] = {
        {Form1->LV1, 156, 137},     {Form1->LV4L, 156, 137},    {Form1->V11, 390, 208},
        {Form1->V24, 256, 604},     {Form1->V31, 204, 604},     {Form1->V44, 145, 604},
        {Form1->V52, 106, 611},     {Form1->Strom11, 116, 586}, {Form1->Strom33, 194, 586},
        {Form1->Strom52, 272, 586}, {Form1->Siska14, 837, 471}, {Form1->Siska21, 837, 484},
        {Form1->Siska33, 813, 465}, {Form1->Siska34, 709, 393}, {Form1->Siska44, 709, 406},
        {Form1->Siska51, 709, 419}, {Form1->Sip1, 281, 581},    {Form1->Sip4, 294, 594},
        {Form1->Sip14, 242, 581},   {Form1->Sip22, 255, 592},   {Form1->Sip31, 359, 614},
        {Form1->Sip41, 391, 607},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture->Name);
        EXPECT_EQ(c.picture->Left, c.left);
        EXPECT_EQ(c.picture->Top, c.top);
    }
}

TEST_F(WindowComponents, LabelsAndButtonsStandOnTheRightAndBottomPanels)
{
    struct Case {
        plat::Control* control;
        int left, top;
    };
    const Case cases[] = {
        {Form1->CasL, 650, 30},    {Form1->Label3, 650, 60},   {Form1->LevelL, 720, 60},
        {Form1->Label4, 650, 90},  {Form1->Label1, 830, 90},   {Form1->Label5, 650, 120},
        {Form1->SipyL, 790, 120},  {Form1->Label6, 650, 150},  {Form1->Label2, 740, 150},
        {Form1->Label9, 650, 180}, {Form1->Label10, 720, 180}, {Form1->Label7, 650, 300},
        {Form1->Label8, 740, 300}, {Form1->SpeedButton1, 250, 550}, {Form1->SpeedButton2, 630, 430},
        {Form1->SpeedButton3, 720, 430}, {Form1->SpeedButton4, 810, 430},
        {Form1->Image1, 600, 0},   {Form1->Image2, 0, 500},    {Form1->pozadi, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control->Name);
        EXPECT_EQ(c.control->Left, c.left);
        EXPECT_EQ(c.control->Top, c.top);
    }
    EXPECT_EQ(Form1->SpeedButton1->Width, 66);
    EXPECT_EQ(Form1->SpeedButton1->Height, 46);
    for (auto* b : {Form1->SpeedButton2, Form1->SpeedButton3, Form1->SpeedButton4}) {
        EXPECT_EQ(b->Width, 65);
        EXPECT_EQ(b->Height, 40);
    }
}

TEST_F(WindowComponents, FacesAndFonts)
{
    const plat::Font display{"Monotype Corsiva", 25, true, true, plat::clMaroon};
    for (auto* l : {Form1->CasL, Form1->LevelL, Form1->Label1, Form1->Label2, Form1->Label3, Form1->Label4,
                    Form1->Label5, Form1->Label6, Form1->Label7, Form1->Label8, Form1->Label9, Form1->Label10}) {
        SCOPED_TRACE(l->Name);
        EXPECT_EQ(l->Font.get(), display);
    }
    plat::Font quiver = display;
    quiver.height = 27;
    EXPECT_EQ(Form1->SipyL->Font.get(), quiver);

    const plat::Font window{"MS Sans Serif", 10, false, false, plat::clWindowText};
    EXPECT_EQ(Form1->Font, window);
    struct Face {
        plat::SpeedButton* button;
        const char* caption;
    };
    for (auto f : {Face{Form1->SpeedButton2, "šípy"}, Face{Form1->SpeedButton3, "mastičky"},
                   Face{Form1->SpeedButton4, "rozdar zlaté"}}) {
        EXPECT_EQ(f.button->Caption.get(), f.caption);
        EXPECT_EQ(f.button->Font.get(), window);
    }
    EXPECT_EQ(Form1->SpeedButton1->Caption.get(), "");
    EXPECT_EQ(Form1->SpeedButton1->Glyph.get(), Form1->V11->Picture.get());

    EXPECT_EQ(Form1->Caption.get(), "Form1");
    EXPECT_EQ(Form1->Left, 261);
    EXPECT_EQ(Form1->Top, 247);
    EXPECT_EQ(Form1->ClientWidth, 900);
    EXPECT_EQ(Form1->ClientHeight, 700);
    EXPECT_EQ(Form1->BackgroundColor.get(), plat::clBtnFace);
}

TEST_F(WindowComponents, SpritesAreKeyedAndTheBackdropsOpaque)
{
    for (const plat::Control* c : Form1->controls()) {
        auto* p = dynamic_cast<const plat::Image*>(c);
        if (!p)
            continue;
        SCOPED_TRACE(p->Name);
        const bool backdrop = p == Form1->pozadi || p == Form1->Image1 || p == Form1->Image2;
        EXPECT_EQ(p->Transparent, !backdrop);
    }
}

TEST_F(WindowComponents, TimersStartDisabledWithTheirIntervals)
{
    struct Case {
        plat::Timer* timer;
        int interval;
    };
    const Case cases[] = {
        {Form1->LVT, 150},      {Form1->blikT, 75},     {Form1->SipT1, 150},    {Form1->SipT5, 150},
        {Form1->V1T, 300},      {Form1->V5T, 300},      {Form1->V1ST, 1000},    {Form1->V5ST, 1000},
        {Form1->StromT1, 1000}, {Form1->StromT5, 1000}, {Form1->StromST1, 4000}, {Form1->StromST2, 5000},
        {Form1->StromST3, 2500}, {Form1->StromST4, 5500}, {Form1->StromST5, 7800}, {Form1->SiskaT1, 150},
        {Form1->SiskaT5, 150},  {Form1->CasT, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.timer->Name);
        EXPECT_EQ(c.timer->Interval, c.interval);
    }
    for (const plat::Timer* t : Form1->timers()) {
        SCOPED_TRACE(t->Name);
        EXPECT_FALSE(t->Enabled);
        EXPECT_TRUE(static_cast<bool>(t->OnTimer));
    }
}

}
