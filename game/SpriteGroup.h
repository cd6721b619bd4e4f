#pragma once
#include <span>

#include "game/Meadow.h"
#include "platform/Image.h"

// A walking actor's master wraps at the meadow's edges, on its place before the step.
inline void wrapOnMeadow(plat::Image* master)
{
    const meadow::Place wrapped = meadow::wrap({master->Left, master->Top});
    master->Left = wrapped.left;
    master->Top = wrapped.top;
}

// One step of a picture in a direction; only the axis of the step is written.
inline void stepAlong(plat::Image* picture, const meadow::Direction& d, int pixels)
{
    plat::Property<int>& along = d.horizontal ? picture->Left : picture->Top;
    along += d.sense * pixels;
}

// The other pictures of a sprite group take the master's place; the group is given master first.
inline void followMaster(std::span<plat::Image* const> group)
{
    for (plat::Image* p : group.subspan(1)) {
        p->Left = group[0]->Left;
        p->Top = group[0]->Top;
    }
}
