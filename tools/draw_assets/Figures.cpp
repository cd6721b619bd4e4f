/*
 * Draws the game's pictures from geometric shapes. A figure builds masks on a 40 by 40 grid and
 * paints them on a Sprite in three-tone ramps, from back to front, so the order of the paint calls
 * decides what hides what. The public functions at the end choose the drawing, outline it, flip it
 * for left and finish it into an Image. The cone goes the same way on a 10 by 10 grid, the arrow
 * sets its pixels directly, and the icon enlarges the right-facing squirrel. Directions are 1
 * right, 2 down, 3 left and 4 up.
 */
#include "Figures.h"

#include <cmath>
#include <utility>

namespace art {

namespace {

using Pts = std::vector<std::pair<double, double>>;

// Materials, each lit from the upper left.
const Ramp coat{{118, 182, 78}, {66, 138, 52}, {38, 92, 36}};
// The Far ramps are darker versions of their near counterparts, for parts on the far side of the
// body: the coat's middle tone falls from {66, 138, 52} to {52, 112, 42}.
const Ramp coatFar{{84, 146, 60}, {52, 112, 42}, {32, 76, 30}};
const Ramp hatGreen{{102, 156, 62}, {58, 110, 42}, {34, 72, 28}};
const Ramp skin{{250, 214, 178}, {232, 180, 138}, {196, 138, 100}};
const Ramp hair{{150, 100, 55}, {112, 72, 40}, {78, 48, 28}};
const Ramp trousers{{162, 122, 76}, {126, 90, 54}, {90, 62, 38}};
const Ramp trousersFar{{132, 98, 62}, {102, 72, 44}, {74, 50, 30}};
const Ramp boots{{112, 80, 50}, {80, 54, 34}, {54, 36, 24}};
const Ramp belt{{132, 92, 52}, {98, 66, 36}, {68, 46, 26}};
const Ramp gold{{250, 216, 100}, {216, 172, 54}, {152, 114, 32}};
const Ramp steel{{250, 250, 246}, {198, 204, 216}, {128, 136, 152}};
const Ramp bowWood{{210, 150, 80}, {160, 102, 50}, {110, 68, 34}};
const Ramp feather{{244, 96, 72}, {204, 54, 42}, {142, 32, 28}};
// The middle tone equals the shaft colour in arrow(), so a held arrow matches a loose one.
const Ramp shaftRamp{{168, 40, 36}, {128, 0, 0}, {96, 0, 0}};
const Ramp fur{{240, 138, 66}, {206, 90, 38}, {152, 58, 26}};
const Ramp furFar{{206, 112, 52}, {176, 74, 32}, {130, 48, 22}};
const Ramp tailFur{{248, 162, 92}, {218, 104, 46}, {162, 66, 30}};
const Ramp belly{{252, 236, 204}, {238, 208, 164}, {206, 170, 124}};
const Ramp needles{{98, 164, 90}, {48, 114, 62}, {28, 78, 46}};
const Ramp bark{{152, 102, 62}, {110, 72, 42}, {76, 48, 28}};
const Ramp coneRamp{{204, 142, 80}, {156, 96, 46}, {104, 62, 30}};

const Rgb eyeDark{30, 24, 20};
const Rgb noseDark{74, 42, 32};
const Rgb bowString{150, 136, 112};

Mask m40() { return Mask(40, 40); }

// Intersects two masks. The first is taken by value, so the caller's mask stays as it was. Figures
// use this to cut a plain strip or ellipse to the shape of a body or head, as with the belt.
Mask only(Mask m, const Mask& within)
{
    m.keepOnly(within);
    return m;
}

// A thick stroke along a quadratic curve, its radius going from r0 through r1 to r2.
Mask tube(int w, int h, std::pair<double, double> a, std::pair<double, double> c, std::pair<double, double> b, double r0,
          double r1, double r2)
{
    Mask m(w, h);
    // The stroke is a row of 49 discs, which merge only while their spacing stays well below the
    // radius. A bow's curve of nearly 30 pixels puts them about 0.6 apart on average; a much
    // longer or thinner stroke would need more steps.
    const int steps = 48;
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        const double x = (1 - t) * (1 - t) * a.first + 2 * (1 - t) * t * c.first + t * t * b.first;
        const double y = (1 - t) * (1 - t) * a.second + 2 * (1 - t) * t * c.second + t * t * b.second;
        // The radius changes linearly in each half and is r1 at the middle. For 2.2, 2.8, 1.8 it
        // is 2.5 at t = 0.25 and 2.3 at t = 0.75.
        const double r = t < 0.5 ? r0 + (r1 - r0) * t * 2 : r1 + (r2 - r1) * (t - 0.5) * 2;
        m.ellipse(x, y, r, r);
    }
    return m;
}

// A one-pixel stroke from a to b; a fine one is laid on after the outline.
void thinLine(Sprite& s, double x0, double y0, double x1, double y1, Rgb c, bool fine = false)
{
    // The longer axis decides the number of steps, so samples lie less than a pixel apart and
    // leave no gap. From y 28 to 31, n is 4 and the samples 28, 28.75, 29.5, 30.25 and 31 fill
    // rows 28 to 31. The added one also keeps n above zero when both ends coincide.
    const int n = static_cast<int>(std::ceil(std::max(std::abs(x1 - x0), std::abs(y1 - y0)))) + 1;
    for (int i = 0; i <= n; ++i) {
        const double t = static_cast<double>(i) / n;
        const int x = static_cast<int>(std::floor(x0 + (x1 - x0) * t)), y = static_cast<int>(std::floor(y0 + (y1 - y0) * t));
        if (fine)
            s.fine(x, y, c);
        else
            s.dot(x, y, c);
    }
}

// ---- The hunter ----

// The hat is the same seen from every side; only the feather changes sides.
void hat(Sprite& s, double cx, double brimY, int featherSide)
{
    Mask crown = m40();
    crown.poly({{cx - 5.5, brimY}, {cx - 4, brimY - 5}, {cx, brimY - 6.5}, {cx + 4, brimY - 5}, {cx + 5.5, brimY}});
    Mask brim = m40();
    brim.ellipse(cx, brimY, 8, 1.8);
    Mask fea = m40();
    // featherSide is 1 for right and -1 for left. The feather is painted before the crown, which
    // then covers its root.
    fea.line(cx + featherSide * 3.5, brimY - 2.5, cx + featherSide * 8, brimY - 7.5, 1.0);
    s.paint(fea, feather);
    s.paint(crown, hatGreen);
    // The band is two full-width rows cut to the crown. The cast drops the fraction, so a brim at
    // 8 gives rows 6 and 7 and one at 7.5 gives rows 5 and 6.
    Mask band = only(m40().rect(0, static_cast<int>(brimY) - 2, 39, static_cast<int>(brimY) - 1), crown);
    s.paint(band, {{86, 60, 34}, {70, 48, 28}, {52, 36, 22}}, Sprite::NoLines);
    s.paint(brim, hatGreen);
}

void sideBody(Sprite& s)
{
    // Legs in stride: the far one behind, darker.
    s.paint(m40().line(17, 30, 14.5, 35.5, 1.9), trousersFar);
    s.paint(m40().ellipse(13.5, 37, 2.8, 1.5), boots);
    s.paint(m40().line(21, 30, 23.5, 35.5, 1.9), trousers);
    s.paint(m40().ellipse(25, 37, 3, 1.5), boots);
    Mask body = m40();
    // The ellipse rounds the shoulders. It joins the same mask as the coat, so both are painted as
    // one shape.
    body.poly({{14, 18}, {24, 18}, {26.5, 32}, {12.5, 32}}).ellipse(19, 19.5, 5.5, 3);
    s.paint(body, coat);
    s.paint(only(m40().rect(0, 26, 39, 27), body), belt, Sprite::NoLines);
    s.flat(m40().rect(21, 26, 22, 27), gold.base);
    s.paint(m40().ellipse(20.5, 12, 4.6, 4.6), skin);
    s.paint(only(m40().ellipse(16.8, 12.5, 2.6, 3.8), m40().ellipse(20.5, 12, 4.6, 4.6)), hair, Sprite::NoLines);
    // The head's ellipse ends at x = 20.5 + 4.6 = 25.1, so these two pixels in column 25 form the
    // nose at its edge.
    s.dot(25, 12, skin.base);
    s.dot(25, 13, skin.lo);
    s.dot(23, 11, eyeDark);
    s.dot(23, 14, skin.lo);
    hat(s, 20, 8, -1);
}

// Serves both the front and the back view: legs, coat and belt are shared, while back leaves out
// buckle, buttons and face and puts the feather on the other side.
void frontBody(Sprite& s, bool back)
{
    s.paint(m40().rect(15, 30, 18, 35), trousers);
    s.paint(m40().rect(21, 30, 24, 35), trousers);
    // Corners given to rect are inclusive, so the cut takes a single pixel off the boot's outer
    // upper corner.
    s.paint(m40().rect(14, 35, 18, 37).cut(m40().rect(14, 35, 14, 35)), boots);
    s.paint(m40().rect(21, 35, 25, 37).cut(m40().rect(25, 35, 25, 35)), boots);
    Mask body = m40();
    body.poly({{13, 18}, {26, 18}, {28, 32}, {11, 32}}).ellipse(19.5, 19.5, 8, 3);
    s.paint(body, coat);
    s.paint(only(m40().rect(0, 26, 39, 27), body), belt, Sprite::NoLines);
    if (back) {
        thinLine(s, 19.5, 28, 19.5, 31, coat.lo);
    } else {
        thinLine(s, 19.5, 21, 19.5, 25, coat.lo);
        thinLine(s, 19.5, 28, 19.5, 31, coat.lo);
        s.flat(m40().rect(18, 26, 21, 27), gold.base);
        s.dot(18, 26, gold.hi);
        s.dot(20, 22, gold.base);
        s.dot(20, 24, gold.base);
    }
    Mask head = m40();
    head.ellipse(19.5, 12, 5, 4.8);
    if (back) {
        // The head is painted twice. The ears reach inside it, the left one from x 13.3 to 15.9
        // while the head begins at 14.5, and the second pass covers their inner parts so that just
        // the outer rims show.
        s.paint(head, hair);
        s.paint(m40().ellipse(14.6, 12.5, 1.3, 1.8), skin);
        s.paint(m40().ellipse(24.4, 12.5, 1.3, 1.8), skin);
        s.paint(head, hair, Sprite::NoLines);
    } else {
        s.paint(head, skin);
        s.paint(only(m40().rect(14, 8, 15, 13).rect(24, 8, 25, 13), head), hair, Sprite::NoLines);
        s.dot(17, 12, eyeDark);
        s.dot(22, 12, eyeDark);
        s.dot(17, 11, skin.lo);
        s.dot(22, 11, skin.lo);
        s.dot(19, 15, skin.lo);
        s.dot(20, 15, skin.lo);
    }
    hat(s, 19.5, 7.5, back ? -1 : 1);
}

void arm(Sprite& s, double x0, double y0, double x1, double y1, bool far = false)
{
    s.paint(m40().line(x0, y0, x1, y1, 1.8), far ? coatFar : coat);
}

void hand(Sprite& s, double x, double y)
{
    s.paint(m40().ellipse(x, y, 1.7, 1.7), skin);
}

Sprite hunterSword(int direction)
{
    Sprite s(40, 40);
    switch (direction) {
    case 2:  // down: sword hangs in the right hand, point to the ground
        frontBody(s, false);
        arm(s, 27, 19.5, 29, 27);
        hand(s, 29.5, 28.5);
        arm(s, 12, 19.5, 10.5, 26.5);
        s.paint(m40().rect(9, 28, 11, 29), bowWood);
        s.paint(m40().rect(7, 30, 13, 31), gold);
        s.paint(m40().rect(9, 32, 11, 37).poly({{9, 37.5}, {12, 37.5}, {10.5, 39.8}}), steel);
        // The hand follows the grip so that it closes over it; painted earlier, it would vanish
        // under the hilt.
        hand(s, 10.5, 28);
        break;
    case 4:  // up: seen from behind, sword raised
        frontBody(s, true);
        arm(s, 12, 19.5, 10.5, 27);
        hand(s, 10.5, 28.5);
        s.paint(m40().rect(28, 1, 30, 9).poly({{28, 1.5}, {31, 1.5}, {29.5, -0.8}}), steel);
        s.paint(m40().rect(26, 10, 32, 11), gold);
        arm(s, 26.5, 19.5, 29, 15);
        s.paint(m40().rect(28, 12, 30, 13), bowWood);
        hand(s, 29.5, 13.5);
        break;
    default:  // right; left is its mirror image
        sideBody(s);
        arm(s, 19, 19.5, 25, 23);
        s.paint(m40().rect(27, 22, 28, 24), bowWood);
        s.paint(m40().rect(29, 19, 30, 27), gold);
        s.paint(m40().poly({{31, 22}, {37, 22}, {39.8, 23.5}, {37, 25}, {31, 25}}), steel);
        hand(s, 26.5, 23);
        break;
    }
    return s;
}

// An arrow as the hunter holds it, from its tail along (dx, dy), laid on after the outline.
void nockedArrow(Sprite& s, int tailX, int tailY, int dx, int dy, int length)
{
    // length counts every pixel from tail to tip, the last three being the head. With tailX 21, dx
    // 1 and length 19, the shaft fills columns 21 to 36 and the head 37 to 39, the last column of
    // the canvas.
    for (int i = 0; i < length - 3; ++i)
        s.fine(tailX + dx * i, tailY + dy * i, shaftRamp.base);
    const int hx = tailX + dx * (length - 1), hy = tailY + dy * (length - 1);
    const Rgb head{60, 62, 70};
    for (int i = 0; i < 3; ++i)
        s.fine(hx - dx * i, hy - dy * i, i == 0 ? darkOutline : head);
    // Swapping dx and dy gives the sideways step for the barbs and the fletching. That holds for
    // steps along one axis, such as (1, 0) to (0, 1), but not for diagonals.
    s.fine(hx - dx * 2 + dy, hy - dy * 2 + dx, head);
    s.fine(hx - dx * 2 - dy, hy - dy * 2 - dx, head);
    s.fine(tailX + dy, tailY + dx, feather.base);
    s.fine(tailX - dy, tailY - dx, feather.base);
    s.fine(tailX + dx + dy, tailY + dy + dx, feather.lo);
    s.fine(tailX + dx - dy, tailY + dy - dx, feather.lo);
}

Sprite hunterBow(int direction)
{
    Sprite s(40, 40);
    switch (direction) {
    case 2:  // down: bow held level before him, drawn towards the chest
        frontBody(s, false);
        arm(s, 27, 19.5, 22, 30);
        arm(s, 12, 19.5, 17, 25);
        s.paint(tube(40, 40, {6.5, 29}, {19.5, 39}, {32.5, 29}, 1.0, 1.3, 1.0), bowWood);
        thinLine(s, 7, 29, 19.5, 25, bowString, true);
        thinLine(s, 32, 29, 19.5, 25, bowString, true);
        nockedArrow(s, 19, 24, 0, 1, 16);
        hand(s, 19.5, 25.5);
        hand(s, 19.5, 33.5);
        break;
    case 4:  // up: from behind, the bow raised before his head, which hides string and arrow
        // Unlike in the other views, the bow comes before the body, so that the head and hat cover
        // its middle.
        s.paint(tube(40, 40, {4.5, 10}, {19.5, -7.5}, {34.5, 10}, 1.0, 1.3, 1.0), bowWood);
        frontBody(s, true);
        arm(s, 12, 19.5, 9.5, 12);
        arm(s, 27, 19.5, 29.5, 12);
        hand(s, 9, 10.5);
        hand(s, 30, 10.5);
        break;
    default:  // right: bow arm out in front, the string drawn back to the cheek
        sideBody(s);
        // The arm drawing the string takes the darker ramp and goes beneath the bow, while the arm
        // holding the bow is painted after it.
        arm(s, 18.5, 19.5, 22.5, 22, true);
        s.paint(tube(40, 40, {29.5, 8}, {38, 22}, {29.5, 36}, 1.0, 1.4, 1.0), bowWood);
        thinLine(s, 29.5, 8.5, 22.5, 22, bowString, true);
        thinLine(s, 29.5, 35.5, 22.5, 22, bowString, true);
        nockedArrow(s, 21, 22, 1, 0, 19);
        arm(s, 19, 19.5, 30, 22);
        hand(s, 31.5, 22);
        hand(s, 22.5, 22);
        break;
    }
    return s;
}

// ---- The squirrel ----

void squirrelEye(Sprite& s, int x, int y)
{
    s.dot(x, y, eyeDark);
    s.dot(x, y + 1, eyeDark);
    s.dot(x + 1, y + 1, eyeDark);
    s.dot(x + 1, y, paleHighlight);
}

// A bushy tail along two curves: lit fur down its middle and a few darker strands.
void tail(Sprite& s, std::pair<double, double> a, std::pair<double, double> c1, std::pair<double, double> m,
          std::pair<double, double> c2, std::pair<double, double> b, double r0, double r1, double r2)
{
    // Two curves meet at m. Both have radius r1 there, so the outline shows no step; the first
    // grows from r0 to r1 by its middle and then holds it, the second tapers evenly to r2.
    Mask whole = tube(40, 40, a, c1, m, r0, r1, r1).add(tube(40, 40, m, c2, b, r1, (r1 + r2) / 2, r2));
    s.paint(whole, tailFur);
    // Moving the inner curve 0.8 pixels up and left puts the light fur on the side the light comes
    // from. The shift can carry it past the tail's edge, hence the cut to whole.
    const auto shift = [](std::pair<double, double> p) { return std::pair{p.first - 0.8, p.second - 0.8}; };
    Mask lit = tube(40, 40, shift(a), shift(c1), shift(m), r0 * 0.4, r1 * 0.45, r1 * 0.45)
                   .add(tube(40, 40, shift(m), shift(c2), shift(b), r1 * 0.45, r2 * 0.4, r2 * 0.3));
    lit.keepOnly(whole);
    s.paint(lit, {tailFur.hi, mix(tailFur.base, tailFur.hi, 0.5), tailFur.base}, Sprite::NoLines);
    // Strands go on about 12 in 100 of the remaining pixels, picked by a hash of the position.
    // Requiring the lower right neighbour to be in the tail keeps them off that edge.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            if (whole.get(x, y) && whole.get(x + 1, y + 1) && !lit.get(x, y) && hash2(x, y, 77) % 100 < 12)
                s.dot(x, y, mix(tailFur.base, tailFur.lo, 0.6));
}

void ear(Sprite& s, double bx, double by, double tipX, double tipY)
{
    Mask e = m40();
    e.poly({{bx - 2, by}, {tipX, tipY}, {bx + 2, by}});
    s.paint(e, fur);
    s.dot(static_cast<int>(tipX), static_cast<int>(tipY), fur.lo);
    s.dot(static_cast<int>(tipX), static_cast<int>(tipY) + 1, fur.lo);
}

Sprite squirrelSprite(int direction)
{
    Sprite s(40, 40);
    switch (direction) {
    case 2: {  // facing the player, sitting up, the tail rising behind
        // Seen from the front, the tail is farthest away and so is painted first.
        tail(s, {24, 33}, {38, 26}, {30, 9}, {28, 4}, {24, 7}, 4.0, 5.0, 2.2);
        s.paint(m40().ellipse(15.5, 36, 3, 1.5), fur);
        s.paint(m40().ellipse(24.5, 36, 3, 1.5), fur);
        Mask body = m40();
        body.ellipse(20, 27.5, 7, 8);
        s.paint(body, fur);
        s.paint(only(m40().ellipse(20, 29, 4, 6), body), belly, Sprite::NoLines);
        s.paint(m40().ellipse(17, 24, 1.8, 1.6), fur);
        s.paint(m40().ellipse(23, 24, 1.8, 1.6), fur);
        // The ears are rooted at y 12, below the top of the head at 16 - 5.5 = 10.5, so the head
        // painted afterwards hides their bases.
        ear(s, 15, 12, 14, 5);
        ear(s, 25, 12, 26, 5);
        s.paint(m40().ellipse(20, 16, 6.2, 5.5), fur);
        s.paint(m40().ellipse(20, 19.3, 3.2, 2.1), belly, Sprite::NoLines);
        squirrelEye(s, 16, 14);
        squirrelEye(s, 22, 14);
        s.dot(19, 18, noseDark);
        s.dot(20, 18, noseDark);
        break;
    }
    case 4: {  // from behind: no face, the tail rising from the back beside the head
        s.paint(m40().ellipse(15.5, 36, 3, 1.5), fur);
        s.paint(m40().ellipse(24.5, 36, 3, 1.5), fur);
        s.paint(m40().ellipse(21, 27.5, 7, 8), fur);
        thinLine(s, 22, 21, 22, 31, fur.lo);
        ear(s, 17, 13, 16, 6);
        ear(s, 27, 13, 28, 6);
        s.paint(m40().ellipse(22, 17, 6.2, 5.5), fur);
        s.paint(m40().ellipse(22, 19.5, 3.5, 2.2), furFar, Sprite::NoLines);
        // From behind, the tail is nearest to the viewer, so here it is painted last.
        tail(s, {19, 35}, {5, 34}, {8, 19}, {7, 5}, {15, 8}, 4.0, 4.8, 2.4);
        break;
    }
    default: {  // right, sitting up in profile; left is its mirror image
        tail(s, {17, 32}, {2, 28}, {9, 10}, {13, 2}, {19, 8}, 4.5, 5.8, 2.2);
        s.paint(m40().ellipse(28, 34, 2.5, 1.5), furFar);
        Mask body = m40();
        body.ellipse(24, 27, 6.5, 7.5);
        s.paint(body, fur);
        s.paint(only(m40().ellipse(28.5, 28, 3, 5.5), body), belly, Sprite::NoLines);
        s.paint(m40().ellipse(21, 31, 5, 4.5), fur);
        s.paint(m40().ellipse(25, 36, 4, 1.5), fur);
        s.paint(m40().line(29, 24, 31.5, 26, 1.3), fur);
        ear(s, 26, 13, 26, 6);
        Mask head = m40();
        // Skull and muzzle are joined in one mask before painting, so they are coloured as one
        // form with no seam between them.
        head.ellipse(28, 17, 5.5, 4.8).ellipse(32.5, 18.5, 2.6, 2.3);
        s.paint(head, fur);
        s.paint(only(m40().ellipse(31, 20.5, 3, 1.6), head), belly, Sprite::NoLines);
        squirrelEye(s, 29, 15);
        s.dot(35, 18, noseDark);
        break;
    }
    }
    return s;
}

// ---- The spruce ----

Mask tier(double apexY, double bottomY, double halfWidth)
{
    Pts pts{{20, apexY}, {20 + halfWidth, bottomY}};
    // The lower edge runs from right to left in a zigzag, two points to a tooth. A halfWidth of
    // 17.5 gives 7 teeth and 14 points 2.5 apart; odd ones are raised by 2.5, and the last, an
    // even one, lands on the left corner at x = 2.5. A halfWidth below 2.5 would give no teeth and
    // no left corner.
    const int teeth = static_cast<int>(halfWidth / 2.5);
    for (int i = 1; i <= 2 * teeth; ++i) {
        const double x = 20 + halfWidth - i * (2 * halfWidth) / (2 * teeth);
        pts.push_back({x, i % 2 ? bottomY - 2.5 : bottomY});
    }
    return m40().poly(pts);
}

// Needles: lit on the left, in shadow on the right, with short strokes of texture.
void paintTier(Sprite& s, const Mask& t, uint32_t seed)
{
    s.paint(t, needles);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            // Pixels at the upper left and lower right rims are skipped, so the texture leaves the
            // tier's edges as painted.
            if (!t.get(x, y) || !t.get(x + 1, y + 1) || !t.get(x - 1, y - 1))
                continue;
            const uint32_t r = hash2(x, y, seed) % 100;
            // The first matching case wins. On the right 45 in 100 pixels turn dark, on the left
            // 30 in 100 turn light. Values below 12 are caught there already, so the last case
            // acts only in columns 18 to 22.
            if (x > 22 && r < 45)
                s.dot(x, y, needles.lo);
            else if (x < 18 && r < 30)
                s.dot(x, y, needles.hi);
            else if (r < 12)
                s.dot(x, y, mix(needles.base, needles.lo, 0.6));
        }
}

void spruceTree(Sprite& s)
{
    s.paint(m40().rect(18, 32, 21, 38), bark);
    // Tiers go on from the bottom up, each overlapping the one below: the lowest starts at y 17,
    // under the next one's foot at 28. The differing seeds vary the texture from tier to tier.
    paintTier(s, tier(17, 35, 17.5), 11);
    paintTier(s, tier(11, 28, 14), 12);
    paintTier(s, tier(6, 20, 10.5), 13);
    paintTier(s, tier(2, 12, 6.5), 14);
}

void smallCone(Sprite& s, double cx, double cy)
{
    s.paint(m40().ellipse(cx, cy, 1.8, 2.3), coneRamp);
}

Sprite spruceSprite(int frame)
{
    Sprite s(40, 40);
    // The head is painted before the tree, so the slope of the top tier hides part of its left
    // side. Eyes and nose follow the tree.
    if (frame == 2) {
        // Peeking out from behind the top: head and ears only.
        ear(s, 24.5, 5, 24, 0.5);
        ear(s, 29, 5.5, 30, 1);
        s.paint(m40().ellipse(26.5, 7.5, 4, 3.4), fur);
        s.paint(m40().ellipse(27.5, 9.3, 2.2, 1.2), belly, Sprite::NoLines);
        spruceTree(s);
        squirrelEye(s, 26, 6);
        s.dot(29, 6, eyeDark);
        s.dot(29, 7, eyeDark);
        s.dot(27, 9, noseDark);
        return s;
    }
    // Here the tree comes first, because frame 3 puts the squirrel in front of it. Frames other
    // than 2 and 3 give the bare tree.
    spruceTree(s);
    if (frame == 3) {
        // Out on the top, arm raised with a cone.
        s.paint(tube(40, 40, {17, 12}, {10, 10}, {13, 2}, 2.2, 2.8, 1.8), tailFur);
        s.paint(m40().ellipse(20, 9.5, 3.6, 4), fur);
        s.paint(m40().ellipse(20.5, 10.5, 1.8, 2.5), belly, Sprite::NoLines);
        ear(s, 18, 3, 17.5, 0);
        ear(s, 22.5, 3, 23, 0);
        s.paint(m40().ellipse(20, 4.5, 3.2, 2.8), fur);
        s.dot(18, 4, eyeDark);
        s.dot(21, 4, eyeDark);
        s.dot(19, 6, noseDark);
        s.dot(20, 6, noseDark);
        s.paint(m40().line(22.5, 8, 26.5, 4.5, 1.1), fur);
        smallCone(s, 28, 3);
    }
    return s;
}

}  // namespace

Image hunter(Weapon weapon, int direction)
{
    Sprite s = weapon == Weapon::Sword ? hunterSword(direction) : hunterBow(direction);
    s.outline();
    // The drawing routines have no case for 3 and draw it facing right, so the flip here is what
    // makes it face left.
    if (direction == 3)
        s.mirror();
    return s.finish();
}

Image squirrel(int direction)
{
    Sprite s = squirrelSprite(direction);
    s.outline();
    if (direction == 3)
        s.mirror();
    return s.finish();
}

Image spruce(int frame)
{
    Sprite s = spruceSprite(frame);
    s.outline();
    return s.finish();
}

Image cone(int frame)
{
    // Frame 1 stands upright, narrow end up; the others are quarter turns of it.
    Sprite s(10, 10);
    Mask body(10, 10);
    body.where([](double x, double y) {
        // The range test must come before the square root, which would otherwise get a negative
        // number.
        const double u = (y - 5.0) / 4.4;  // -1 at the top, 1 at the bottom
        if (u < -1 || u > 1)
            return false;
        // An ellipse's half-width, narrowed towards the top: at u = -0.5 it is about 2.31, at u =
        // 0.5 about 2.71. The added 0.35 keeps both ends blunt instead of pointed.
        const double half = 2.9 * std::sqrt(1 - u * u) * (0.86 + 0.16 * u) + 0.35;
        return std::abs(x - 5.0) <= half;
    });
    s.paint(body, coneRamp, Sprite::NoLines);
    // Rows of scales: a dark edge under each row, bent down at the sides.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            if (!body.get(x, y))
                continue;
            // Subtracting more towards the sides makes a row's edge appear lower there: it is at y
            // 3 in column 4 but at y 4 in column 2. Adding 10 keeps the fmod argument positive, as
            // d can fall to -2.2, and the rows repeat every 2.5 pixels.
            const double d = (y + 0.5) - 0.6 * std::abs(x + 0.5 - 5.0);
            if (std::fmod(d + 10.0, 2.5) < 0.9)
                s.dot(x, y, mix(coneRamp.lo, darkOutline, 0.25));
        }
    s.outline();
    Image img = s.finish();
    // Makes frame - 1 quarter turns of the finished picture, so frame 1 stays upright and frame 4
    // gets three.
    for (int i = 1; i < frame; ++i)
        img = rotate90(img);
    return img;
}

Image arrow(int direction)
{
    // Drawn pointing right, then turned. Head and fletching are near-black, so that on the black
    // key of the right and up arrows they are not taken for the key; only the bottom-left corner,
    // a fletching pixel there, is left pure black to be the key.
    const bool blackKey = direction == 1 || direction == 4;
    Image img(15, 3, blackKey ? keyBlack : keyWhite);
    const Rgb shaft{128, 0, 0};
    for (int x = 1; x <= 11; ++x)
        img.at(x, 1) = shaft;
    for (int x = 12; x <= 14; ++x)
        img.at(x, 1) = darkOutline;
    img.at(12, 0) = darkOutline;
    img.at(12, 2) = darkOutline;
    img.at(0, 0) = darkOutline;
    img.at(1, 0) = darkOutline;
    img.at(0, 2) = darkOutline;
    img.at(1, 2) = darkOutline;
    img.at(0, 1) = darkOutline;
    switch (direction) {
    case 2: img = rotate90(img); break;
    case 3: img = mirrored(img); break;
    // One quarter turn takes right to down, so three take it to up. Both turns swap width and
    // height, giving a picture 3 wide and 15 high.
    case 4: img = rotate90(rotate90(rotate90(img))); break;
    default: break;
    }
    // The key pixel is set after turning because it belongs to the final bottom-left corner: (0,
    // 2) for right, (0, 14) for up. For down and left that corner is still the white background.
    if (blackKey)
        img.at(0, img.h - 1) = keyBlack;
    return img;
}

Image icon(int size)
{
    Sprite s = squirrelSprite(1);
    s.outline();
    const Image small = s.finish();
    Image out(size, size, keyWhite);
    // The enlargement is a whole number, so every source pixel becomes an equal square. Size 100
    // gives scale 2 and a margin of 10 on each side. Below 40 the scale stays 1 and off turns
    // negative, which crops the middle: size 32 gives -4 and shows columns 4 to 35.
    const int scale = size / 40 > 0 ? size / 40 : 1;
    const int off = (size - 40 * scale) / 2;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const int sx = (x - off) / scale, sy = (y - off) / scale;
            // The comparison with off is needed because integer division rounds towards zero: with
            // off 10 and scale 2, x = 9 gives sx 0 and would repeat the first column in the
            // margin.
            if (x >= off && y >= off && sx < 40 && sy < 40)
                out.at(x, y) = small.at(sx, sy);
        }
    return out;
}

}
