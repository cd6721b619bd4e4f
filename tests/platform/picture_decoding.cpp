/*
 * Decodes small BMP and JPEG files and checks their size, format, pixels and key colour, then
 * feeds the decoder cut, scrambled and foreign bytes. Bad data must end in an EPictureError that
 * contains the name given to decode(), which is separate from the name of the fixture file. The
 * tests read their bytes through fixture() and turn a failed decoding into text with
 * decodeError(), where an empty text means success. The last test builds pictures straight from
 * RGB bytes.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/Errors.h"
#include "platform/Picture.h"

using plat::Color;
using plat::EPictureError;
using plat::Picture;

namespace {

// The directory comes from LOVEC_FIXTURES, or else is relative to the working directory. A missing
// file is reported but does not stop the test: the caller goes on with an empty vector and usually
// fails again at decoding.
std::vector<uint8_t> fixture(const std::string& name)
{
    const char* dir = std::getenv("LOVEC_FIXTURES");
    std::ifstream in(std::string(dir ? dir : "tests/fixtures") + "/" + name, std::ios::binary);
    EXPECT_TRUE(in) << "fixture " << name << " is missing";
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The text of the EPictureError that decoding raises, or "" when it decodes.
std::string decodeError(const std::string& name, const std::vector<uint8_t>& bytes)
{
    // Only EPictureError becomes text. Any other exception passes through and fails the test, so
    // the decoder must report damage with this one type.
    try {
        Picture::decode(name, bytes.data(), bytes.size());
    } catch (const EPictureError& e) {
        return e.what();
    }
    return "";
}

// JPEG is lossy, so its colours are compared channel by channel: with a tolerance of 12, a red of
// 200 may come out as 188 to 212.
bool near(Color a, Color b, int tolerance)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

}

TEST(PictureDecoding, BmpRowsComeOutTopDownWithPaddingSkipped)
{
    // A row of three 24-bit pixels takes 9 bytes and is padded to 12 in the file. A reader that
    // forgot the 3 spare bytes would get the second row wrong.
    const std::vector<uint8_t> bytes = fixture("draw_3x2.bmp");
    auto pic = Picture::decode("sprite.bmp", bytes.data(), bytes.size());
    ASSERT_EQ(pic->width(), 3);
    ASSERT_EQ(pic->height(), 2);
    EXPECT_EQ(pic->format(), Picture::Format::Bmp24);
    EXPECT_EQ(pic->name(), "sprite.bmp");
    // The pixel 10, 20, 30 has three different channels, so it also catches red and blue being
    // swapped; a BMP stores blue first.
    struct {
        int x, y;
        Color c;
    } const cases[] = {
        {0, 0, {255, 0, 0}}, {1, 0, {0, 255, 0}}, {2, 0, {0, 0, 255}},
        {0, 1, {255, 255, 255}}, {1, 1, {10, 20, 30}}, {2, 1, {0, 0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pic->pixel(c.x, c.y), c.c) << "pixel " << c.x << "," << c.y;
    EXPECT_EQ(pic->keyColor(), (Color{255, 255, 255})) << "the key colour is the bottom-left pixel";
}

TEST(PictureDecoding, JpegDecodesToItsSizeAndColoursWithinTolerance)
{
    const std::vector<uint8_t> bytes = fixture("draw_16x8.jpg");
    auto pic = Picture::decode("panel.jpg", bytes.data(), bytes.size());
    ASSERT_EQ(pic->width(), 16);
    ASSERT_EQ(pic->height(), 8);
    EXPECT_EQ(pic->format(), Picture::Format::Jpeg);
    // One sample from the left part and one from the right. The key colour, taken from the
    // bottom-left pixel, must match the left one.
    EXPECT_TRUE(near(pic->pixel(2, 3), {200, 40, 40}, 12));
    EXPECT_TRUE(near(pic->pixel(13, 5), {40, 40, 200}, 12));
    EXPECT_TRUE(near(pic->keyColor(), {200, 40, 40}, 12));
}

// Every cut of a valid file is damage, never a crash and never a half-grey picture: the cut just
// before the end marker is libjpeg's "premature end" warning, which counts as damage too.
TEST(PictureDecoding, EveryTruncationIsAnErrorNamingThePicture)
{
    struct {
        const char* fixture;
        const char* name;
    } const files[] = {{"draw_16x8.jpg", "panel_dole.jpg"}, {"draw_3x2.bmp", "LV1.bmp"}};
    for (const auto& f : files) {
        const std::vector<uint8_t> whole = fixture(f.fixture);
        // The whole file must decode first; otherwise an error at every cut would prove nothing.
        ASSERT_EQ(decodeError(f.name, whole), "");
        for (size_t len = 1; len < whole.size(); ++len) {
            const std::vector<uint8_t> cut(whole.begin(), whole.begin() + len);
            const std::string error = decodeError(f.name, cut);
            // A cut that decoded would give an empty text, which cannot contain the name, so this
            // one check covers both a missing error and an error without the name.
            EXPECT_NE(error.find(f.name), std::string::npos) << f.fixture << " cut to " << len << " bytes gave \"" << error << "\"";
        }
    }
}

TEST(PictureDecoding, DamagedJpegNamesThePictureAndLibjpegsReason)
{
    std::vector<uint8_t> bytes = fixture("draw_16x8.jpg");
    bytes.resize(bytes.size() / 2);
    // rfind with position 0 can match only at the very start, so a result of 0 means that the
    // message begins with this text. What follows the colon is left open.
    EXPECT_EQ(decodeError("panel_dole.jpg", bytes).rfind("Picture panel_dole.jpg is damaged: ", 0), 0u)
        << decodeError("panel_dole.jpg", bytes);

    // Scrambled scan data after an intact header.
    std::vector<uint8_t> scrambled = fixture("draw_16x8.jpg");
    // Stops before the last two bytes, where a JPEG has its end marker, so the damage lies in the
    // data and not in a missing end.
    for (size_t i = scrambled.size() / 2; i + 2 < scrambled.size(); ++i)
        scrambled[i] = static_cast<uint8_t>(0xFF);
    EXPECT_NE(decodeError("panel_vpravo.jpg", scrambled).find("panel_vpravo.jpg"), std::string::npos);
}

TEST(PictureDecoding, UnknownOrEmptyDataIsAnErrorNamingThePicture)
{
    // Among these are no bytes at all, for which data() may be null, half of the BMP signature, a
    // bare JPEG start marker, and a "BM" followed by too few bytes for the headers.
    const std::vector<std::vector<uint8_t>> inputs = {
        {},
        {'G', 'I', 'F', '8', '9', 'a', 0, 0},
        {'B'},
        {0xFF, 0xD8},
        {'B', 'M', 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18},
        std::vector<uint8_t>(300, 0xAB),
    };
    for (size_t i = 0; i < inputs.size(); ++i) {
        const std::string error = decodeError("pozadi.bmp", inputs[i]);
        EXPECT_NE(error.find("pozadi.bmp"), std::string::npos) << "input " << i << " gave \"" << error << "\"";
    }
}

TEST(PictureDecoding, RawPixelsMustFitTheSize)
{
    auto pic = Picture::fromRgb("raw", 2, 1, {1, 2, 3, 4, 5, 6});
    EXPECT_EQ(pic->pixel(1, 0), (Color{4, 5, 6}));
    EXPECT_EQ(pic->keyColor(), (Color{1, 2, 3}));
    // A 2 by 2 picture needs 12 bytes and gets 3. The 0 by 0 one below has exactly the bytes it
    // needs, none, and is refused all the same.
    EXPECT_THROW(Picture::fromRgb("raw", 2, 2, {1, 2, 3}), EPictureError);
    EXPECT_THROW(Picture::fromRgb("raw", 0, 0, {}), EPictureError);
    // Ids tell picture objects apart, not contents: the same name and pixels still give two ids.
    EXPECT_NE(Picture::fromRgb("a", 1, 1, {0, 0, 0})->id(), Picture::fromRgb("a", 1, 1, {0, 0, 0})->id());
}
