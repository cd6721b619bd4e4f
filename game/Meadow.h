#pragma once
#include <iterator>

// The game's rules in numbers: the meadow and where its actors may stand, how far they step, what
// a kill pays, what the shop asks, how long a blink and a level last. Each number is written here
// once; the game and the soak test both steer by these names.
namespace meadow {

// --- The meadow ---

constexpr int width = 600;
constexpr int height = 500;

// The hunter, the squirrels and the trees are 40 x 40 pictures.
constexpr int actorSize = 40;

// Each kind of actor comes five times over; the arrow slots are counted by the quiver below.
constexpr int squirrelCount = 5;
constexpr int treeCount = 5;

// --- Directions ---

// The four directions in the game's order right, down, left, up: the key that names each, and the
// axis and sense of a step that way (screen y grows downwards). Pictures of the hunter, of a
// squirrel and of an arrow slot come in this order; a squirrel's direction code is its place in it
// plus one, 0 standing still.
struct Direction {
    char key;
    bool horizontal;
    int sense;
};
constexpr Direction directions[] = {{'D', true, +1}, {'S', false, +1}, {'A', true, -1}, {'W', false, -1}};
constexpr int directionCount = static_cast<int>(std::size(directions));

// The place of a direction key in that order; -1 for any other character.
constexpr int directionIndex(char key)
{
    for (int i = 0; i < directionCount; ++i)
        if (directions[i].key == key)
            return i;
    return -1;
}

// --- Walking and wrapping ---

// Pixels a step: the hunter's every 150 ms, a squirrel's every 300 ms.
constexpr int hunterStep = 10;
constexpr int squirrelStep = 5;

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

// The wrap of the hunter and the squirrels, both axes. It comes before the step, so a walker stands
// up to one step beyond a bound for a tick: the hunter at -25..590 x -25..495.
constexpr Place wrap(Place p) { return {wrapAxis(p.left, wrapFarLeft), wrapAxis(p.top, wrapFarTop)}; }

// --- Where actors are put ---

// Level start places an actor's top-left corner at 1..559 x 1..459, so a 40 x 40 picture lies
// wholly on the meadow with a pixel to spare on every side: the draw's least value and its counts.
constexpr int placeMin = 1;
constexpr int placeLeftChoices = 559;
constexpr int placeTopChoices = 459;

// A killed squirrel reappears at 0..598 x 0..498: wider than the level start's range, so it may
// stand up to 38 pixels over the right or bottom edge, beyond the far wrap bound, until its next
// step wraps it.
constexpr int relocateLeftChoices = 599;
constexpr int relocateTopChoices = 499;

// The overlap tests ignore visibility, so a game over parks every squirrel and tree picture at this
// left, beyond the meadow and beyond the 900-pixel window; their tops stay as they were.
constexpr int parkedLeft = 1000;

// --- Touching ---

// The touch test needs more than this overlap on each axis: two 40 x 40 pictures touch when both
// their lefts and their tops differ by less than 29. The plain overlap test has no inset.
constexpr int touchInset = 11;

// --- Squirrels ---

// A squirrel turns to a new direction (perhaps its old one) after a pause of 999..8998 ms: the
// draw starts one millisecond short of a second.
constexpr int turnPauseMin = 999;
constexpr int turnPauseChoices = 8000;

// What a kill, by sword or arrow, pays.
constexpr int killGold = 5;
constexpr int killPrestige = 100;

// --- The hunter's blink ---

// After a hurt the hunter blinks, and cannot be hurt, for 16 ticks of 75 ms, not 15: the blink
// ends once its count has passed 15.
constexpr int blinkLength = 16;

// --- Arrows ---

// The most arrows a player owns, and so the number of arrow slots: one for each arrow in flight or
// lying on the meadow.
constexpr int quiverSize = 5;

// An arrow starts this far into the hunter's square, across its flight and, flying right or down,
// along it too; flying left or up it starts on his edge.
constexpr int arrowLaunchOffset = 17;

// From its second tick on an arrow steps 30 - (tick mod 5) pixels: 28, 27, 26, 30, 29 and again,
// 140 pixels every five ticks.
constexpr int arrowStep(int tick) { return 30 - tick % 5; }

// An arrow stops where its tip meets the meadow's edge: a 15-pixel arrow flying right stops at left
// 585, one flying down at top 485 (not the wrap bound, though the number is the same).
constexpr int arrowLength = 15;
constexpr int arrowStopRight = width - arrowLength;
constexpr int arrowStopDown = height - arrowLength;
constexpr int arrowStopLeft = 0;
constexpr int arrowStopUp = 0;

// --- Trees and cones ---

// A tree's next throw comes 2000..12999 ms after its scheduler's tick; while its cone is still in
// the air the scheduler only looks again a second later.
constexpr int throwPauseMin = 2000;
constexpr int throwPauseChoices = 11000;
constexpr int throwLookAgain = 1000;

// The animation steps of a throw: the squirrel peeks, throws (the cone leaves), peeks, hides.
constexpr int releaseStep = 2;
constexpr int lastThrowStep = 4;

// A cone's speed in pixels a tick, shared out over its two axes by the aim.
constexpr int coneSpeed = 30;

// A cone spins through four frames, one a tick.
constexpr int coneFrames = 4;

// A flying cone is stopped once its top-left corner lies more than this far beyond an edge.
constexpr int coneMargin = 50;

// --- Levels ---

// A level lasts 60 seconds: exactly 1/1440 of a day, as the clock counts.
constexpr double levelLength = 1.0 / 1440;

// The game ends after this level.
constexpr int lastLevel = 10;

// The roster grows by one actor a level, squirrels and trees in turn: level 2k - 1 adds squirrel
// k, level 2k tree k, so the last level runs all five of each.
struct Newcomer {
    bool squirrel;
    int k;
};
constexpr Newcomer addedAt(int level)
{
    return level % 2 == 1 ? Newcomer{true, (level + 1) / 2} : Newcomer{false, level / 2};
}

// --- Lives ---

// A game starts with 3 lives, capped at 3, and 1 arrow.
constexpr int startingLives = 3;
constexpr int startingArrows = 1;

// Each 50 squirrels killed in a game raise the life cap by one; it is worked out at a level start
// only, from the count of the kills so far.
constexpr int killsPerLife = 50;
constexpr int lifeCap(int deadSquirrels) { return deadSquirrels / killsPerLife + startingLives; }

// --- The shop ---

// Each button opens at exactly its price, so the shop never takes gold below zero.
constexpr int arrowPrice = 25;
constexpr int ointmentPrice = 100;
constexpr int giveAwayPrice = 50;

// Giving gold away yields 1..49 prestige.
constexpr int giveAwayPrestigeMin = 1;
constexpr int giveAwayPrestigeChoices = 49;

}
