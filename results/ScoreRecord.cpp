/*
 * Converts one results entry between its stored bytes and the values the window shows. Numbers
 * pass through getLE and putLE, and names through code page 1250. Both work on the struct's own
 * byte fields, so toBytes and fromBytes need no conversion.
 */
#include "results/ScoreRecord.h"

#include <cstring>

#include "platform/Text.h"
#include "results/CodePage1250.h"

namespace {

int32_t getLE(const uint8_t b[4])
{
    // Each byte is widened to unsigned first, so a high top byte never shifts into an int's sign.
    // FE FF FF FF gives -2.
    return static_cast<int32_t>(static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                                static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24);
}

void putLE(uint8_t b[4], int32_t v)
{
    auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        b[i] = static_cast<uint8_t>(u >> (8 * i));
}

}

int32_t ScoreRecord::prestige() const { return getLE(prestigeBytes); }
int32_t ScoreRecord::level() const { return getLE(levelBytes); }
void ScoreRecord::setPrestige(int32_t v) { putLE(prestigeBytes, v); }
void ScoreRecord::setLevel(int32_t v) { putLE(levelBytes, v); }
int32_t ScoreRecord::prestigeOf(const uint8_t record[Size]) { return getLE(record + PrestigeAt); }

std::string ScoreRecord::name() const
{
    // A damaged length of 200 is read as 25, which keeps the loop inside nameChars.
    int n = nameLength <= NameCapacity ? nameLength : NameCapacity;
    std::u32string text;
    for (int i = 0; i < n; ++i)
        text += cp1250::toUnicode(nameChars[i]);
    return plat::utf8Encode(text);
}

void ScoreRecord::setName(const std::string& utf8)
{
    // Composing comes before the cut, so a letter is not parted from its accent at place 25.
    std::u32string text = cp1250::composed(plat::utf8Decode(utf8));
    if (text.size() > NameCapacity)
        text.resize(NameCapacity);
    std::memset(nameChars, 0, sizeof nameChars);
    for (size_t i = 0; i < text.size(); ++i)
        nameChars[i] = cp1250::fromUnicode(text[i]);
    nameLength = static_cast<uint8_t>(text.size());
}

// The struct is only bytes in the file's order (see the asserts beside it), so a copy is the layout.
void ScoreRecord::toBytes(uint8_t out[Size]) const { std::memcpy(out, this, Size); }

ScoreRecord ScoreRecord::fromBytes(const uint8_t in[Size])
{
    ScoreRecord r;
    std::memcpy(&r, in, Size);
    return r;
}
