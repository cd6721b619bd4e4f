#include "Font.h"

#include <fontconfig/fontconfig.h>
#include <strings.h>
#include <sys/stat.h>

#include <map>
#include <utility>
#include <vector>

#include "Errors.h"

namespace plat {

namespace {

struct Candidate {
    const char* family;
    const char* package;
    // Where the package puts the face, for roman and for italic ("" when it has no such face
    // there): the face is opened there without asking fontconfig, whose reading of its whole
    // configuration would be a third of the game's start-up.
    const char* roman = "";
    const char* italic = "";
};

// The families the window descriptions name, served by fonts that Debian ships. Any other
// family is looked up as it is.
std::vector<Candidate> candidatesFor(const std::string& family)
{
    // The chancery has one face, a medium italic, which fontconfig gives for either slant.
    constexpr const char* chorus = "/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyrechorus-mediumitalic.otf";
    if (strcasecmp(family.c_str(), "Monotype Corsiva") == 0)
        return {{"TeX Gyre Chorus", "fonts-texgyre", chorus, chorus}, {"Z003", "fonts-urw-base35"}};
    if (strcasecmp(family.c_str(), "MS Sans Serif") == 0)
        return {{"DejaVu Sans", "fonts-dejavu-core", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}};
    return {{family.c_str(), nullptr}};
}

bool isFontFile(const char* path)
{
    struct stat st {};
    return *path && stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

// The file of the face fontconfig matches for the family, or "" when its best match is another
// family (fontconfig always answers with something).
std::string matchFamily(const char* family, bool italic)
{
    // Fontconfig's configuration is freed at exit, so that a leak check sees only what is lost.
    struct Config {
        bool ready = FcInit();
        ~Config()
        {
            if (ready)
                FcFini();
        }
    };
    static Config config;
    if (!config.ready)
        return "";
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    std::string file;
    if (match) {
        bool sameFamily = false;
        FcChar8* got = nullptr;
        for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &got) == FcResultMatch; ++i) {
            if (strcasecmp(reinterpret_cast<const char*>(got), family) == 0) {
                sameFamily = true;
                break;
            }
        }
        FcChar8* path = nullptr;
        if (sameFamily && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
            file = reinterpret_cast<const char*>(path);
        FcPatternDestroy(match);
    }
    return file;
}

}

std::string fontconfigFile(const std::string& family, bool italic) { return matchFamily(family.c_str(), italic); }

std::string resolveFontFile(const std::string& family, bool italic)
{
    static std::map<std::pair<std::string, bool>, std::string> cache;
    auto key = std::make_pair(family, italic);
    if (auto it = cache.find(key); it != cache.end())
        return it->second;

    const std::vector<Candidate> candidates = candidatesFor(family);
    for (const Candidate& c : candidates) {
        if (const char* known = italic ? c.italic : c.roman; isFontFile(known))
            return cache[key] = known;
        std::string file = matchFamily(c.family, italic);
        if (!file.empty())
            return cache[key] = file;
    }
    std::string message = "Font \"" + family + "\" is not installed";
    if (candidates.front().package) {
        message += ": it is drawn with \"" + std::string(candidates.front().family) +
                   "\", install the Debian package " + candidates.front().package;
    }
    throw EFontError(message);
}

}
