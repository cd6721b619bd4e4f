// The committed pictures are exactly what the generator draws today, so a change to the drawing
// code cannot be forgotten in the embedded files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

#include "PictureTable.h"
#include "assets/Assets.h"
#include "support/ScratchFolder.h"

namespace fs = std::filesystem;

TEST(Generator, RedrawsEveryEmbeddedPictureTheSame)
{
#ifndef LOVEC_DRAW_ASSETS
    GTEST_SKIP() << "the generator is not built with this test";
#else
    ScratchFolder scratch("lovec-art");
    const fs::path& dir = scratch.path();
    const std::string cmd = std::string("\"") + LOVEC_DRAW_ASSETS + "\" \"" + dir.string() + "\"";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    for (const ExpectedPicture& want : expectedPictures()) {
        SCOPED_TRACE(want.name);
        std::ifstream f(dir / want.name, std::ios::binary);
        ASSERT_TRUE(f) << "not drawn";
        const std::vector<unsigned char> drawn((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        const assets::Asset* a = assets::find(want.name);
        ASSERT_NE(a, nullptr);
        if (!want.jpeg) {
            EXPECT_TRUE(drawn == std::vector<unsigned char>(a->data, a->data + a->size)) << "bitmap differs";
            continue;
        }
        // Another libjpeg may encode a little differently: compare what both decode to.
        auto now = plat::Picture::decode(want.name, drawn.data(), drawn.size());
        auto embedded = assets::picture(want.name);
        const std::vector<uint8_t> nowRgb = now->rgb(), embeddedRgb = embedded->rgb();
        ASSERT_EQ(nowRgb.size(), embeddedRgb.size());
        double diff = 0;
        for (size_t i = 0; i < nowRgb.size(); ++i)
            diff += std::abs(nowRgb[i] - embeddedRgb[i]);
        EXPECT_LT(diff / nowRgb.size(), 1.5) << "wood differs";
    }
    fs::remove_all(dir);
#endif
}
