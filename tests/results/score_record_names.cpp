// Names as the player types them, as the file stores them (code page 1250), and as they are shown.
#include <gtest/gtest.h>

#include "ScoreTestSupport.h"
#include "results/CodePage1250.h"

namespace {

struct NameCase {
    const char* typed;
    Bytes stored;       // the name bytes the record holds
    const char* shown;  // what the table shows after a round trip
};

const NameCase nameCases[] = {
    {"lovec", {'l', 'o', 'v', 'e', 'c'}, "lovec"},
    {"Čeněk Šťastný", {0xC8, 'e', 'n', 0xEC, 'k', ' ', 0x8A, 0x9D, 'a', 's', 't', 'n', 0xFD}, "Čeněk Šťastný"},
    {"Žofie", {0x8E, 'o', 'f', 'i', 'e'}, "Žofie"},
    {"Ůůěščřžýáíéúďťň", {0xD9, 0xF9, 0xEC, 0x9A, 0xE8, 0xF8, 0x9E, 0xFD, 0xE1, 0xED, 0xE9, 0xFA, 0xEF, 0x9D, 0xF2},
     "Ůůěščřžýáíéúďťň"},
    {"Łódź €", {0xA3, 0xF3, 'd', 0x9F, ' ', 0x80}, "Łódź €"},
    {"日", {'?'}, "?"},
    {"a日b", {'a', '?', 'b'}, "a?b"},
    {"", {}, ""},
    {"  mezery  ", {' ', ' ', 'm', 'e', 'z', 'e', 'r', 'y', ' ', ' '}, "  mezery  "},
    {"abcdefghijklmnopqrstuvwxyz", Bytes{'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm',
                                         'n', 'o', 'p', 'q', 'r', 's', 't', 'u', 'v', 'w', 'x', 'y'},
     "abcdefghijklmnopqrstuvwxy"},
    // Cut by characters, not by the bytes of the typed text.
    {"řřřřřřřřřřřřřřřřřřřřřřřřřřřřřř", Bytes(25, 0xF8), "řřřřřřřřřřřřřřřřřřřřřřřřř"},
    // A letter typed with a combining accent is the letter the code page holds.
    {"e\u0301", {0xE9}, "é"},
    {"Dvor\u030Ca\u0301k", {'D', 'v', 'o', 0xF8, 0xE1, 'k'}, "Dvořák"},
    {"C\u030Ce\u030Cne\u030Ck", {0xC8, 0xEC, 'n', 0xEC, 'k'}, "Čěněk"},
    {"U\u030Ao\u030Bz\u0307", {0xD9, 0xF5, 0xBF}, "Ůőż"},
    // Pairs it has no letter for, and an accent on nothing, stay as today.
    {"x\u0301", {'x', '?'}, "x?"},
    {"\u0301a", {'?', 'a'}, "?a"},
    {"e\u0301\u0301", {0xE9, '?'}, "é?"},
    // The cut counts letters, an accent with its letter one.
    {"e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301"
     "e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301",
     Bytes(25, 0xE9), "ééééééééééééééééééééééééé"},
};

TEST(ScoreRecordName, TypedNamesAreStoredInTheCodePageAndShownBack)
{
    for (const NameCase& c : nameCases) {
        SCOPED_TRACE(c.typed);
        ScoreRecord r;
        r.setName(c.typed);
        ASSERT_EQ(r.nameLength, c.stored.size());
        EXPECT_EQ(Bytes(r.nameChars, r.nameChars + r.nameLength), c.stored);
        EXPECT_EQ(Bytes(r.nameChars + r.nameLength, r.nameChars + 25), Bytes(25 - c.stored.size(), 0));
        EXPECT_EQ(r.name(), c.shown);
    }
}

TEST(ScoreRecordName, ANewNameLeavesNoBytesOfTheOldOne)
{
    ScoreRecord r;
    r.setName("dlouhé jméno lovce");
    r.setName("ab");
    Bytes expected(25, 0);
    expected[0] = 'a';
    expected[1] = 'b';
    EXPECT_EQ(Bytes(r.nameChars, r.nameChars + 25), expected);
}

TEST(ScoreRecordName, StoredBytesAreShownByTheLengthByte)
{
    struct Case {
        uint8_t length;
        const char* field;
        const char* shown;
    };
    const Case cases[] = {
        {3, "abcdefghijklmnopqrstuvwxy", "abc"},
        {0, "abcdefghijklmnopqrstuvwxy", ""},
        {25, "abcdefghijklmnopqrstuvwxy", "abcdefghijklmnopqrstuvwxy"},
        // A damaged length byte shows the whole field, never bytes beyond it.
        {26, "abcdefghijklmnopqrstuvwxy", "abcdefghijklmnopqrstuvwxy"},
        {255, "abcdefghijklmnopqrstuvwxy", "abcdefghijklmnopqrstuvwxy"},
    };
    for (const Case& c : cases) {
        uint8_t b[ScoreRecord::Size] = {};
        b[0] = c.length;
        for (int i = 0; i < 25; ++i)
            b[1 + i] = static_cast<uint8_t>(c.field[i]);
        b[26] = 'Z';  // prestige bytes, never part of a name
        EXPECT_EQ(ScoreRecord::fromBytes(b).name(), c.shown) << int(c.length);
    }
}

TEST(CodePage1250, EveryDefinedByteRoundTripsAndUndefinedOnesReadAsQuestionMarks)
{
    const uint8_t undefinedBytes[] = {0x81, 0x83, 0x88, 0x90, 0x98};
    for (int b = 0; b < 256; ++b) {
        char32_t c = cp1250::toUnicode(static_cast<uint8_t>(b));
        if (std::find(std::begin(undefinedBytes), std::end(undefinedBytes), b) != std::end(undefinedBytes)) {
            EXPECT_EQ(c, U'?') << b;
            continue;
        }
        if (b >= 0x80) {
            EXPECT_GE(c, 0xA0u) << b;  // never a control character
        }
        EXPECT_EQ(cp1250::fromUnicode(c), b) << b;
    }
}

TEST(CodePage1250, CharactersTheCodePageLacksBecomeQuestionMarks)
{
    const char32_t outside[] = {U'日', U'å', U'ø', U'Ω', 0x0081, 0x1F600, 0x10FFFF};
    for (char32_t c : outside)
        EXPECT_EQ(cp1250::fromUnicode(c), '?') << static_cast<uint32_t>(c);
}

}
