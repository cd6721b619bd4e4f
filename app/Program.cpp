#include "Program.h"

#include "game/Unit1.h"
#include "assets/Assets.h"
#include "platform/Application.h"
#include "results/Unit2.h"

Windows createWindows(plat::Application& app)
{
    TForm1* form1 = app.CreateForm<TForm1>();
    TForm2* form2 = app.CreateForm<TForm2>();
    form1->Form2 = form2;  // the game shows its finished games in the results window
    app.backend().setWindowIcon(*assets::picture("veverka_1.bmp"));
    return {form1, form2};
}
