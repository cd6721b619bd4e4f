/*
 * Finds embedded files by name in the table generated at build time and hands out their pictures,
 * each wrapped once and then shared.
 */
#include "assets/Assets.h"

#include <map>

#include "platform/Errors.h"

namespace assets {

namespace embedded {
extern const Asset table[];
extern const size_t count;
}

const std::vector<Asset>& all()
{
    // Copied on first use and not changed afterwards, so the pointers find returns into it stay
    // valid.
    static const std::vector<Asset> files(embedded::table, embedded::table + embedded::count);
    return files;
}

const Asset* find(const std::string& name)
{
    for (const Asset& a : all())
        if (name == a.name)
            return &a;
    return nullptr;
}

std::shared_ptr<const plat::Picture> picture(const std::string& name)
{
    // Keeps a reference to each picture handed out, so asking again gives the same object.
    static std::map<std::string, std::shared_ptr<const plat::Picture>> decoded;
    if (auto it = decoded.find(name); it != decoded.end())
        return it->second;
    const Asset* a = find(name);
    if (!a)
        throw plat::EPictureError("Picture " + name + " is missing");
    // The build decoded every picture: the game decodes nothing and needs no JPEG library.
    auto pic = plat::Picture::borrow(name, a->width, a->height, a->format, a->pixels);
    decoded.emplace(name, pic);
    return pic;
}

}
