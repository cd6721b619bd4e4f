/*
 * Builds, as one constant table, the starting layout of the game window: pictures, labels, buttons
 * and timers with their places, captions, intervals and handlers. Small helper functions turn each
 * row's short argument list into an Entry and fix the settings that its kind of component shares.
 * PLAT_COMPONENT supplies the first two arguments of a row, the TForm1 member and its name. The
 * rows are assembled on the first call of form1Description(), and later calls hand out the same
 * object. Row order is part of the data: it decides what covers what and which of two simultaneous
 * ticks comes first.
 */
#include "game/WindowDescription.h"

namespace {

using Described = TForm1;
using Entry = plat::ComponentEntry<TForm1>;
using Handler = Entry::Handler;

// Gives the last argument of sprite() a readable name; a row without it starts hidden. Of each
// tree's three frames only the strom_1.bmp one carries it, while all the cone frames do.
constexpr bool Shown = true;

// The default argument of label() refers to this object, and the table reads it when it is first
// built. form1Description() must therefore not be called from another file's static initialiser,
// which could run before this font is constructed.
const plat::Font display{"Monotype Corsiva", 25, true, true, plat::clMaroon};  // the panel's labels
// Differs from display only in its second value, 27 in place of 25.
const plat::Font quiverFont{"Monotype Corsiva", 27, true, true, plat::clMaroon};  // SipyL

// The frames of one figure are separate components, mostly stacked at one place: LV1 to LV4 and
// LV1L to LV4L all lie at (156, 137). Hidden is the default so that such a stack doesn't show
// several frames at once.
Entry sprite(plat::Image* TForm1::*f, const char* name, int left, int top, int width, int height, const char* picture,
             bool visible = false)
{
    // Designated initialisers must follow the order in which Entry declares its members, here and
    // in the helpers below; members left out take Entry's defaults. The transparent flag asks for
    // keyed drawing, which leaves out the pixels of the picture's key colour so that the
    // background shows around the figure.
    return {.member = f, .name = name, .left = left, .top = top, .width = width, .height = height,
            .visible = visible, .picture = picture, .transparent = true};
}

// For pictures that must fill their whole rectangle: the meadow and the two panels. There is no
// visibility argument, so Entry's default applies.
Entry opaque(plat::Image* TForm1::*f, const char* name, int left, int top, int width, int height, const char* picture)
{
    // Transparent is left unset on purpose of the layout: a keyed panel would let the sprites
    // parked beneath it show through wherever its key colour occurs.
    return {.member = f, .name = name, .left = left, .top = top, .width = width, .height = height,
            .picture = picture};
}

// Takes a place but no size, so width and height stay at Entry's defaults. Captions hold accented
// letters and Canvas::drawText takes UTF-8, so this source has to stay saved in UTF-8.
Entry label(plat::Label* TForm1::*f, const char* name, int left, int top, const char* caption,
            const plat::Font& font = display)
{
    return {.member = f, .name = name, .left = left, .top = top, .caption = caption, .font = font};
}

// Buttons take no font of their own: they keep the window's default font.
Entry button(plat::SpeedButton* TForm1::*f, const char* name, int left, int top, int width, int height, bool enabled,
             const char* caption, const char* glyph, Handler onClick)
{
    // The glyph may be nullptr, as for SpeedButton2 to SpeedButton4, which carry only a caption.
    // Those three also start disabled, so their handlers wait until other code enables them. The
    // handler is a pointer to a TForm1 member function and needs a form object to be called on.
    return {.member = f, .name = name, .left = left, .top = top, .width = width, .height = height,
            .enabled = enabled, .caption = caption, .picture = glyph, .transparent = true, .handler = onClick};
}

// The interval is in milliseconds, and 0 stands for the toolkit's own default rather than for a
// tick without delay.
Entry timer(plat::Timer* TForm1::*f, const char* name, int interval, Handler onTimer)
{
    // Enabled is false for every timer, so building the form starts none of them; each runs only
    // once it has been enabled elsewhere. Visible is false because a timer has nothing to paint.
    return {.member = f, .name = name, .visible = false, .enabled = false, .interval = interval, .handler = onTimer};
}

// Used by V1ST to V5ST and StromT1 to StromT5. At 1000 ms, a squirrel's 300 ms movement timer
// started together with its turn timer ticks at 300, 600 and 900 before the first turn.
constexpr int Default = 0;  // no interval in the description: the toolkit's 1000 ms

}

// The first call builds the table and the description, and the returned reference stays valid
// until the program's static objects are destroyed. Callers share one constant object, so changes
// made to a form don't alter it.
const plat::WindowDescription<TForm1>& form1Description()
{
    // Later pictures cover earlier ones. The panels begin at the meadow's edges, x = 593 and y =
    // 489, and hide sprites parked outside it, such as Sip1 at (281, 581); a sprite row moved
    // below them would show there. Timers also depend on order: LVT (150 ms) and CasT (100 ms),
    // started together, meet at 300 ms and LVT goes first. Member and picture numbers can differ:
    // in cones 2 to 5 the picture is 5 minus the last digit, so Siska21 loads siska_4.bmp.
    static const Entry components[] = {
        // The meadow.
        opaque(PLAT_COMPONENT(pozadi), 0, 0, 593, 489, "pozadi.bmp"),
        // The hunter.
        sprite(PLAT_COMPONENT(LV2), 156, 137, 33, 32, "lovec_mec_2.bmp"),
        sprite(PLAT_COMPONENT(LV3), 156, 137, 33, 32, "lovec_mec_3.bmp"),
        sprite(PLAT_COMPONENT(LV4), 156, 137, 33, 32, "lovec_mec_4.bmp"),
        sprite(PLAT_COMPONENT(LV1), 156, 137, 33, 32, "lovec_mec_1.bmp"),
        sprite(PLAT_COMPONENT(LV1L), 156, 137, 33, 32, "lovec_luk_1.bmp"),
        sprite(PLAT_COMPONENT(LV2L), 156, 137, 33, 32, "lovec_luk_2.bmp"),
        sprite(PLAT_COMPONENT(LV3L), 156, 137, 33, 32, "lovec_luk_3.bmp"),
        sprite(PLAT_COMPONENT(LV4L), 156, 137, 33, 32, "lovec_luk_4.bmp"),
        // Squirrel 1.
        sprite(PLAT_COMPONENT(V11), 390, 208, 33, 32, "veverka_1.bmp"),
        sprite(PLAT_COMPONENT(V12), 390, 208, 33, 32, "veverka_2.bmp"),
        sprite(PLAT_COMPONENT(V13), 390, 208, 33, 32, "veverka_3.bmp"),
        sprite(PLAT_COMPONENT(V14), 390, 208, 33, 32, "veverka_4.bmp"),
        // Arrow slots 1 and 2.
        sprite(PLAT_COMPONENT(Sip1), 281, 581, 12, 2, "sip_1.bmp"),
        sprite(PLAT_COMPONENT(Sip3), 281, 581, 12, 2, "sip_3.bmp"),
        sprite(PLAT_COMPONENT(Sip2), 287, 588, 2, 12, "sip_2.bmp"),
        sprite(PLAT_COMPONENT(Sip4), 294, 594, 2, 12, "sip_4.bmp"),
        sprite(PLAT_COMPONENT(Sip11), 300, 601, 12, 2, "sip_1.bmp"),
        sprite(PLAT_COMPONENT(Sip13), 307, 607, 12, 2, "sip_3.bmp"),
        sprite(PLAT_COMPONENT(Sip12), 365, 581, 2, 12, "sip_2.bmp"),
        sprite(PLAT_COMPONENT(Sip14), 242, 581, 2, 12, "sip_4.bmp"),
        // Squirrel 2.
        sprite(PLAT_COMPONENT(V24), 256, 604, 33, 32, "veverka_4.bmp"),
        sprite(PLAT_COMPONENT(V23), 256, 604, 33, 32, "veverka_3.bmp"),
        sprite(PLAT_COMPONENT(V22), 256, 604, 33, 32, "veverka_2.bmp"),
        sprite(PLAT_COMPONENT(V21), 256, 604, 33, 32, "veverka_1.bmp"),
        // Arrow slots 3, 4 and 5.
        sprite(PLAT_COMPONENT(Sip24), 248, 588, 2, 12, "sip_4.bmp"),
        sprite(PLAT_COMPONENT(Sip23), 255, 594, 12, 2, "sip_3.bmp"),
        sprite(PLAT_COMPONENT(Sip22), 255, 592, 2, 12, "sip_2.bmp"),
        sprite(PLAT_COMPONENT(Sip21), 261, 601, 12, 2, "sip_1.bmp"),
        sprite(PLAT_COMPONENT(Sip34), 339, 594, 2, 12, "sip_4.bmp"),
        sprite(PLAT_COMPONENT(Sip33), 346, 601, 12, 2, "sip_3.bmp"),
        sprite(PLAT_COMPONENT(Sip32), 352, 607, 2, 12, "sip_2.bmp"),
        sprite(PLAT_COMPONENT(Sip31), 359, 614, 12, 2, "sip_1.bmp"),
        sprite(PLAT_COMPONENT(Sip44), 372, 588, 2, 12, "sip_4.bmp"),
        sprite(PLAT_COMPONENT(Sip43), 378, 594, 12, 2, "sip_3.bmp"),
        sprite(PLAT_COMPONENT(Sip42), 385, 601, 2, 12, "sip_2.bmp"),
        sprite(PLAT_COMPONENT(Sip41), 391, 607, 12, 2, "sip_1.bmp"),
        // Squirrel 3.
        sprite(PLAT_COMPONENT(V34), 204, 604, 33, 32, "veverka_4.bmp"),
        sprite(PLAT_COMPONENT(V33), 204, 604, 33, 32, "veverka_3.bmp"),
        sprite(PLAT_COMPONENT(V32), 204, 604, 33, 32, "veverka_2.bmp"),
        sprite(PLAT_COMPONENT(V31), 204, 604, 33, 32, "veverka_1.bmp"),
        // Squirrel 4.
        sprite(PLAT_COMPONENT(V44), 145, 604, 33, 32, "veverka_4.bmp"),
        sprite(PLAT_COMPONENT(V43), 145, 604, 33, 32, "veverka_3.bmp"),
        sprite(PLAT_COMPONENT(V42), 145, 604, 33, 32, "veverka_2.bmp"),
        sprite(PLAT_COMPONENT(V41), 145, 604, 33, 32, "veverka_1.bmp"),
        // Squirrel 5.
        sprite(PLAT_COMPONENT(V54), 106, 611, 33, 32, "veverka_4.bmp"),
        sprite(PLAT_COMPONENT(V53), 106, 611, 33, 32, "veverka_3.bmp"),
        sprite(PLAT_COMPONENT(V52), 106, 611, 33, 32, "veverka_2.bmp"),
        sprite(PLAT_COMPONENT(V51), 106, 611, 33, 32, "veverka_1.bmp"),
        // Trees.
        sprite(PLAT_COMPONENT(Strom11), 116, 586, 33, 32, "strom_1.bmp", Shown),
        sprite(PLAT_COMPONENT(Strom12), 116, 586, 33, 32, "strom_2.bmp"),
        sprite(PLAT_COMPONENT(Strom13), 116, 586, 33, 32, "strom_3.bmp"),
        sprite(PLAT_COMPONENT(Strom22), 155, 586, 33, 32, "strom_2.bmp"),
        sprite(PLAT_COMPONENT(Strom21), 155, 586, 33, 32, "strom_1.bmp", Shown),
        sprite(PLAT_COMPONENT(Strom23), 155, 586, 33, 32, "strom_3.bmp"),
        sprite(PLAT_COMPONENT(Strom32), 194, 586, 33, 32, "strom_2.bmp"),
        sprite(PLAT_COMPONENT(Strom31), 194, 586, 33, 32, "strom_1.bmp", Shown),
        sprite(PLAT_COMPONENT(Strom33), 194, 586, 33, 32, "strom_3.bmp"),
        sprite(PLAT_COMPONENT(Strom42), 233, 586, 33, 32, "strom_2.bmp"),
        sprite(PLAT_COMPONENT(Strom41), 233, 586, 33, 32, "strom_1.bmp", Shown),
        sprite(PLAT_COMPONENT(Strom43), 233, 586, 33, 32, "strom_3.bmp"),
        sprite(PLAT_COMPONENT(Strom52), 272, 586, 33, 32, "strom_2.bmp"),
        sprite(PLAT_COMPONENT(Strom51), 272, 586, 33, 32, "strom_1.bmp", Shown),
        sprite(PLAT_COMPONENT(Strom53), 272, 586, 33, 32, "strom_3.bmp"),
        // Cones; cones 2 to 5 spin the other way.
        sprite(PLAT_COMPONENT(Siska11), 837, 471, 8, 8, "siska_1.bmp", Shown),
        sprite(PLAT_COMPONENT(Siska12), 837, 471, 8, 8, "siska_2.bmp", Shown),
        sprite(PLAT_COMPONENT(Siska13), 837, 471, 8, 8, "siska_3.bmp", Shown),
        sprite(PLAT_COMPONENT(Siska14), 837, 471, 8, 8, "siska_4.bmp", Shown),
        sprite(PLAT_COMPONENT(Siska21), 837, 484, 8, 8, "siska_4.bmp", Shown),
        sprite(PLAT_COMPONENT(Siska22), 837, 484, 8, 8, "siska_3.bmp", Shown),
        sprite(PLAT_COMPONENT(Siska23), 837, 484, 8, 8, "siska_2.bmp", Shown),
        sprite(PLAT_COMPONENT(Siska24), 837, 484, 8, 8, "siska_1.bmp", Shown),
        sprite(PLAT_COMPONENT(Siska31), 813, 465, 8, 8, "siska_4.bmp", Shown),
        sprite(PLAT_COMPONENT(Siska32), 813, 465, 8, 8, "siska_3.bmp", Shown),
        sprite(PLAT_COMPONENT(Siska33), 813, 465, 8, 8, "siska_2.bmp", Shown),
        sprite(PLAT_COMPONENT(Siska34), 709, 393, 8, 8, "siska_1.bmp", Shown),
        sprite(PLAT_COMPONENT(Siska41), 813, 478, 8, 8, "siska_4.bmp", Shown),
        sprite(PLAT_COMPONENT(Siska42), 813, 478, 8, 8, "siska_3.bmp", Shown),
        sprite(PLAT_COMPONENT(Siska43), 813, 478, 8, 8, "siska_2.bmp", Shown),
        sprite(PLAT_COMPONENT(Siska44), 709, 406, 8, 8, "siska_1.bmp", Shown),
        sprite(PLAT_COMPONENT(Siska51), 709, 419, 8, 8, "siska_4.bmp", Shown),
        sprite(PLAT_COMPONENT(Siska52), 709, 419, 8, 8, "siska_3.bmp", Shown),
        sprite(PLAT_COMPONENT(Siska53), 709, 419, 8, 8, "siska_2.bmp", Shown),
        sprite(PLAT_COMPONENT(Siska54), 709, 419, 8, 8, "siska_1.bmp", Shown),
        // The wooden panels over everything outside the meadow; the bottom one lies over the right one.
        opaque(PLAT_COMPONENT(Image1), 593, 0, 289, 577, "panel_prave.jpg"),
        opaque(PLAT_COMPONENT(Image2), 0, 489, 881, 185, "panel_dole.jpg"),
        // Display and buttons.
        label(PLAT_COMPONENT(CasL), 641, 24, "00:01:00:00"),
        label(PLAT_COMPONENT(LevelL), 713, 52, "1"),
        label(PLAT_COMPONENT(SipyL), 784, 112, "1", quiverFont),
        label(PLAT_COMPONENT(Label2), 732, 144, "3"),
        label(PLAT_COMPONENT(Label1), 824, 80, "0"),
        button(PLAT_COMPONENT(SpeedButton1), 241, 541, 66, 46, true, "", "veverka_1.bmp", &TForm1::SpeedButton1Click),
        label(PLAT_COMPONENT(Label3), 641, 52, "Level:"),
        label(PLAT_COMPONENT(Label4), 641, 80, "Mrtvých veverek:"),
        label(PLAT_COMPONENT(Label5), 641, 112, "Šípů v toulci:"),
        label(PLAT_COMPONENT(Label6), 641, 144, "Životů:"),
        button(PLAT_COMPONENT(SpeedButton2), 624, 424, 65, 40, false, "šípy", nullptr, &TForm1::SpeedButton2Click),
        button(PLAT_COMPONENT(SpeedButton3), 712, 424, 65, 40, false, "mastičky", nullptr, &TForm1::SpeedButton3Click),
        button(PLAT_COMPONENT(SpeedButton4), 800, 424, 65, 40, false, "rozdar zlaté", nullptr, &TForm1::SpeedButton4Click),
        label(PLAT_COMPONENT(Label7), 641, 288, "Prestiž:"),
        label(PLAT_COMPONENT(Label8), 732, 288, "0"),
        label(PLAT_COMPONENT(Label9), 641, 176, "Zlata:"),
        label(PLAT_COMPONENT(Label10), 713, 176, "0"),

        // Timers, all disabled. Ticks due at the same moment come in this order: the hunter
        // before his blink and before the arrows (an arrow's first tick takes the hunter's place
        // after his step), the arrows before the squirrels they hit, each squirrel's movement
        // before its turn, the trees' animation before their schedulers, the cones, and the level
        // clock last, so that a level ends after everything due with it has moved.
        timer(PLAT_COMPONENT(LVT), 150, &TForm1::LVTTimer),
        timer(PLAT_COMPONENT(blikT), 75, &TForm1::blikTTimer),
        timer(PLAT_COMPONENT(SipT1), 150, &TForm1::SipT1Timer),
        timer(PLAT_COMPONENT(SipT2), 150, &TForm1::SipT2Timer),
        timer(PLAT_COMPONENT(SipT3), 150, &TForm1::SipT3Timer),
        timer(PLAT_COMPONENT(SipT4), 150, &TForm1::SipT4Timer),
        timer(PLAT_COMPONENT(SipT5), 150, &TForm1::SipT5Timer),
        timer(PLAT_COMPONENT(V1T), 300, &TForm1::V1TTimer),
        timer(PLAT_COMPONENT(V2T), 300, &TForm1::V2TTimer),
        timer(PLAT_COMPONENT(V3T), 300, &TForm1::V3TTimer),
        timer(PLAT_COMPONENT(V4T), 300, &TForm1::V4TTimer),
        timer(PLAT_COMPONENT(V5T), 300, &TForm1::V5TTimer),
        timer(PLAT_COMPONENT(V1ST), Default, &TForm1::V1STTimer),
        timer(PLAT_COMPONENT(V2ST), Default, &TForm1::V2STTimer),
        timer(PLAT_COMPONENT(V3ST), Default, &TForm1::V3STTimer),
        timer(PLAT_COMPONENT(V4ST), Default, &TForm1::V4STTimer),
        timer(PLAT_COMPONENT(V5ST), Default, &TForm1::V5STTimer),
        timer(PLAT_COMPONENT(StromT1), Default, &TForm1::StromT1Timer),
        timer(PLAT_COMPONENT(StromT2), Default, &TForm1::StromT2Timer),
        timer(PLAT_COMPONENT(StromT3), Default, &TForm1::StromT3Timer),
        timer(PLAT_COMPONENT(StromT4), Default, &TForm1::StromT4Timer),
        timer(PLAT_COMPONENT(StromT5), Default, &TForm1::StromT5Timer),
        timer(PLAT_COMPONENT(StromST1), 4000, &TForm1::StromST1Timer),
        timer(PLAT_COMPONENT(StromST2), 5000, &TForm1::StromST2Timer),
        timer(PLAT_COMPONENT(StromST3), 2500, &TForm1::StromST3Timer),
        timer(PLAT_COMPONENT(StromST4), 5500, &TForm1::StromST4Timer),
        timer(PLAT_COMPONENT(StromST5), 7800, &TForm1::StromST5Timer),
        timer(PLAT_COMPONENT(SiskaT1), 150, &TForm1::SiskaT1Timer),
        timer(PLAT_COMPONENT(SiskaT2), 150, &TForm1::SiskaT2Timer),
        timer(PLAT_COMPONENT(SiskaT3), 150, &TForm1::SiskaT3Timer),
        timer(PLAT_COMPONENT(SiskaT4), 150, &TForm1::SiskaT4Timer),
        timer(PLAT_COMPONENT(SiskaT5), 150, &TForm1::SiskaT5Timer),
        timer(PLAT_COMPONENT(CasT), 100, &TForm1::CasTTimer),
    };
    // Has to follow the table it is initialised from. Both are static, so the description may go
    // on referring to the rows after the function has returned. The table's length is deduced, so
    // a new row needs no count changed.
    static const plat::WindowDescription<TForm1> description{{"Form1", 261, 247, 884, 673}, components};
    return description;
}
