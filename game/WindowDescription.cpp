#include "game/WindowDescription.h"

#include <vector>

namespace window_description {

namespace {

using Handler = Entry::Handler;

constexpr bool Shown = true;

// A component's member and its name, written once.
#define F(member) &TForm1::member, #member

const plat::Font display{"Monotype Corsiva", 25, true, true, plat::clMaroon};  // the panel's labels
const plat::Font quiverFont{"Monotype Corsiva", 27, true, true, plat::clMaroon};  // SipyL

Entry sprite(plat::Image* TForm1::*f, const char* name, int left, int top, int width, int height, const char* picture,
             bool visible = false)
{
    return {.member = f, .name = name, .left = left, .top = top, .width = width, .height = height,
            .visible = visible, .picture = picture, .transparent = true};
}

Entry opaque(plat::Image* TForm1::*f, const char* name, int left, int top, int width, int height, const char* picture)
{
    return {.member = f, .name = name, .left = left, .top = top, .width = width, .height = height,
            .picture = picture};
}

Entry label(plat::Label* TForm1::*f, const char* name, int left, int top, const char* caption,
            const plat::Font& font = display)
{
    return {.member = f, .name = name, .left = left, .top = top, .caption = caption, .font = font};
}

// Buttons take no font of their own: they keep the window's default font.
Entry button(plat::SpeedButton* TForm1::*f, const char* name, int left, int top, int width, int height, bool enabled,
             const char* caption, const char* glyph, Handler onClick)
{
    return {.member = f, .name = name, .left = left, .top = top, .width = width, .height = height,
            .enabled = enabled, .caption = caption, .picture = glyph, .transparent = true, .handler = onClick};
}

Entry timer(plat::Timer* TForm1::*f, const char* name, int interval, Handler onTimer)
{
    return {.member = f, .name = name, .visible = false, .enabled = false, .interval = interval, .handler = onTimer};
}

constexpr int Default = 0;  // no interval in the description: the toolkit's 1000 ms

const std::vector<Entry>& table()
{
    static const std::vector<Entry> entries = {
        // The meadow.
        opaque(F(pozadi), 0, 0, 593, 489, "pozadi.bmp"),
        // The hunter.
        sprite(F(LV2), 156, 137, 33, 32, "lovec_mec_2.bmp"),
        sprite(F(LV3), 156, 137, 33, 32, "lovec_mec_3.bmp"),
        sprite(F(LV4), 156, 137, 33, 32, "lovec_mec_4.bmp"),
        sprite(F(LV1), 156, 137, 33, 32, "lovec_mec_1.bmp"),
        sprite(F(LV1L), 156, 137, 33, 32, "lovec_luk_1.bmp"),
        sprite(F(LV2L), 156, 137, 33, 32, "lovec_luk_2.bmp"),
        sprite(F(LV3L), 156, 137, 33, 32, "lovec_luk_3.bmp"),
        sprite(F(LV4L), 156, 137, 33, 32, "lovec_luk_4.bmp"),
        // Squirrel 1.
        sprite(F(V11), 390, 208, 33, 32, "veverka_1.bmp"),
        sprite(F(V12), 390, 208, 33, 32, "veverka_2.bmp"),
        sprite(F(V13), 390, 208, 33, 32, "veverka_3.bmp"),
        sprite(F(V14), 390, 208, 33, 32, "veverka_4.bmp"),
        // Arrow slots 1 and 2.
        sprite(F(Sip1), 281, 581, 12, 2, "sip_1.bmp"),
        sprite(F(Sip3), 281, 581, 12, 2, "sip_3.bmp"),
        sprite(F(Sip2), 287, 588, 2, 12, "sip_2.bmp"),
        sprite(F(Sip4), 294, 594, 2, 12, "sip_4.bmp"),
        sprite(F(Sip11), 300, 601, 12, 2, "sip_1.bmp"),
        sprite(F(Sip13), 307, 607, 12, 2, "sip_3.bmp"),
        sprite(F(Sip12), 365, 581, 2, 12, "sip_2.bmp"),
        sprite(F(Sip14), 242, 581, 2, 12, "sip_4.bmp"),
        // Squirrel 2.
        sprite(F(V24), 256, 604, 33, 32, "veverka_4.bmp"),
        sprite(F(V23), 256, 604, 33, 32, "veverka_3.bmp"),
        sprite(F(V22), 256, 604, 33, 32, "veverka_2.bmp"),
        sprite(F(V21), 256, 604, 33, 32, "veverka_1.bmp"),
        // Arrow slots 3, 4 and 5.
        sprite(F(Sip24), 248, 588, 2, 12, "sip_4.bmp"),
        sprite(F(Sip23), 255, 594, 12, 2, "sip_3.bmp"),
        sprite(F(Sip22), 255, 592, 2, 12, "sip_2.bmp"),
        sprite(F(Sip21), 261, 601, 12, 2, "sip_1.bmp"),
        sprite(F(Sip34), 339, 594, 2, 12, "sip_4.bmp"),
        sprite(F(Sip33), 346, 601, 12, 2, "sip_3.bmp"),
        sprite(F(Sip32), 352, 607, 2, 12, "sip_2.bmp"),
        sprite(F(Sip31), 359, 614, 12, 2, "sip_1.bmp"),
        sprite(F(Sip44), 372, 588, 2, 12, "sip_4.bmp"),
        sprite(F(Sip43), 378, 594, 12, 2, "sip_3.bmp"),
        sprite(F(Sip42), 385, 601, 2, 12, "sip_2.bmp"),
        sprite(F(Sip41), 391, 607, 12, 2, "sip_1.bmp"),
        // Squirrel 3.
        sprite(F(V34), 204, 604, 33, 32, "veverka_4.bmp"),
        sprite(F(V33), 204, 604, 33, 32, "veverka_3.bmp"),
        sprite(F(V32), 204, 604, 33, 32, "veverka_2.bmp"),
        sprite(F(V31), 204, 604, 33, 32, "veverka_1.bmp"),
        // Squirrel 4.
        sprite(F(V44), 145, 604, 33, 32, "veverka_4.bmp"),
        sprite(F(V43), 145, 604, 33, 32, "veverka_3.bmp"),
        sprite(F(V42), 145, 604, 33, 32, "veverka_2.bmp"),
        sprite(F(V41), 145, 604, 33, 32, "veverka_1.bmp"),
        // Squirrel 5.
        sprite(F(V54), 106, 611, 33, 32, "veverka_4.bmp"),
        sprite(F(V53), 106, 611, 33, 32, "veverka_3.bmp"),
        sprite(F(V52), 106, 611, 33, 32, "veverka_2.bmp"),
        sprite(F(V51), 106, 611, 33, 32, "veverka_1.bmp"),
        // Trees.
        sprite(F(Strom11), 116, 586, 33, 32, "strom_1.bmp", Shown),
        sprite(F(Strom12), 116, 586, 33, 32, "strom_2.bmp"),
        sprite(F(Strom13), 116, 586, 33, 32, "strom_3.bmp"),
        sprite(F(Strom22), 155, 586, 33, 32, "strom_2.bmp"),
        sprite(F(Strom21), 155, 586, 33, 32, "strom_1.bmp", Shown),
        sprite(F(Strom23), 155, 586, 33, 32, "strom_3.bmp"),
        sprite(F(Strom32), 194, 586, 33, 32, "strom_2.bmp"),
        sprite(F(Strom31), 194, 586, 33, 32, "strom_1.bmp", Shown),
        sprite(F(Strom33), 194, 586, 33, 32, "strom_3.bmp"),
        sprite(F(Strom42), 233, 586, 33, 32, "strom_2.bmp"),
        sprite(F(Strom41), 233, 586, 33, 32, "strom_1.bmp", Shown),
        sprite(F(Strom43), 233, 586, 33, 32, "strom_3.bmp"),
        sprite(F(Strom52), 272, 586, 33, 32, "strom_2.bmp"),
        sprite(F(Strom51), 272, 586, 33, 32, "strom_1.bmp", Shown),
        sprite(F(Strom53), 272, 586, 33, 32, "strom_3.bmp"),
        // Cones; cones 2 to 5 spin the other way.
        sprite(F(Siska11), 837, 471, 8, 8, "siska_1.bmp", Shown),
        sprite(F(Siska12), 837, 471, 8, 8, "siska_2.bmp", Shown),
        sprite(F(Siska13), 837, 471, 8, 8, "siska_3.bmp", Shown),
        sprite(F(Siska14), 837, 471, 8, 8, "siska_4.bmp", Shown),
        sprite(F(Siska21), 837, 484, 8, 8, "siska_4.bmp", Shown),
        sprite(F(Siska22), 837, 484, 8, 8, "siska_3.bmp", Shown),
        sprite(F(Siska23), 837, 484, 8, 8, "siska_2.bmp", Shown),
        sprite(F(Siska24), 837, 484, 8, 8, "siska_1.bmp", Shown),
        sprite(F(Siska31), 813, 465, 8, 8, "siska_4.bmp", Shown),
        sprite(F(Siska32), 813, 465, 8, 8, "siska_3.bmp", Shown),
        sprite(F(Siska33), 813, 465, 8, 8, "siska_2.bmp", Shown),
        sprite(F(Siska34), 709, 393, 8, 8, "siska_1.bmp", Shown),
        sprite(F(Siska41), 813, 478, 8, 8, "siska_4.bmp", Shown),
        sprite(F(Siska42), 813, 478, 8, 8, "siska_3.bmp", Shown),
        sprite(F(Siska43), 813, 478, 8, 8, "siska_2.bmp", Shown),
        sprite(F(Siska44), 709, 406, 8, 8, "siska_1.bmp", Shown),
        sprite(F(Siska51), 709, 419, 8, 8, "siska_4.bmp", Shown),
        sprite(F(Siska52), 709, 419, 8, 8, "siska_3.bmp", Shown),
        sprite(F(Siska53), 709, 419, 8, 8, "siska_2.bmp", Shown),
        sprite(F(Siska54), 709, 419, 8, 8, "siska_1.bmp", Shown),
        // The wooden panels over everything outside the meadow; the bottom one lies over the right one.
        opaque(F(Image1), 593, 0, 289, 577, "panel_prave.jpg"),
        opaque(F(Image2), 0, 489, 881, 185, "panel_dole.jpg"),
        // Display and buttons.
        label(F(CasL), 641, 24, "00:01:00:00"),
        label(F(LevelL), 713, 52, "1"),
        label(F(SipyL), 784, 112, "1", quiverFont),
        label(F(Label2), 732, 144, "3"),
        label(F(Label1), 824, 80, "0"),
        button(F(SpeedButton1), 241, 541, 66, 46, true, "", "veverka_1.bmp", &TForm1::SpeedButton1Click),
        label(F(Label3), 641, 52, "Level:"),
        label(F(Label4), 641, 80, "Mrtvých veverek:"),
        label(F(Label5), 641, 112, "Šípů v toulci:"),
        label(F(Label6), 641, 144, "Životů:"),
        button(F(SpeedButton2), 624, 424, 65, 40, false, "šípy", nullptr, &TForm1::SpeedButton2Click),
        button(F(SpeedButton3), 712, 424, 65, 40, false, "mastičky", nullptr, &TForm1::SpeedButton3Click),
        button(F(SpeedButton4), 800, 424, 65, 40, false, "rozdar zlaté", nullptr, &TForm1::SpeedButton4Click),
        label(F(Label7), 641, 288, "Prestiž:"),
        label(F(Label8), 732, 288, "0"),
        label(F(Label9), 641, 176, "Zlata:"),
        label(F(Label10), 713, 176, "0"),

        // Timers, all disabled. Ticks due at the same moment come in this order: the hunter
        // before his blink and before the arrows (an arrow's first tick takes the hunter's place
        // after his step), the arrows before the squirrels they hit, each squirrel's movement
        // before its turn, the trees' animation before their schedulers, the cones, and the level
        // clock last, so that a level ends after everything due with it has moved.
        timer(F(LVT), 150, &TForm1::LVTTimer),
        timer(F(blikT), 75, &TForm1::blikTTimer),
        timer(F(SipT1), 150, &TForm1::SipT1Timer),
        timer(F(SipT2), 150, &TForm1::SipT2Timer),
        timer(F(SipT3), 150, &TForm1::SipT3Timer),
        timer(F(SipT4), 150, &TForm1::SipT4Timer),
        timer(F(SipT5), 150, &TForm1::SipT5Timer),
        timer(F(V1T), 300, &TForm1::V1TTimer),
        timer(F(V2T), 300, &TForm1::V2TTimer),
        timer(F(V3T), 300, &TForm1::V3TTimer),
        timer(F(V4T), 300, &TForm1::V4TTimer),
        timer(F(V5T), 300, &TForm1::V5TTimer),
        timer(F(V1ST), Default, &TForm1::V1STTimer),
        timer(F(V2ST), Default, &TForm1::V2STTimer),
        timer(F(V3ST), Default, &TForm1::V3STTimer),
        timer(F(V4ST), Default, &TForm1::V4STTimer),
        timer(F(V5ST), Default, &TForm1::V5STTimer),
        timer(F(StromT1), Default, &TForm1::StromT1Timer),
        timer(F(StromT2), Default, &TForm1::StromT2Timer),
        timer(F(StromT3), Default, &TForm1::StromT3Timer),
        timer(F(StromT4), Default, &TForm1::StromT4Timer),
        timer(F(StromT5), Default, &TForm1::StromT5Timer),
        timer(F(StromST1), 4000, &TForm1::StromST1Timer),
        timer(F(StromST2), 5000, &TForm1::StromST2Timer),
        timer(F(StromST3), 2500, &TForm1::StromST3Timer),
        timer(F(StromST4), 5500, &TForm1::StromST4Timer),
        timer(F(StromST5), 7800, &TForm1::StromST5Timer),
        timer(F(SiskaT1), 150, &TForm1::SiskaT1Timer),
        timer(F(SiskaT2), 150, &TForm1::SiskaT2Timer),
        timer(F(SiskaT3), 150, &TForm1::SiskaT3Timer),
        timer(F(SiskaT4), 150, &TForm1::SiskaT4Timer),
        timer(F(SiskaT5), 150, &TForm1::SiskaT5Timer),
        timer(F(CasT), 100, &TForm1::CasTTimer),
    };
    return entries;
}

#undef F

}

const WindowEntry& window()
{
    static const WindowEntry w{"Form1", 261, 247, 884, 673};
    return w;
}

std::span<const Entry> components() { return table(); }

}
