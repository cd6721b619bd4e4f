#include "game/Unit1.h"

void TForm1::looseArrow() { }
int TForm1::Volnysip() { return 0; }
void TForm1::pohybsipu(Image* /*right*/, Image* /*down*/, Image* /*left*/, Image* /*up*/, char /*heading*/, int32_t /*ticks*/, Timer* /*timer*/) { }
void TForm1::SipT1Timer() { }
void TForm1::SipT2Timer() { }
void TForm1::SipT3Timer() { }
void TForm1::SipT4Timer() { }
void TForm1::SipT5Timer() { }
