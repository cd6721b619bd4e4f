// The cost of typing a long name into the results window's name box on the headless backend:
// the CPU time of 5,000 and of 20,000 typed letters (Czech ones among them), one text event each
// as a keyboard gives them, and a render at the end; then the time a letter, which stays the same
// when typing costs the same for each letter however long the name.
//
//   name_typing
//
// Prints the figures; asserts nothing.

#include <cstdio>

#include "Measure.h"
#include "platform/Edit.h"
#include "platform/Form.h"
#include "platform/headless/Headless.h"

int main()
{
    std::printf("%-10s %12s %14s\n", "letters", "CPU ms", "us a letter");
    for (int letters : {5000, 20000}) {
        plat::Headless drive;
        plat::Form* form = drive.app().CreateForm<plat::Form>();
        form->ClientWidth = 300;
        form->ClientHeight = 100;
        plat::Edit* edit = form->add<plat::Edit>("Edit1");
        edit->Left = 108;
        edit->Top = 40;
        edit->Width = 92;
        edit->Height = 25;
        edit->Font = plat::Font{"Monotype Corsiva", 15, false, false, plat::clBlack};  // as the results window's
        form->Show();
        form->setFocus(edit);

        const double t0 = cpuSeconds();
        for (int i = 0; i < letters; ++i)
            drive.typeText(*form, i % 7 == 0 ? "ř" : i % 2 ? "b" : "a");
        drive.render(*form);
        const double t = cpuSeconds() - t0;
        std::printf("%-10d %12.1f %14.2f\n", letters, t * 1e3, t * 1e6 / letters);
    }
    return 0;
}
