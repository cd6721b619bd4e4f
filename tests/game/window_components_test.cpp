// The game window as the player meets it once it has been created: what is drawn where, which
// pictures show, where the buttons take a click and when each timer first ticks. The components
// are found under their names and painted in their order.
#include <algorithm>
#include <map>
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

class WindowComponents : public GameFixture {};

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

// The pixels where two renders differ, or where a render differs from what it should show.
struct Mismatch {
    int count = 0;
    int firstX = -1, firstY = -1;
    void add(int x, int y)
    {
        if (count++ == 0) {
            firstX = x;
            firstY = y;
        }
    }
};

std::ostream& operator<<(std::ostream& os, const Mismatch& m)
{
    return os << m.count << " pixels differ, the first at " << m.firstX << ", " << m.firstY;
}

// The window built anew from its layout: the meadow's and the panels' pictures at their places,
// the display labels in their face, and the buttons with their faces. The game window right after
// start must look exactly like it, pixel for pixel.
class LaidOutWindow {
public:
    LaidOutWindow(plat::Application& app, const TForm1& game) : form_(app)
    {
        form_.ClientWidth = 900;
        form_.ClientHeight = 700;
        picture("meadow", game.pozadi, 0, 0, 600, 500);
        picture("right panel", game.Image1, 600, 0, 300, 600);
        picture("bottom panel", game.Image2, 0, 500, 900, 200);  // over the right panel where they meet

        const plat::Font display{"Monotype Corsiva", 25, true, true, plat::clMaroon};
        plat::Font quiver = display;
        quiver.height = 27;
        const plat::Font buttons{"MS Sans Serif", 10, false, false, plat::clWindowText};
        label("CasL", 650, 30, "00:01:00:00", display);
        label("LevelL", 720, 60, "1", display);
        label("SipyL", 790, 120, "1", quiver);
        label("Label2", 740, 150, "3", display);
        label("Label1", 830, 90, "0", display);
        auto* start = button("SpeedButton1", 250, 550, 66, 46, "", buttons, true);
        start->Glyph = game.V11->Picture.get();  // the squirrel facing right
        label("Label3", 650, 60, "Level:", display);
        label("Label4", 650, 90, "Mrtvých veverek:", display);
        label("Label5", 650, 120, "Šípů v toulci:", display);
        label("Label6", 650, 150, "Životů:", display);
        button("SpeedButton2", 630, 430, 65, 40, "šípy", buttons, false);
        button("SpeedButton3", 720, 430, 65, 40, "mastičky", buttons, false);
        button("SpeedButton4", 810, 430, 65, 40, "rozdar zlaté", buttons, false);
        label("Label7", 650, 300, "Prestiž:", display);
        label("Label8", 740, 300, "0", display);
        label("Label9", 650, 180, "Zlata:", display);
        label("Label10", 720, 180, "0", display);
        form_.Show();
    }
    plat::Form& form() { return form_; }

private:
    void picture(const char* name, const plat::Image* from, int left, int top, int width, int height)
    {
        auto* p = form_.add<plat::Image>(name);
        p->Picture = from->Picture.get();
        place(p, left, top, width, height);
    }
    void label(const char* name, int left, int top, const char* caption, const plat::Font& font)
    {
        auto* l = form_.add<plat::Label>(name);
        l->Font = font;
        l->Caption = caption;
        l->Left = left;
        l->Top = top;
    }
    plat::SpeedButton* button(const char* name, int left, int top, int width, int height, const char* caption,
                              const plat::Font& font, bool enabled)
    {
        auto* b = form_.add<plat::SpeedButton>(name);
        b->Font = font;
        b->Caption = caption;
        b->Enabled = enabled;
        place(b, left, top, width, height);
        return b;
    }
    static void place(plat::Control* c, int left, int top, int width, int height)
    {
        c->Left = left;
        c->Top = top;
        c->Width = width;
        c->Height = height;
    }
    plat::Form form_;
};

TEST_F(WindowComponents, AtStartTheWindowShowsTheMeadowThePanelsTheDisplayAndTheButtonsAsLaidOut)
{
    const plat::RgbImage game = drive.render(*Form1);
    LaidOutWindow expected(drive.app(), *Form1);
    const plat::RgbImage laidOut = drive.render(expected.form());
    ASSERT_EQ(game.width, 900);
    ASSERT_EQ(game.height, 700);
    ASSERT_EQ(laidOut.width, 900);
    Mismatch m;
    for (int y = 0; y < 700; ++y)
        for (int x = 0; x < 900; ++x)
            if (!(game.pixel(x, y) == laidOut.pixel(x, y)))
                m.add(x, y);
    EXPECT_EQ(m.count, 0) << m;
    // Where the face has no bold or italic cut installed, its fallback draws all alike.
    for (const plat::Control* c : expected.form().controls())
        if (auto* l = dynamic_cast<const plat::Label*>(c)) {
            SCOPED_TRACE(l->Name);
            auto* shown = dynamic_cast<const plat::Label*>(Form1->find(l->Name));
            ASSERT_NE(shown, nullptr);
            EXPECT_EQ(shown->Font.get(), l->Font.get());
        }

    // What the window manager is told; nothing in the client area shows it.
    EXPECT_EQ(Form1->Caption.get(), "Form1");
    EXPECT_EQ(Form1->Left, 261);
    EXPECT_EQ(Form1->Top, 247);
}

TEST_F(WindowComponents, ButtonsTakeAClickExactlyOnTheirFaces)
{
    struct Corner {
        int x, y;
        bool inside;
    };
    auto corners = [](int left, int top, int width, int height) {
        return std::vector<Corner>{{left - 1, top, false},         {left, top - 1, false},
                                   {left + width, top, false},     {left, top + height, false},
                                   {left, top, true},              {left + width - 1, top + height - 1, true}};
    };
    // Opened as the shop does for a rich player short of arrows and lives, the gold enough for all.
    Form1->gold = 10000;
    Form1->lives = 1;
    Form1->SpeedButton1->Enabled = false;
    for (auto* b : {Form1->SpeedButton2, Form1->SpeedButton3, Form1->SpeedButton4})
        b->Enabled = true;
    struct Shop {
        plat::SpeedButton* button;
        int left, top;
    };
    for (const Shop& s : {Shop{Form1->SpeedButton2, 630, 430}, Shop{Form1->SpeedButton3, 720, 430},
                          Shop{Form1->SpeedButton4, 810, 430}})
        for (const Corner& c : corners(s.left, s.top, 65, 40)) {
            SCOPED_TRACE(s.button->Name + " at " + std::to_string(c.x) + ", " + std::to_string(c.y));
            const int gold = Form1->gold;
            drive.clickAt(*Form1, c.x, c.y);
            EXPECT_EQ(Form1->gold != gold, c.inside);
        }
    EXPECT_EQ(Form1->arrowsOwned, 3);
    EXPECT_EQ(Form1->lives, 3);

    // The start button: its click starts the level, and it is opened again for the next corner.
    for (auto* b : {Form1->SpeedButton2, Form1->SpeedButton3, Form1->SpeedButton4})
        b->Enabled = false;
    for (const Corner& c : corners(250, 550, 66, 46)) {
        SCOPED_TRACE("SpeedButton1 at " + std::to_string(c.x) + ", " + std::to_string(c.y));
        Form1->CasT->Enabled = false;
        Form1->SpeedButton1->Enabled = true;
        drive.clickAt(*Form1, c.x, c.y);
        EXPECT_EQ(Form1->CasT->Enabled.get(), c.inside);
    }
}

// The actors' pictures, by group, with the size each shows and whether it shows at start.
struct SpriteGroup {
    const char* what;
    Names names;
    int width, height;
    bool shownAtStart;
};

std::vector<SpriteGroup> spriteGroups()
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
        {"hunter", {"LV1", "LV2", "LV3", "LV4", "LV1L", "LV2L", "LV3L", "LV4L"}, 40, 40, false},
        {"squirrels", squirrels, 40, 40, false},
        {"plain trees", {"Strom11", "Strom21", "Strom31", "Strom41", "Strom51"}, 40, 40, true},
        {"peeking and throwing trees", trees, 40, 40, false},
        {"cones", cones, 10, 10, true},
        {"arrows right and left", arrowsAcross, 15, 3, false},
        {"arrows down and up", arrowsAlong, 3, 15, false},
    };
}

// Where `after` should show `sprite` drawn at (left, top) over `before`: its picture's pixels
// within width x height, except those of the picture's key colour.
Mismatch compareDrawn(const plat::RgbImage& before, const plat::RgbImage& after, const plat::Picture& pic, int left,
                      int top, int width, int height, int& drawn)
{
    Mismatch m;
    drawn = 0;
    for (int y = 0; y < before.height; ++y)
        for (int x = 0; x < before.width; ++x) {
            const int px = x - left, py = y - top;
            const bool within = px >= 0 && py >= 0 && px < width && py < height && px < pic.width() &&
                                py < pic.height();
            const bool ink = within && !(pic.pixel(px, py) == pic.keyColor());
            drawn += ink ? 1 : 0;
            const plat::Color want = ink ? pic.pixel(px, py) : before.pixel(x, y);
            if (!(after.pixel(x, y) == want))
                m.add(x, y);
        }
    return m;
}

TEST_F(WindowComponents, EverySpriteShowsOnTheMeadowAsItsKeyedPictureCutAtItsSizeAndOnlyIfShown)
{
    // Brought onto the open meadow, a sprite is seen only if it is shown, and then as its picture
    // without the key colour, no larger than its size. The spot lies clear of the hunter and
    // squirrel 1, the only pictures parked on the meadow (hidden).
    const int left = 200, top = 260;
    int sprites = 0;
    for (const SpriteGroup& g : spriteGroups())
        for (const std::string& name : g.names) {
            SCOPED_TRACE(std::string(g.what) + ": " + name);
            auto* p = dynamic_cast<plat::Image*>(Form1->find(name));
            ASSERT_NE(p, nullptr);
            ASSERT_NE(p->Picture.get(), nullptr);
            const int parkedLeft = p->Left, parkedTop = p->Top;
            const bool shown = p->Visible;

            const plat::RgbImage before = drive.render(*Form1);
            place(p, left, top);
            const plat::RgbImage brought = drive.render(*Form1);
            p->Visible = true;
            const plat::RgbImage visible = drive.render(*Form1);

            int drawn = 0;
            const Mismatch m = compareDrawn(before, visible, *p->Picture.get(), left, top, g.width, g.height, drawn);
            EXPECT_EQ(m.count, 0) << m;
            EXPECT_GT(drawn, 0);
            Mismatch seen;
            for (int y = 0; y < before.height; ++y)
                for (int x = 0; x < before.width; ++x)
                    if (!(brought.pixel(x, y) == (g.shownAtStart ? visible : before).pixel(x, y)))
                        seen.add(x, y);
            EXPECT_EQ(seen.count, 0) << (g.shownAtStart ? "not seen although shown: " : "seen although hidden: ")
                                     << seen;

            p->Visible = shown;
            place(p, parkedLeft, parkedTop);
            ++sprites;
        }
    EXPECT_EQ(sprites, 83);
}

bool looksAlike(const plat::Image* a, const plat::Image* b)
{
    const plat::Picture &p = *a->Picture.get(), &q = *b->Picture.get();
    return p.width() == q.width() && p.height() == q.height() &&
           std::equal(p.argb(), p.argb() + p.pixelCount(), q.argb());
}

TEST_F(WindowComponents, EachDirectionAndFrameHasAPictureOfItsOwnSharedByTheGroupsAlike)
{
    auto expectAllDiffer = [](const std::vector<plat::Image*>& pictures) {
        for (size_t i = 0; i < pictures.size(); ++i)
            for (size_t j = i + 1; j < pictures.size(); ++j)
                EXPECT_FALSE(looksAlike(pictures[i], pictures[j])) << pictures[i]->Name << " = " << pictures[j]->Name;
    };
    std::vector<plat::Image*> hunter;
    for (int i = 0; i < 8; ++i)
        hunter.push_back(Form1->hunterPicture(i));
    expectAllDiffer(hunter);

    expectAllDiffer({Form1->V11, Form1->V12, Form1->V13, Form1->V14});
    expectAllDiffer({Form1->Strom11, Form1->Strom12, Form1->Strom13});
    expectAllDiffer({Form1->Siska11, Form1->Siska12, Form1->Siska13, Form1->Siska14});
    expectAllDiffer({Form1->Sip1, Form1->Sip2, Form1->Sip3, Form1->Sip4});
    for (int k = 2; k <= 5; ++k) {
        SCOPED_TRACE(k);
        for (int i = 0; i < 4; ++i) {
            EXPECT_TRUE(looksAlike(Form1->squirrel(k).pictures[i], Form1->squirrel(1).pictures[i]));
            EXPECT_TRUE(looksAlike(Form1->arrowSlot(k).pictures[i], Form1->arrowSlot(1).pictures[i]));
            // Cones 2 to 5 spin the other way: their frames are cone 1's in reverse.
            EXPECT_TRUE(looksAlike(Form1->tree(k).cone[i], Form1->tree(1).cone[3 - i]));
        }
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(looksAlike(Form1->tree(k).pictures[i], Form1->tree(1).pictures[i]));
    }
}

TEST_F(WindowComponents, EveryTimerIsOffUntilEnabledAndFirstTicksOneIntervalLater)
{
    std::map<std::string, int> interval = {
        {"LVT", 150}, {"blikT", 75}, {"CasT", 100}, {"StromST1", 4000}, {"StromST2", 5000}, {"StromST3", 2500},
        {"StromST4", 5500}, {"StromST5", 7800},
    };
    for (int k = 1; k <= 5; ++k) {
        const std::string n = std::to_string(k);
        interval["SipT" + n] = 150;
        interval["V" + n + "T"] = 300;
        interval["V" + n + "ST"] = 1000;  // no interval of its own: the toolkit's default
        interval["StromT" + n] = 1000;
        interval["SiskaT" + n] = 150;
    }
    ASSERT_EQ(interval.size(), 33u);

    // Each timer's ticks are counted in place of its game handler, which must be there.
    std::map<std::string, std::vector<int64_t>> ticks;
    for (plat::Timer* t : Form1->timers()) {
        EXPECT_TRUE(static_cast<bool>(t->OnTimer)) << t->Name << " has no handler";
        t->OnTimer = [this, &ticks, name = t->Name] { ticks[name].push_back(drive.now()); };
    }
    advance(10000);
    EXPECT_TRUE(ticks.empty()) << ticks.begin()->first << " ticks before it is enabled";

    const int64_t enabledAt = drive.now();
    for (plat::Timer* t : Form1->timers())
        t->Enabled = true;
    advance(8000);
    for (const auto& [name, ms] : interval) {
        SCOPED_TRACE(name);
        ASSERT_FALSE(ticks[name].empty());
        EXPECT_EQ(ticks[name].front() - enabledAt, ms);
    }
}

}
