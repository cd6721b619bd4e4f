#include "game/Unit1.h"

void TForm1::FormKeyPress(char32_t& /*key*/) { }
void TForm1::LVTTimer() { }
void TForm1::blikTTimer() { }
void TForm1::provereninakillV(Image* /*master*/, Image* /*second*/, Image* /*third*/, Image* /*fourth*/) { }
void TForm1::provereninakillL(Image* /*t1*/, Image* /*t2*/, Image* /*t3*/, Image* /*t4*/, Image* /*t5*/) { }
void TForm1::vzitisipu(Image* /*right*/, Image* /*down*/, Image* /*left*/, Image* /*up*/, Timer* /*timer*/) { }
void TForm1::hurt() { }
