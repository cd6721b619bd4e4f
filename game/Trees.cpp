#include "game/Unit1.h"

void TForm1::pohybstromu(Image* /*plain*/, Image* /*peeking*/, Image* /*throwing*/, Timer* /*coneTimer*/, Timer* /*animationTimer*/, int32_t /*step*/) { }
void TForm1::Otacenisisky(Image* /*f1*/, Image* /*f2*/, Image* /*f3*/, Image* /*f4*/, int32_t /*frame*/) { }
int32_t TForm1::smerx(const Image* /*cone*/) { return 0; }
int32_t TForm1::smery(const Image* /*cone*/) { return 0; }
void TForm1::Pohybsisek(Image* /*cone*/, Timer* /*coneTimer*/, int32_t /*stepX*/, int32_t /*stepY*/) { }
void TForm1::provereninakillLS(Image* /*cone*/) { }
void TForm1::StromST1Timer() { }
void TForm1::StromST2Timer() { }
void TForm1::StromST3Timer() { }
void TForm1::StromST4Timer() { }
void TForm1::StromST5Timer() { }
void TForm1::StromT1Timer() { }
void TForm1::StromT2Timer() { }
void TForm1::StromT3Timer() { }
void TForm1::StromT4Timer() { }
void TForm1::StromT5Timer() { }
void TForm1::SiskaT1Timer() { }
void TForm1::SiskaT2Timer() { }
void TForm1::SiskaT3Timer() { }
void TForm1::SiskaT4Timer() { }
void TForm1::SiskaT5Timer() { }
