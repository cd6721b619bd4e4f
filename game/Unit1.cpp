/*
 * Builds the game window and gives it its starting state. The constructor creates the components,
 * binds them into squirrel, arrow and tree groups, then hooks the window events to the form's
 * methods. FormCreate relies on those groups to size their pictures, so it must run after the
 * constructor has filled them. The groups hold references to the form's own variables, so a timer
 * tick that changes a group changes the form.
 */
#include "game/Unit1.h"

#include "assets/Assets.h"
#include "game/Meadow.h"
#include "game/WindowDescription.h"

TForm1::TForm1(plat::Application& app) : plat::Form(app)
{
    plat::createWindow(*this, form1Description(), assets::picture);
    // The components must exist by now, because each group copies their pointers. Pushing in order
    // 1 to 5 matches groupIndex, which turns group k into index k - 1.
    for (int k = 1; k <= 5; ++k) {
        squirrels_.push_back(makeSquirrel(k));
        arrowSlots_.push_back(makeArrowSlot(k));
        trees_.push_back(makeTree(k));
    }

    OnCreate = [this] { FormCreate(); };
    OnKeyPress = [this](char32_t& key) { FormKeyPress(key); };
    OnCloseQuery = [this](bool& CanClose) { FormCloseQuery(CanClose); };
    OnKeyDown = [this](plat::Key key) { FormKeyDown(key); };
    OnMouseDown = [this](int x, int y) { FormMouseDown(x, y); };
    OnDeactivate = [this] { FormDeactivate(); };
}

void TForm1::FormCreate()
{
    ClientHeight = 700;
    ClientWidth = 900;

    Image1->Left = meadow::width;  // the right panel begins where the meadow ends
    Image1->Width = 300;
    Image1->Height = 600;
    Image2->Top = meadow::height;
    Image2->Width = 900;
    Image2->Height = 200;

    auto place = [](plat::Control* c, int left, int top) {
        c->Left = left;
        c->Top = top;
    };
    auto size = [](Image* p, int width, int height) {
        p->Width = width;
        p->Height = height;
    };
    place(CasL, 650, 30);
    place(Label1, 830, 90);
    place(Label10, 720, 180);
    place(Label2, 740, 150);
    place(Label3, 650, 60);
    place(Label4, 650, 90);
    place(Label5, 650, 120);
    place(Label6, 650, 150);
    place(Label7, 650, 300);
    place(Label8, 740, 300);
    place(Label9, 650, 180);
    place(LevelL, 720, 60);

    for (Image* p : hunterPictures())
        size(p, meadow::actorSize, meadow::actorSize);
    size(pozadi, meadow::width, meadow::height);
    const int shaft = 3;  // an arrow's thickness
    for (int k = 1; k <= 5; ++k) {
        ArrowSlot s = arrowSlot(k);
        size(s.pictures[0], meadow::arrowLength, shaft);
        size(s.pictures[1], shaft, meadow::arrowLength);
        size(s.pictures[2], meadow::arrowLength, shaft);
        size(s.pictures[3], shaft, meadow::arrowLength);
    }
    place(SipyL, 790, 120);
    for (Image* cone : {Siska11, Siska12, Siska13, Siska14, Siska21, Siska22, Siska23, Siska24, Siska31, Siska32,
                        Siska33, Siska34, Siska41, Siska42, Siska43, Siska44, Siska51, Siska52, Siska53, Siska54})
        size(cone, 10, 10);

    place(SpeedButton1, 250, 550);
    place(SpeedButton2, 630, 430);
    place(SpeedButton3, 720, 430);
    place(SpeedButton4, 810, 430);

    // One size for all pictures of a group lets the visible one change while the master's outline
    // still fits it.
    for (int k = 1; k <= 5; ++k) {
        Tree t = tree(k);
        for (Image* p : t.pictures)
            size(p, meadow::actorSize, meadow::actorSize);
    }
    for (int k = 1; k <= 5; ++k) {
        Squirrel s = squirrel(k);
        for (Image* p : s.pictures)
            size(p, meadow::actorSize, meadow::actorSize);
    }

    // Set once for the program's run: squirrels 1 and 2 set off right and down, and cone 1 shows
    // its first frame; the others start from zero. A new game keeps what the last one left.
    squirrelDir1 = 1;
    // Direction codes follow the picture order right, down, left, up, counted from 1. Squirrels
    // left at 0 stay unseen and still until turnSquirrel draws a code.
    squirrelDir2 = 2;
    coneFrame1 = 1;
    setFreshGame();
}

// Writes fields only: captions, the quiver and the actors' variables stay as they are. Lives start
// equal to maxLives, so enabledKT keeps SpeedButton3 closed until a life is lost.
void TForm1::setFreshGame()
{
    level = 1;
    weapon = 'M';
    heading = 'D';
    arrowsOwned = meadow::startingArrows;
    gold = 0;
    prestige = 0;
    maxLives = meadow::startingLives;
    lives = meadow::startingLives;
}

// The last member refers to the form's field, so turnSquirrel can set a direction through a const
// group.
TForm1::Squirrel TForm1::makeSquirrel(int k)
{
    switch (k) {
    case 1: return {{V11, V12, V13, V14}, V1T, V1ST, squirrelDir1};
    case 2: return {{V21, V22, V23, V24}, V2T, V2ST, squirrelDir2};
    case 3: return {{V31, V32, V33, V34}, V3T, V3ST, squirrelDir3};
    case 4: return {{V41, V42, V43, V44}, V4T, V4ST, squirrelDir4};
    default: return {{V51, V52, V53, V54}, V5T, V5ST, squirrelDir5};
    }
}

// Picture numbers run one ten behind the slot: slot 3 takes Sip21 to Sip24 but SipT3.
TForm1::ArrowSlot TForm1::makeArrowSlot(int k)
{
    switch (k) {
    case 1: return {{Sip1, Sip2, Sip3, Sip4}, SipT1, arrowHeading1, arrowTicks1};
    case 2: return {{Sip11, Sip12, Sip13, Sip14}, SipT2, arrowHeading2, arrowTicks2};
    case 3: return {{Sip21, Sip22, Sip23, Sip24}, SipT3, arrowHeading3, arrowTicks3};
    case 4: return {{Sip31, Sip32, Sip33, Sip34}, SipT4, arrowHeading4, arrowTicks4};
    default: return {{Sip41, Sip42, Sip43, Sip44}, SipT5, arrowHeading5, arrowTicks5};
    }
}

std::array<TForm1::Image*, 8> TForm1::hunterPictures() const { return {LV1, LV2, LV3, LV4, LV1L, LV2L, LV3L, LV4L}; }

// The index must be 0 to 7, as nothing checks it; 4 gives LV1L, the first bow picture.
TForm1::Image* TForm1::hunterPicture(int index) const { return hunterPictures()[index]; }
