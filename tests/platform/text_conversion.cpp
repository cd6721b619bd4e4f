// Decimal integer text and the UTF-8 helpers.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "platform/Errors.h"
#include "platform/Text.h"

TEST(TextConversion, IntegersRoundTrip)
{
    // LLONG_MIN has no positive counterpart in 64 bits, so a conversion that simply dropped the
    // sign first would overflow.
    for (int64_t v : {0LL, 5LL, -1LL, 100LL, 2147483647LL, -2147483648LL, 9000000000LL, LLONG_MAX, LLONG_MIN})
        EXPECT_EQ(plat::IntToStr(v), std::to_string(v));
    struct {
        const char* text;
        int value;
    } const valid[] = {
        {"0", 0}, {"42", 42}, {"+7", 7}, {"-7", -7}, {"007", 7}, {"2147483647", INT_MAX}, {"-2147483648", INT_MIN},
    };
    for (const auto& c : valid)
        EXPECT_EQ(plat::StrToInt(c.text), c.value) << c.text;
}

TEST(TextConversion, AnythingElseIsAConvertErrorQuotingTheText)
{
    // 2147483648 and -2147483649 lie just one outside the range of int. Spaces are not trimmed,
    // and a sign alone or doubled is refused.
    for (const char* text : {"", "-", "+", " 1", "1 ", "1a", "0x10", "2147483648", "-2147483649", "99999999999", "1.0", "--1"}) {
        try {
            plat::StrToInt(text);
            // Reached only when nothing was thrown, so a silent conversion fails the test too.
            ADD_FAILURE() << "'" << text << "' converted";
        } catch (const plat::EConvertError& e) {
            EXPECT_EQ(std::string(e.what()), std::string("'") + text + "' is not a valid integer value");
        }
    }
}

TEST(TextConversion, Utf8CountsAndCutsCharactersNotBytes)
{
    const std::string czech = "Šípů v toulci:";
    // The text has 14 characters in 17 bytes, as Š, í and ů take two each. The first three
    // characters are therefore 5 bytes long.
    EXPECT_EQ(plat::utf8Length(czech), 14u);
    EXPECT_EQ(plat::utf8Left(czech, 3), "Šíp");
    EXPECT_EQ(plat::utf8Left(czech, 100), czech);
    EXPECT_EQ(plat::utf8Decode("žá€😀"), (std::u32string{U'ž', U'á', U'€', U'😀'}));
    EXPECT_EQ(plat::utf8Encode(U"žá€😀"), "žá€😀");
    // Broken bytes each stand for one replacement character.
    EXPECT_EQ(plat::utf8Decode("a\xC5" "b\xFF"), (std::u32string{U'a', 0xFFFD, U'b', 0xFFFD}));
    // These two bytes would spell "/", which fits in one byte. Each is replaced on its own, which
    // gives two replacement characters and not one.
    EXPECT_EQ(plat::utf8Decode("\xC0\xAF"), (std::u32string{0xFFFD, 0xFFFD})) << "overlong forms are refused";
    // The count is the decoding's, broken bytes and all.
    for (const std::string text : {"", "09", "a\xC5" "b\xFF", "\xC0\xAF", "\xE2\x82", "\xED\xA0\x80", "\xF4\x90\x80\x80", "😀\x80ž"})
        EXPECT_EQ(plat::utf8Length(text), plat::utf8Decode(text).size()) << text;
}
