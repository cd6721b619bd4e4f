#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "game/FinishedGame.h"
#include "game/Meadow.h"
#include "platform/Form.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/SpeedButton.h"
#include "platform/Timer.h"

// The game window. Its components come from the window description (WindowDescription.cpp), in
// paint order; FormCreate then fixes sizes and places and sets the initial state. At a game over it
// is the finished game that its results window shows.
class TForm1 : public plat::Form, private FinishedGame {
public:
    explicit TForm1(plat::Application& app);

    using Image = plat::Image;
    using Label = plat::Label;
    using Button = plat::SpeedButton;
    using Timer = plat::Timer;

    // Pictures (86).
    Image *pozadi, *Image1, *Image2;
    Image *LV1, *LV2, *LV3, *LV4, *LV1L, *LV2L, *LV3L, *LV4L;
    Image *V11, *V12, *V13, *V14, *V21, *V22, *V23, *V24, *V31, *V32, *V33, *V34;
    Image *V41, *V42, *V43, *V44, *V51, *V52, *V53, *V54;
    Image *Sip1, *Sip2, *Sip3, *Sip4, *Sip11, *Sip12, *Sip13, *Sip14, *Sip21, *Sip22, *Sip23, *Sip24;
    Image *Sip31, *Sip32, *Sip33, *Sip34, *Sip41, *Sip42, *Sip43, *Sip44;
    Image *Strom11, *Strom12, *Strom13, *Strom21, *Strom22, *Strom23, *Strom31, *Strom32, *Strom33;
    Image *Strom41, *Strom42, *Strom43, *Strom51, *Strom52, *Strom53;
    Image *Siska11, *Siska12, *Siska13, *Siska14, *Siska21, *Siska22, *Siska23, *Siska24;
    Image *Siska31, *Siska32, *Siska33, *Siska34, *Siska41, *Siska42, *Siska43, *Siska44;
    Image *Siska51, *Siska52, *Siska53, *Siska54;
    // Labels (13).
    Label *CasL, *LevelL, *SipyL, *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label8, *Label9, *Label10;
    // What the numbered labels of the panel show, by name. CasL shows the time left, LevelL the
    // level, SipyL the arrows; the other labels are fixed texts.
    Label*& deadSquirrelsL = Label1;  // the dead-squirrel count, which lives only in this caption
    Label*& livesL = Label2;
    Label*& prestigeL = Label8;
    Label*& goldL = Label10;
    // Buttons (4).
    Button *SpeedButton1, *SpeedButton2, *SpeedButton3, *SpeedButton4;
    // Timers (33).
    Timer *LVT, *blikT;
    Timer *SipT1, *SipT2, *SipT3, *SipT4, *SipT5;
    Timer *V1T, *V2T, *V3T, *V4T, *V5T, *V1ST, *V2ST, *V3ST, *V4ST, *V5ST;
    Timer *StromT1, *StromT2, *StromT3, *StromT4, *StromT5, *StromST1, *StromST2, *StromST3, *StromST4, *StromST5;
    Timer *SiskaT1, *SiskaT2, *SiskaT3, *SiskaT4, *SiskaT5;
    Timer *CasT;

    // The game state: six fields.
    int32_t level = 0, arrowsOwned = 0, maxLives = 0, gold = 0, prestige = 0, lives = 0;

    // The unit's variables, kept per game window so that each window is a fresh game.
    char weapon = 0, heading = 0;
    int32_t quiver = 0;
    char arrowHeading1 = 0, arrowHeading2 = 0, arrowHeading3 = 0, arrowHeading4 = 0, arrowHeading5 = 0;
    int32_t arrowTicks1 = 0, arrowTicks2 = 0, arrowTicks3 = 0, arrowTicks4 = 0, arrowTicks5 = 0;
    int32_t blinkTicks = 0;
    int32_t squirrelDir1 = 0, squirrelDir2 = 0, squirrelDir3 = 0, squirrelDir4 = 0, squirrelDir5 = 0;
    int32_t coneFrame1 = 0, coneFrame2 = 0, coneFrame3 = 0, coneFrame4 = 0, coneFrame5 = 0;
    int32_t coneStepX1 = 0, coneStepX2 = 0, coneStepX3 = 0, coneStepX4 = 0, coneStepX5 = 0;
    int32_t coneStepY1 = 0, coneStepY2 = 0, coneStepY3 = 0, coneStepY4 = 0, coneStepY5 = 0;
    int32_t coneTicks1 = 0, coneTicks2 = 0, coneTicks3 = 0, coneTicks4 = 0, coneTicks5 = 0;
    int32_t treeStep1 = 0, treeStep2 = 0, treeStep3 = 0, treeStep4 = 0, treeStep5 = 0;
    double levelEnd = 0.0;

    // The results window, shown modally by the game over.
    ResultsDisplay* Form2 = nullptr;

    // Sprite groups by the game's numbering 1..5: each rule is written once and takes a group.
    struct Squirrel {
        Image* pictures[4];  // right (master), down, left, up
        Timer* move;
        Timer* turn;
        int32_t& direction;
    };
    struct ArrowSlot {
        Image* pictures[4];  // right, down, left, up
        Timer* timer;
        char& heading;
        int32_t& ticks;
    };
    // One tree with its cone: pictures, timers and the per-tree variables.
    struct Tree {
        Image* pictures[3];  // plain (master), peeking, throwing
        Image* cone[4];      // rotation frames 1 (master) .. 4
        Timer* schedule;
        Timer* animation;
        Timer* flight;
        int32_t& step;
        int32_t& frame;
        int32_t& ticks;
        int32_t& stepX;
        int32_t& stepY;
    };
    // A number outside 1..4 gives group 5. Inline: the ticks ask for their groups all the time.
    static size_t groupIndex(int k) { return k >= 1 && k <= 4 ? static_cast<size_t>(k - 1) : 4; }
    const Squirrel& squirrel(int k) const { return squirrels_[groupIndex(k)]; }
    const ArrowSlot& arrowSlot(int k) const { return arrowSlots_[groupIndex(k)]; }
    const Tree& tree(int k) const { return trees_[groupIndex(k)]; }
    // The hunter's eight pictures: sword right, down, left, up, then bow right, down, left, up.
    // LV1 comes first: it is the master.
    std::array<Image*, 8> hunterPictures() const;
    Image* hunterPicture(int index) const;
    // The one picture the picture table gives for the present heading and weapon.
    Image* shownHunterPicture() const;

    // Window events.
    void FormCreate();
    void FormKeyPress(char32_t& key);
    void FormCloseQuery(bool& CanClose);
    // The six fields, the weapon and the heading of a game that has not begun; set at creation and
    // again by the game over.
    void setFreshGame();

    // Overlap tests, asked for every pair on every tick. Both read only the geometry: a hidden
    // picture touches like a visible one.
    bool jev(const Image* A, const Image* B) const
    {
        const int inset = meadow::touchInset;
        return B->Top < A->Top + A->Height - inset && A->Top < B->Top + B->Height - inset &&
               B->Left + inset < A->Left + A->Width && A->Left < B->Left + B->Width - inset;
    }
    bool jevS(const Image* A, const Image* B) const
    {
        return B->Top < A->Top + A->Height && A->Top < B->Top + B->Height && B->Left < A->Left + A->Width &&
               A->Left < B->Left + B->Width;
    }

    // Hunter (Hunter.cpp).
    void LVTTimer();
    void blikTTimer();
    void provereninakillV(const Squirrel& s);
    void provereninakillL(Image* t1, Image* t2, Image* t3, Image* t4, Image* t5);
    void vzitisipu(const ArrowSlot& slot);
    void hurt();

    // Arrows (Arrows.cpp).
    void looseArrow();
    int Volnysip();
    // One flight tick of a slot's arrow; it counts the tick itself.
    void pohybsipu(const ArrowSlot& slot);
    void SipT1Timer();
    void SipT2Timer();
    void SipT3Timer();
    void SipT4Timer();
    void SipT5Timer();

    // Squirrels (Squirrels.cpp).
    void pohybV(const Squirrel& s);
    void killV(const Squirrel& s);
    void V1TTimer();
    void V2TTimer();
    void V3TTimer();
    void V4TTimer();
    void V5TTimer();
    void V1STTimer();
    void V2STTimer();
    void V3STTimer();
    void V4STTimer();
    void V5STTimer();
    void turnSquirrel(const Squirrel& s);
    // The dead-squirrel count lives only in deadSquirrelsL's caption.
    void countDeadSquirrel();

    // Trees and cones (Trees.cpp).
    void pohybstromu(Image* plain, Image* peeking, Image* throwing, Timer* coneTimer, Timer* animationTimer, int32_t step);
    void Otacenisisky(Image* f1, Image* f2, Image* f3, Image* f4, int32_t frame);
    int32_t smerx(const Image* cone);
    int32_t smery(const Image* cone);
    void Pohybsisek(Image* cone, Timer* coneTimer, int32_t stepX, int32_t stepY);
    void provereninakillLS(Image* cone);
    void scheduleThrow(const Tree& t);
    void animateTree(const Tree& t);
    void flyCone(const Tree& t);
    void StromST1Timer();
    void StromST2Timer();
    void StromST3Timer();
    void StromST4Timer();
    void StromST5Timer();
    void StromT1Timer();
    void StromT2Timer();
    void StromT3Timer();
    void StromT4Timer();
    void StromT5Timer();
    void SiskaT1Timer();
    void SiskaT2Timer();
    void SiskaT3Timer();
    void SiskaT4Timer();
    void SiskaT5Timer();

    // Level start (LevelStart.cpp).
    void SpeedButton1Click();
    void placeOnMeadow(Image* picture);

    // Level clock, level end and game over (LevelClock.cpp).
    void CasTTimer();
    void vysledkovalistina();
    // Stops every actor's timer and hides every actor's picture; the blink is left to run.
    void stopAndHide();

    // Pause, arrow keys and the pad's Start (Pause.cpp). While paused every timer stands where it
    // is, the clock with them, and the keys steer nothing.
    bool paused = false;
    Label* PauzaL = nullptr;  // the caption over the meadow, made at the first pause
    void FormKeyDown(plat::Key key);
    void FormMouseDown(int x, int y);
    void FormDeactivate();
    void togglePause();
    void showPauseCaption(bool shown);

    // Shop (Shop.cpp).
    void enabledKT();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();

private:
    // The finished game as the results window sees it.
    Score score() const override;
    void scoreStored() override;
    void closeGameWindow() override;

    Squirrel makeSquirrel(int k);
    ArrowSlot makeArrowSlot(int k);
    Tree makeTree(int k);
    // Made once the components exist: the ticks ask for their groups some fifty times a second.
    std::vector<Squirrel> squirrels_;
    std::vector<ArrowSlot> arrowSlots_;
    std::vector<Tree> trees_;
};
