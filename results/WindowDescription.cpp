/*
 * Describes the results window as a table: one entry per component, tying a TForm2 member pointer
 * to its name, size, text, font and click handler. The small helpers fill in what components of
 * one kind share, so the table states only what differs. TForm2's constructor hands the finished
 * description to plat::createWindow together with the picture loader.
 */
#include "results/WindowDescription.h"

namespace {

using Described = TForm2;
using Entry = plat::ComponentEntry<TForm2>;

const char* const face = "Monotype Corsiva";

// Fields not named in the initializer keep their defaults. The designators must stay in the order
// in which ComponentEntry declares its fields, or the code does not compile.
Entry picture(plat::Image* TForm2::*f, const char* name, const char* picture, int width, int height)
{
    return {.member = f, .name = name, .width = width, .height = height, .picture = picture};
}

Entry label(plat::Label* TForm2::*f, const char* name, const char* caption, plat::Color color)
{
    return {.member = f, .name = name, .caption = caption, .font = plat::Font{face, 19, true, true, color}};
}

Entry edit(plat::Edit* TForm2::*f, const char* name, const char* text, int width, int height)
{
    // The starting text of the edit travels in the caption field, as a label's or button's text
    // does.
    return {.member = f, .name = name, .width = width, .height = height, .caption = text,
            .font = plat::Font{face, 15, false, false, plat::clBlack}};
}

// onClick is a member function pointer, since the table is built without reference to any
// particular form.
Entry button(plat::SpeedButton* TForm2::*f, const char* name, const char* caption, int width, int height,
             Entry::Handler onClick)
{
    return {.member = f, .name = name, .width = width, .height = height, .caption = caption,
            .font = plat::Font{face, 16, false, false, plat::clWindowText}, .handler = onClick};
}

// The first four fonts colours mark rank: row 1 is olive, row 2 silver, row 3 maroon and rows 4 to
// 10 white, alike in all three columns.
constexpr plat::Color olive = plat::clOlive, silver = plat::clSilver, maroon = plat::clMaroon, white = plat::clWhite;
// A placeholder for the thirty row labels; showRow overwrites it in each row for which a record
// was read.
constexpr const char* designCaption = "Label1";

}

// Every component is created at 0, 0; FormCreate places them.
const plat::WindowDescription<TForm2>& form2Description()
{
    // The order is the paint order, so Image1 stays first, beneath the labels. Label numbers do
    // not follow the rows: in the prestige column Label20 is row 1, Label11 row 9 and Label25 row
    // 10, so check a colour against the arrays in FormCreate.
    static const Entry components[] = {
        picture(PLAT_COMPONENT(Image1), "vysledky.jpg", 300, 450),
        label(PLAT_COMPONENT(Label1), designCaption, olive),
        label(PLAT_COMPONENT(Label2), designCaption, silver),
        label(PLAT_COMPONENT(Label3), designCaption, maroon),
        label(PLAT_COMPONENT(Label4), designCaption, white),
        label(PLAT_COMPONENT(Label5), designCaption, white),
        label(PLAT_COMPONENT(Label6), designCaption, white),
        label(PLAT_COMPONENT(Label7), designCaption, white),
        label(PLAT_COMPONENT(Label8), designCaption, white),
        label(PLAT_COMPONENT(Label9), designCaption, white),
        label(PLAT_COMPONENT(Label10), designCaption, white),
        label(PLAT_COMPONENT(Label11), designCaption, white),
        label(PLAT_COMPONENT(Label12), designCaption, white),
        label(PLAT_COMPONENT(Label13), designCaption, white),
        label(PLAT_COMPONENT(Label14), designCaption, white),
        label(PLAT_COMPONENT(Label15), designCaption, white),
        label(PLAT_COMPONENT(Label16), designCaption, white),
        label(PLAT_COMPONENT(Label17), designCaption, maroon),
        label(PLAT_COMPONENT(Label18), designCaption, silver),
        label(PLAT_COMPONENT(Label20), designCaption, olive),
        label(PLAT_COMPONENT(Label21), "Jméno", plat::clBlack),
        label(PLAT_COMPONENT(Label22), "Prestiž", plat::clBlack),
        label(PLAT_COMPONENT(Label23), "Level", plat::clBlack),
        label(PLAT_COMPONENT(Label24), designCaption, olive),
        label(PLAT_COMPONENT(Label25), designCaption, white),
        label(PLAT_COMPONENT(Label26), designCaption, silver),
        label(PLAT_COMPONENT(Label27), designCaption, maroon),
        label(PLAT_COMPONENT(Label28), designCaption, white),
        label(PLAT_COMPONENT(Label29), designCaption, white),
        label(PLAT_COMPONENT(Label30), designCaption, white),
        label(PLAT_COMPONENT(Label31), designCaption, white),
        label(PLAT_COMPONENT(Label32), designCaption, white),
        label(PLAT_COMPONENT(Label33), designCaption, white),
        label(PLAT_COMPONENT(Label34), designCaption, white),
        edit(PLAT_COMPONENT(Edit1), "lovec", 92, 25),
        button(PLAT_COMPONENT(SpeedButton1), "Uložit", 75, 25, &TForm2::SpeedButton1Click),
        button(PLAT_COMPONENT(SpeedButton2), "Zavřít", 75, 25, &TForm2::SpeedButton2Click),
    };
    // The design client size is the one FormCreate sets as well.
    static const plat::WindowDescription<TForm2> description{{"Form2", 452, 148, 300, 450}, components};
    // The description is a function-local static, built on the first call, so the reference stays
    // valid after the return.
    return description;
}

