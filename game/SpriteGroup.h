#pragma once
#include <span>

#include "platform/Image.h"

// The other pictures of a sprite group take the master's place; the group is given master first.
inline void followMaster(std::span<plat::Image* const> group)
{
    for (plat::Image* p : group.subspan(1)) {
        p->Left = group[0]->Left;
        p->Top = group[0]->Top;
    }
}
