#include "game/Unit1.h"

void TForm1::enabledKT() { }
void TForm1::SpeedButton2Click() { }
void TForm1::SpeedButton3Click() { }
void TForm1::SpeedButton4Click() { }
