/*
 * Holds the list of pictures the asset tests check against: name, size, file format and
 * transparent key. expectedPictures builds all 28 entries, and expectedSprites keeps the 24 that
 * have a key colour. keyOf turns such a key into the platform's colour.
 */
#pragma once
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/Types.h"

// Every picture the two windows use, as the game expects to find it.
struct ExpectedPicture {
    std::string name;
    int width, height;
    bool jpeg;
    enum Key { White, Black, Opaque } key;
};

// GoogleTest finds this by argument type and prints the file name for a failing parameter instead
// of raw bytes.
inline void PrintTo(const ExpectedPicture& p, std::ostream* os) { *os << p.name; }

inline std::vector<ExpectedPicture> expectedPictures()
{
    std::vector<ExpectedPicture> list;
    // Numbered names: n("siska_", 3) gives "siska_3.bmp".
    const auto n = [](const char* stem, int i) { return std::string(stem) + std::to_string(i) + ".bmp"; };
    for (int i = 1; i <= 4; ++i) {
        list.push_back({n("lovec_mec_", i), 40, 40, false, ExpectedPicture::White});
        list.push_back({n("lovec_luk_", i), 40, 40, false, ExpectedPicture::White});
        list.push_back({n("veverka_", i), 40, 40, false, ExpectedPicture::White});
        list.push_back({n("siska_", i), 10, 10, false, ExpectedPicture::White});
    }
    for (int i = 1; i <= 3; ++i)
        list.push_back({n("strom_", i), 40, 40, false, ExpectedPicture::White});
    // These four are listed singly because both size and key vary: 1 and 3 lie flat, 2 and 4 stand
    // upright, while 1 and 4 have the black key.
    list.push_back({"sip_1.bmp", 15, 3, false, ExpectedPicture::Black});
    list.push_back({"sip_2.bmp", 3, 15, false, ExpectedPicture::White});
    list.push_back({"sip_3.bmp", 15, 3, false, ExpectedPicture::White});
    list.push_back({"sip_4.bmp", 3, 15, false, ExpectedPicture::Black});
    list.push_back({"ikona.bmp", 48, 48, false, ExpectedPicture::White});
    list.push_back({"pozadi.bmp", 600, 500, false, ExpectedPicture::Opaque});
    list.push_back({"panel_prave.jpg", 300, 600, true, ExpectedPicture::Opaque});
    list.push_back({"panel_dole.jpg", 900, 200, true, ExpectedPicture::Opaque});
    list.push_back({"vysledky.jpg", 300, 450, true, ExpectedPicture::Opaque});
    return list;
}

// The sprites drawn with their bottom-left pixel as the transparent key.
inline std::vector<ExpectedPicture> expectedSprites()
{
    std::vector<ExpectedPicture> out;
    for (const ExpectedPicture& p : expectedPictures())
        if (p.key != ExpectedPicture::Opaque)
            out.push_back(p);
    return out;
}

inline plat::Color keyOf(const ExpectedPicture& p)
{
    // Opaque also yields white, so the result means something only for entries from
    // expectedSprites.
    return p.key == ExpectedPicture::Black ? plat::clBlack : plat::clWhite;
}
