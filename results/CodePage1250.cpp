#include "results/CodePage1250.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace cp1250 {

namespace {

constexpr char32_t undefined = 0;

// Bytes 0x80..0xFF; below 0x80 the code page is ASCII.
constexpr std::array<char32_t, 128> upperHalf = {
    0x20AC, undefined, 0x201A, undefined, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    undefined, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,    // 88
    undefined, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,    // 90
    undefined, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,    // 98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,       // A0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,       // A8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,       // B0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,       // B8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,       // C0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,       // C8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,       // D0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,       // D8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,       // E0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,       // E8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,       // F0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,       // F8
};

// The reverse direction, sorted by character for a binary search.
std::array<std::pair<char32_t, uint8_t>, 128> makeReverse()
{
    std::array<std::pair<char32_t, uint8_t>, 128> r{};
    for (size_t i = 0; i < upperHalf.size(); ++i)
        r[i] = {upperHalf[i], static_cast<uint8_t>(0x80 + i)};
    std::sort(r.begin(), r.end());
    return r;
}

// The code page's accented letters by their combining accent: bases[i] with the accent is
// letters[i].
struct Accent {
    char32_t mark;
    std::u32string_view bases, letters;
};
constexpr Accent accents[] = {
    {0x0301, U"ACEILNORSUYZaceilnorsuyz", U"ÁĆÉÍĹŃÓŔŚÚÝŹáćéíĺńóŕśúýź"},  // acute
    {0x0302, U"AIOaio", U"ÂÎÔâîô"},                                       // circumflex
    {0x0306, U"Aa", U"Ăă"},                                               // breve
    {0x0307, U"Zz", U"Żż"},                                               // dot above
    {0x0308, U"AEOUaeou", U"ÄËÖÜäëöü"},                                   // diaeresis
    {0x030A, U"Uu", U"Ůů"},                                               // ring above
    {0x030B, U"OUou", U"ŐŰőű"},                                           // double acute
    {0x030C, U"CDELNRSTZcdelnrstz", U"ČĎĚĽŇŘŠŤŽčďěľňřšťž"},               // caron
    {0x0327, U"CSTcst", U"ÇŞŢçşţ"},                                       // cedilla
    {0x0328, U"AEae", U"ĄĘąę"},                                           // ogonek
};

// The letter that base and mark make, or 0 when the code page has none.
char32_t compose(char32_t base, char32_t mark)
{
    for (const Accent& a : accents)
        if (a.mark == mark) {
            size_t at = a.bases.find(base);
            return at == std::u32string_view::npos ? 0 : a.letters[at];
        }
    return 0;
}

}

char32_t toUnicode(uint8_t byte)
{
    if (byte < 0x80)
        return byte;
    char32_t c = upperHalf[byte - 0x80];
    return c == undefined ? U'?' : c;
}

uint8_t fromUnicode(char32_t c)
{
    if (c < 0x80)
        return static_cast<uint8_t>(c);
    static const auto reverse = makeReverse();
    auto it = std::lower_bound(reverse.begin(), reverse.end(), std::pair<char32_t, uint8_t>{c, 0});
    if (it != reverse.end() && it->first == c)
        return it->second;
    return '?';
}

std::u32string composed(const std::u32string& text)
{
    std::u32string out;
    out.reserve(text.size());
    for (char32_t c : text) {
        char32_t letter = out.empty() ? 0 : compose(out.back(), c);
        if (letter)
            out.back() = letter;
        else
            out += c;
    }
    return out;
}

}
