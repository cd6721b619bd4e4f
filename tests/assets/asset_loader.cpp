// The loader decodes each picture once, shares it, and names a missing one in its error.
#include <gtest/gtest.h>

#include "assets/Assets.h"
#include "platform/Errors.h"

TEST(AssetLoader, DecodesOncePerNameAndSharesThePicture)
{
    // The first result is held throughout, so an equal address cannot come from freed memory used
    // again.
    auto first = assets::picture("veverka_1.bmp");
    auto again = assets::picture("veverka_1.bmp");
    EXPECT_EQ(first.get(), again.get());
    EXPECT_EQ(first->id(), again->id());
    EXPECT_NE(assets::picture("veverka_2.bmp").get(), first.get());
}

TEST(AssetLoader, MissingPictureRaisesAnErrorNamingIt)
{
    // Lookup is by exact name: an unknown name, an empty one, another letter case and a leading
    // folder must all fail.
    struct Case {
        const char* name;
    } cases[] = {{"nic.bmp"}, {""}, {"VEVERKA_1.BMP"}, {"assets/veverka_1.bmp"}};
    for (const Case& c : cases) {
        EXPECT_EQ(assets::find(c.name), nullptr) << c.name;
        try {
            assets::picture(c.name);
            ADD_FAILURE() << "no error for \"" << c.name << "\"";
        } catch (const plat::EPictureError& e) {
            EXPECT_EQ(std::string(e.what()), std::string("Picture ") + c.name + " is missing");
        }
    }
}

TEST(AssetLoader, FindGivesTheWholeEmbeddedFile)
{
    const assets::Asset* a = assets::find("pozadi.bmp");
    ASSERT_NE(a, nullptr);
    EXPECT_STREQ(a->name, "pozadi.bmp");
    // 54 header bytes and 500 rows of 1800 bytes; 1800 is a multiple of four, so no padding is
    // added: 900054.
    EXPECT_EQ(a->size, 54u + 600u * 3 * 500);
}
