// The one writer of BMP and PNG files: what it writes reads back as the same pixels, and every
// failure is reported and leaves the file at the path as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <zlib.h>

#include "ImageFile.h"
#include "support/ScratchFolder.h"

namespace fs = std::filesystem;

namespace {

uint32_t be32(const uint8_t* p) { return static_cast<uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }

std::vector<uint8_t> readAll(const fs::path& path)
{
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// A picture whose every byte differs from its neighbours, so a swapped channel, row or column shows.
std::vector<uint8_t> pattern(int w, int h, int channels)
{
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * channels);
    for (size_t i = 0; i < px.size(); ++i)
        px[i] = static_cast<uint8_t>(i * 37 + 11);
    return px;
}

struct PngShape {
    int width, height, channels;
};

class PngFile : public ::testing::TestWithParam<PngShape> {};

// Reads the file back chunk by chunk with zlib's own CRC and inflate, not the writer's code.
TEST_P(PngFile, ReadsBackAsThePixelsWithValidChunks)
{
    const auto [w, h, channels] = GetParam();
    const std::vector<uint8_t> px = pattern(w, h, channels);
    const auto png = imagefile::encodePng({w, h, channels, px.data(), px.size()});
    ASSERT_TRUE(png);
    const std::vector<uint8_t> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    ASSERT_GE(png->size(), 8u);
    ASSERT_TRUE(std::equal(signature.begin(), signature.end(), png->begin()));
    std::vector<std::string> types;
    std::vector<uint8_t> idat;
    for (size_t pos = 8; pos < png->size();) {
        ASSERT_LE(pos + 12, png->size());
        const uint32_t len = be32(&(*png)[pos]);
        ASSERT_LE(pos + 12 + len, png->size());
        const uint8_t* type = &(*png)[pos + 4];
        types.emplace_back(type, type + 4);
        EXPECT_EQ(be32(type + 4 + len), crc32(0, type, 4 + len)) << types.back();
        if (types.back() == "IHDR") {
            ASSERT_EQ(len, 13u);
            EXPECT_EQ(be32(type + 4), static_cast<uint32_t>(w));
            EXPECT_EQ(be32(type + 8), static_cast<uint32_t>(h));
            EXPECT_EQ(type[12], 8) << "bit depth";
            EXPECT_EQ(type[13], channels == 4 ? 6 : 2) << "colour type";
        }
        if (types.back() == "IDAT")
            idat.insert(idat.end(), type + 4, type + 4 + len);
        pos += 12 + len;
    }
    EXPECT_EQ(types, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
    std::vector<uint8_t> raw(static_cast<size_t>(w * channels + 1) * h);
    uLongf rawSize = raw.size();
    ASSERT_EQ(uncompress(raw.data(), &rawSize, idat.data(), idat.size()), Z_OK);
    ASSERT_EQ(rawSize, raw.size());
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = &raw[static_cast<size_t>(y) * (w * channels + 1)];
        EXPECT_EQ(row[0], 0) << "filter of row " << y;
        EXPECT_TRUE(std::equal(row + 1, row + 1 + w * channels, px.begin() + static_cast<size_t>(y) * w * channels))
            << "row " << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, PngFile,
                         ::testing::Values(PngShape{1, 1, 3}, PngShape{5, 3, 3}, PngShape{3, 5, 4}, PngShape{600, 500, 3}));

// Rows bottom-up in blue-green-red, each padded to four bytes with zeros.
TEST(BmpFile, StoresRowsBottomUpAsBlueGreenRedPaddedToFourBytes)
{
    const std::vector<uint8_t> px{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};  // 2 × 2, top row first
    const auto bmp = imagefile::encodeBmp({2, 2, 3, px.data(), px.size()});
    ASSERT_TRUE(bmp);
    ASSERT_EQ(bmp->size(), 54u + 2 * 8);
    const std::vector<uint8_t> pixels(bmp->begin() + 54, bmp->end());
    EXPECT_EQ(pixels, (std::vector<uint8_t>{9, 8, 7, 12, 11, 10, 0, 0, 3, 2, 1, 6, 5, 4, 0, 0}));
}

TEST(ImageWriter, RefusesPicturesItCannotEncode)
{
    const std::vector<uint8_t> px(64, 7);
    struct Case {
        const char* what;
        imagefile::Pixels p;
        bool pngToo;  // false where only the BMP writer refuses
    } cases[] = {
        {"no width", {0, 2, 3, px.data(), px.size()}, true},
        {"negative height", {2, -1, 3, px.data(), px.size()}, true},
        {"two channels", {2, 2, 2, px.data(), px.size()}, true},
        {"fewer bytes than pixels", {5, 5, 3, px.data(), px.size()}, true},
        {"no data", {2, 2, 3, nullptr, 0}, true},
        {"too large to encode", {70000, 70000, 3, px.data(), px.size()}, true},
        {"alpha in a bitmap", {2, 2, 4, px.data(), px.size()}, false},
    };
    ScratchFolder dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(imagefile::encodeBmp(c.p));
        EXPECT_FALSE(imagefile::writeBmp((dir / "a.bmp").string(), c.p));
        EXPECT_EQ(!imagefile::encodePng(c.p), c.pngToo);
        EXPECT_EQ(!imagefile::writePng((dir / "a.png").string(), c.p), c.pngToo);
    }
    EXPECT_FALSE(fs::exists(dir / "a.bmp"));
}

// The file is replaced as a whole: a link at the path is replaced, not written through, and a
// failed write leaves neither a half file nor a stray temporary one.
TEST(ImageWriter, ReplacesTheFileAndNeverWritesThroughALink)
{
    ScratchFolder dir;
    const std::vector<uint8_t> px = pattern(3, 2, 3);
    const imagefile::Pixels pic{3, 2, 3, px.data(), px.size()};
    const std::vector<uint8_t> expected = *imagefile::encodeBmp(pic);

    std::ofstream(dir / "old.bmp") << "old";
    ASSERT_TRUE(imagefile::writeBmp((dir / "old.bmp").string(), pic));
    EXPECT_EQ(readAll(dir / "old.bmp"), expected);

    std::ofstream(dir / "victim") << "keep";
    fs::create_symlink(dir / "victim", dir / "link.bmp");
    ASSERT_TRUE(imagefile::writeBmp((dir / "link.bmp").string(), pic));
    EXPECT_FALSE(fs::is_symlink(dir / "link.bmp"));
    EXPECT_EQ(readAll(dir / "link.bmp"), expected);
    EXPECT_EQ(readAll(dir / "victim"), (std::vector<uint8_t>{'k', 'e', 'e', 'p'}));

    fs::create_directory(dir / "folder.png");
    EXPECT_FALSE(imagefile::writePng((dir / "folder.png").string(), pic)) << "a folder in the way";
    EXPECT_FALSE(imagefile::writePng((dir / "missing" / "a.png").string(), pic)) << "no such folder";
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(dir.path()))
        left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"folder.png", "link.bmp", "old.bmp", "victim"}));
}

}
