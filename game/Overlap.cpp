#include "game/Unit1.h"

bool TForm1::jev(const Image* /*A*/, const Image* /*B*/) const { return false; }
bool TForm1::jevS(const Image* /*A*/, const Image* /*B*/) const { return false; }
