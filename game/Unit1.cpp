#include "game/Unit1.h"

TForm1::TForm1(plat::Application& app) : plat::Form(app) {}

void TForm1::FormCreate() { }
