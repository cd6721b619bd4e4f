#pragma once
#include <string>

#include "Types.h"

namespace plat {

// A font as a window description names it. The family is looked up through fontconfig, with the
// substitutes below (opened straight from where Debian's packages put them, when they are there);
// a family that cannot be found is an EFontError at start. "Monotype Corsiva" is served by a
// chancery italic with Central European coverage (TeX Gyre Chorus), bold by emboldening;
// "MS Sans Serif" by a plain sans (DejaVu Sans).
struct Font {
    std::string family = "MS Sans Serif";
    int height = 10;  // character height in pixels
    bool bold = false;
    bool italic = false;
    Color color = clWindowText;
    bool operator==(const Font&) const = default;
};

// The file fontconfig chose for a family (after substitution); raises EFontError when none.
std::string resolveFontFile(const std::string& family, bool italic);
// The file fontconfig alone matches for exactly that family, or "" when it has none.
std::string fontconfigFile(const std::string& family, bool italic);

}
