// Every picture is embedded under its file name, with the size and file format the game expects.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "PictureTable.h"
#include "assets/Assets.h"

namespace {

// Only the top byte needs widening: shifted by 24, a value of 0x80 or more would not fit an int,
// while the lower three always do.
uint32_t le32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
uint16_t le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

class PictureFile : public ::testing::TestWithParam<ExpectedPicture> {};

TEST_P(PictureFile, DecodesAtItsNaturalSizeInItsFormat)
{
    const ExpectedPicture& want = GetParam();
    // Checked first, so a picture left out of the build is reported by this message and not by the
    // error assets::picture raises.
    ASSERT_NE(assets::find(want.name), nullptr) << want.name << " is not embedded";
    auto pic = assets::picture(want.name);
    EXPECT_EQ(pic->width(), want.width);
    EXPECT_EQ(pic->height(), want.height);
    EXPECT_EQ(pic->format(), want.jpeg ? plat::Picture::Format::Jpeg : plat::Picture::Format::Bmp24);
    EXPECT_EQ(pic->name(), want.name);
}

// The game shows the pixels the build decoded into the executable: they must be the file's own.
TEST_P(PictureFile, PixelsBuiltInAreTheFileDecoded)
{
    const ExpectedPicture& want = GetParam();
    const assets::Asset* a = assets::find(want.name);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a->pixels, nullptr) << "not decoded at build time";
    auto built = assets::picture(want.name);
    auto decoded = plat::Picture::decode(want.name, a->data, a->size);
    ASSERT_EQ(built->argb(), a->pixels) << "the built-in pixels are copied, not shown where they are";
    // The sizes must agree before the pixels are compared, because std::equal walks both buffers
    // by the built picture's count and would run past the end of a smaller decoded one.
    ASSERT_EQ(built->width(), decoded->width());
    ASSERT_EQ(built->height(), decoded->height());
    EXPECT_TRUE(std::equal(built->argb(), built->argb() + built->pixelCount(), decoded->argb()));
}

TEST_P(PictureFile, BitmapIsUncompressedTwentyFourBitBottomUpWithPaddedRows)
{
    const ExpectedPicture& want = GetParam();
    const assets::Asset* a = assets::find(want.name);
    ASSERT_NE(a, nullptr);
    // The suite runs for each picture, JPEGs included. For those only the start marker FF D8 and
    // the end marker FF D9 are checked, and the bitmap checks below are skipped.
    if (want.jpeg) {
        ASSERT_GE(a->size, 4u);
        EXPECT_EQ(a->data[0], 0xFF);
        EXPECT_EQ(a->data[1], 0xD8);
        EXPECT_EQ(a->data[a->size - 2], 0xFF);
        EXPECT_EQ(a->data[a->size - 1], 0xD9);
        return;
    }
    ASSERT_GE(a->size, 54u);
    EXPECT_EQ(std::memcmp(a->data, "BM", 2), 0);
    // Rows are rounded up to a multiple of four bytes. For sip_1.bmp, 15 pixels take 45 bytes,
    // padded to 48, so the file has 54 + 48 * 3 = 198 bytes.
    const uint32_t stride = (static_cast<uint32_t>(want.width) * 3 + 3) & ~3u;
    EXPECT_EQ(le32(a->data + 2), a->size) << "file size field";
    EXPECT_EQ(le32(a->data + 10), 54u) << "pixels right after the headers";
    EXPECT_EQ(le32(a->data + 14), 40u) << "plain info header";
    EXPECT_EQ(static_cast<int32_t>(le32(a->data + 18)), want.width);
    // Read as signed, because a negative height in this header would mean rows stored top-down.
    EXPECT_EQ(static_cast<int32_t>(le32(a->data + 22)), want.height) << "positive height: rows bottom-up";
    EXPECT_EQ(le16(a->data + 26), 1);
    EXPECT_EQ(le16(a->data + 28), 24);
    EXPECT_EQ(le32(a->data + 30), 0u) << "BI_RGB";
    EXPECT_EQ(a->size, 54u + stride * want.height);
}

// GoogleTest accepts only letters, digits and underscores in a parameter name, so "pozadi.bmp"
// becomes "pozadi_bmp". The results must stay unique, so no two files may differ only in a dot
// against an underscore.
std::string nameOf(const ::testing::TestParamInfo<ExpectedPicture>& info)
{
    std::string s = info.param.name;
    std::replace(s.begin(), s.end(), '.', '_');
    return s;
}

INSTANTIATE_TEST_SUITE_P(All, PictureFile, ::testing::ValuesIn(expectedPictures()), nameOf);

TEST(EmbeddedFiles, AreExactlyThePicturesOfTheGame)
{
    std::vector<std::string> embedded, expected;
    for (const assets::Asset& a : assets::all())
        embedded.push_back(a.name);
    for (const ExpectedPicture& p : expectedPictures())
        expected.push_back(p.name);
    // Sorting makes the embedding order irrelevant, while a picture that is missing, extra or
    // embedded twice still makes the lists differ.
    std::sort(embedded.begin(), embedded.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(embedded, expected);
}

}
