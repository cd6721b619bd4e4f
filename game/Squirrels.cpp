#include "game/Unit1.h"

void TForm1::pohybV(Image* /*master*/, Image* /*down*/, Image* /*left*/, Image* /*up*/, int32_t /*direction*/) { }
void TForm1::killV(Image* /*master*/, Image* /*second*/, Image* /*third*/, Image* /*fourth*/) { }
void TForm1::V1TTimer() { }
void TForm1::V2TTimer() { }
void TForm1::V3TTimer() { }
void TForm1::V4TTimer() { }
void TForm1::V5TTimer() { }
void TForm1::V1STTimer() { }
void TForm1::V2STTimer() { }
void TForm1::V3STTimer() { }
void TForm1::V4STTimer() { }
void TForm1::V5STTimer() { }
