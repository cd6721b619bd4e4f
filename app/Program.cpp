#include "Program.h"

#include "game/Unit1.h"
#include "platform/Application.h"
#include "results/Unit2.h"

Windows createWindows(plat::Application& app)
{
    TForm1* form1 = app.CreateForm<TForm1>();
    TForm2* form2 = app.CreateForm<TForm2>();
    form1->Form2 = form2;
    form2->bindGame(*form1, form1->prestige, form1->level);
    return {form1, form2};
}
