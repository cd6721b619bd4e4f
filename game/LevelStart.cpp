#include "game/Unit1.h"

void TForm1::SpeedButton1Click() { }
