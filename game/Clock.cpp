/*
 * Gives three TForm1 methods empty bodies; CanClose stays as the caller set it.
 */
#include "game/Unit1.h"

void TForm1::CasTTimer() { }
void TForm1::vysledkovalistina() { }
void TForm1::FormCloseQuery(bool& /*CanClose*/) { }
