#include "assets/Assets.h"

#include "platform/Errors.h"

namespace assets {

const std::vector<Asset>& all()
{
    static const std::vector<Asset> none;
    return none;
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
    const Asset* a = find(name);
    if (!a)
        throw plat::EPictureError("Picture " + name + " is missing");
    return plat::Picture::decode(name, a->data, a->size);
}

}
