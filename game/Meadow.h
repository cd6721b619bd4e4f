#pragma once

// The meadow, the play field in the top-left corner of the game window, and where its actors may
// stand. Plain numbers, so that the soak test can steer by the same rules the game plays by.
namespace meadow {

constexpr int width = 600;
constexpr int height = 500;

// The hunter, the squirrels and the trees are 40 x 40 pictures.
constexpr int actorSize = 40;

// The wrap bounds of a walking actor (the hunter and the squirrels). They are not centred: an actor
// may hang 15 pixels over the left or top edge and not wrap, but 20 over the right edge and 25 over
// the bottom one.
constexpr int wrapNear = -15;     // left or top less than this wraps to the far bound
constexpr int wrapFarLeft = 580;  // left greater than this wraps to wrapNear
constexpr int wrapFarTop = 485;   // top greater than this wraps to wrapNear

// One axis of the wrap, on the place before the step: beyond a bound to the other one, exactly on
// a bound stays.
constexpr int wrapAxis(int value, int farBound)
{
    if (value < wrapNear)
        return farBound;
    if (value > farBound)
        return wrapNear;
    return value;
}

struct Place {
    int left, top;
};

// The wrap of the hunter and the squirrels, both axes.
constexpr Place wrap(Place p) { return {wrapAxis(p.left, wrapFarLeft), wrapAxis(p.top, wrapFarTop)}; }

// Level start places an actor's top-left corner at 1..559 x 1..459, so a 40 x 40 picture lies
// wholly on the meadow with a pixel to spare on every side. These are the counts of the draw.
constexpr int placeLeftChoices = 559;
constexpr int placeTopChoices = 459;

// A killed squirrel reappears at 0..598 x 0..498: wider than the level start's range, so it may
// stand up to 38 pixels over the right or bottom edge, beyond the far wrap bound, until its next
// step wraps it.
constexpr int relocateLeftChoices = 599;
constexpr int relocateTopChoices = 499;

// A flying cone is stopped once its top-left corner lies more than this far beyond an edge.
constexpr int coneMargin = 50;

// An arrow stops where its tip meets the meadow's edge: a 15-pixel arrow flying right stops at left
// 585, one flying down at top 485 (not the wrap bound, though the number is the same).
constexpr int arrowLength = 15;
constexpr int arrowStopRight = width - arrowLength;
constexpr int arrowStopDown = height - arrowLength;
constexpr int arrowStopLeft = 0;
constexpr int arrowStopUp = 0;

}
