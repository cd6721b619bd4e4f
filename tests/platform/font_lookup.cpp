/*
 * Checks which font file a family name resolves to, and what size text then measures. The lookup
 * tests compare resolveFontFile with expected file names and with fontconfig's own answer, so they
 * need the substitute fonts installed. The measuring tests go through TextService and compare
 * sizes with each other or with a loose range, because exact pixels depend on the face.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/Errors.h"
#include "platform/Font.h"
#include "platform/TextService.h"

using plat::EFontError;
using plat::Font;

namespace {

// Without a slash rfind gives npos, and adding 1 wraps it to 0, so the whole string is returned.
std::string fileName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

Font chancery(int height)
{
    Font f;
    f.family = "Monotype Corsiva";
    f.height = height;
    f.bold = true;
    f.italic = true;
    return f;
}

}

TEST(FontLookup, WindowFamiliesResolveToTheirSubstitutes)
{
    // Monotype Corsiva gives the same face upright and italic. Only the start of the file name is
    // compared, so the extension does not matter.
    struct {
        const char* family;
        bool italic;
        const char* fileStart;
    } const cases[] = {
        {"Monotype Corsiva", true, "texgyrechorus"},
        {"Monotype Corsiva", false, "texgyrechorus"},
        {"MS Sans Serif", false, "DejaVuSans"},
        {"DejaVu Sans", true, "DejaVuSans-Oblique"},
    };
    for (const auto& c : cases) {
        const std::string file = fileName(plat::resolveFontFile(c.family, c.italic));
        // Searching backwards from position 0 can match only at the start, which makes this a test
        // for a prefix.
        EXPECT_EQ(file.rfind(c.fileStart, 0), 0u) << c.family << (c.italic ? " italic" : "") << " gave " << file;
    }
}

// The window families' faces are opened from where the packages put them without asking fontconfig:
// that must be the very face fontconfig would have chosen for the substitute.
TEST(FontLookup, FacesOpenedDirectlyAreFontconfigsChoice)
{
    struct {
        const char* family;
        const char* substitute;
        bool italic;
    } const cases[] = {
        {"Monotype Corsiva", "TeX Gyre Chorus", true},
        {"Monotype Corsiva", "TeX Gyre Chorus", false},
        {"MS Sans Serif", "DejaVu Sans", false},
    };
    for (const auto& c : cases) {
        const std::string direct = plat::resolveFontFile(c.family, c.italic);
        const std::string chosen = plat::fontconfigFile(c.substitute, c.italic);
        ASSERT_FALSE(chosen.empty()) << c.substitute << " is not installed";
        // Compares the files themselves and not the path strings, so two paths to one file, say
        // through a symbolic link, count as equal.
        EXPECT_TRUE(std::filesystem::equivalent(direct, chosen))
            << c.family << (c.italic ? " italic" : "") << ": " << direct << " against fontconfig's " << chosen;
    }
}

TEST(FontLookup, MissingFamilyIsAnErrorNamingIt)
{
    // Caught by hand and not with EXPECT_THROW, because the message has to be checked for the
    // family's name.
    try {
        plat::resolveFontFile("Nonexistent Chancery Pro", false);
        FAIL() << "a family fontconfig does not have must not resolve to its fallback";
    } catch (const EFontError& e) {
        EXPECT_NE(std::string(e.what()).find("Nonexistent Chancery Pro"), std::string::npos) << e.what();
    }
    Font f;
    f.family = "Nonexistent Chancery Pro";
    int w = 0, h = 0;
    plat::TextService texts;
    // Measuring must fail in the same way and not quietly use another face.
    EXPECT_THROW(texts.measure("x", f, w, h), EFontError);
}

TEST(FontLookup, TextSizeFollowsTextAndHeight)
{
    plat::TextService texts;
    // Each width and height pair belongs to one text: 1 the short one, 2 the long one, 0 the empty
    // one.
    int w1 = 0, h1 = 0, w2 = 0, h2 = 0, w0 = 0, h0 = 0;
    texts.measure("Level:", chancery(25), w1, h1);
    texts.measure("Mrtvých veverek:", chancery(25), w2, h2);
    texts.measure("", chancery(25), w0, h0);
    EXPECT_GT(w2, w1);
    EXPECT_EQ(h1, h2);
    EXPECT_EQ(w0, 0);
    EXPECT_EQ(h0, h1) << "empty text is one line high";
    // A 25-pixel character height gives a line a little taller than 25 pixels, not double or half.
    EXPECT_GE(h1, 25);
    EXPECT_LE(h1, 40);

    int w27 = 0, h27 = 0;
    texts.measure("Level:", chancery(27), w27, h27);
    EXPECT_GT(w27, w1);
    EXPECT_GT(h27, h1);

    // Same text and height as the second measurement with only bold switched off, so any
    // difference in width comes from the weight.
    Font plain = chancery(25);
    plain.bold = false;
    int wp = 0, hp = 0;
    texts.measure("Mrtvých veverek:", plain, wp, hp);
    EXPECT_GT(w2, wp) << "bold is emboldened, so it is wider";
}
