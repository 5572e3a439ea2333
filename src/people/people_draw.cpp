// The people's figures: walking, standing (also while lifted) and fading in.
#include <cmath>

#include "gfx/pen.h"
#include "gfx/view.h"
#include "people/person.h"
#include "world/entity.h"

#include <allegro.h>

namespace {

struct Rgb8 {
    int r, g, b;
};

constexpr Rgb8 kBody = {255, 255, 255};
constexpr Rgb8 kHead = {128, 0, 128};
constexpr Rgb8 kFace = {64, 0, 64};
constexpr Rgb8 kGlint = {255, 255, 255};

// The walking figure's parts, in world units at the pen's step scale.
constexpr double kWalkReach = 5.0;     // the head, one forward of the body and 4 across
constexpr double kHipHeight = 5.0;
constexpr double kLimbLength = 5.0;
constexpr double kLegHalfBase = 1.5;
constexpr double kArmHalfBase = 1.0;
constexpr double kLimbHalfTip = 1.0;
constexpr double kBodyHalfWidth = 1.5;
constexpr double kBodyLength = 5.0;
// The legs swing from -45 to +45 degrees over one stride.
constexpr double kSwingPerUnit = 5.0;
constexpr double kSwingBack = 45.0;

// A standing figure is one widening box with the head above it.
constexpr double kStandHalfBase = 2.0;
constexpr double kStandLength = 9.0;
constexpr double kStandHalfTop = 3.0;
constexpr double kStandHeadHeight = 12.0;
constexpr double kStandReach = 17.0;   // the top of the head, 12 + 4 above the feet

constexpr double kHeadRadius = 4.0;
constexpr double kFaceRadius = 2.5;
constexpr double kGlintHeading = -45.0;   // up and to the left

struct HeadShape {
    int sides;
    double glint_offset;
    double glint_radius;
};
constexpr HeadShape kHeadShape = {.sides = 6, .glint_offset = 2.5, .glint_radius = 0.75};
// A person still fading in has a coarser head.
constexpr HeadShape kAppearingHeadShape = {.sides = 5, .glint_offset = 3.0, .glint_radius = 1.0};

// A colour dimmed by the fade-in progress, each component truncated, so it rises from black.
void colour(Rgb8 c, double p)
{
    pen_set_colour(makecol(static_cast<int>(c.r * p), static_cast<int>(c.g * p),
                           static_cast<int>(c.b * p)));
}

void pen_at_feet(double screen_x, double y)
{
    pen_move_to(screen_x, band_top + y);
    pen_set_heading(0.0);
}

void head(const HeadShape& shape, double p)
{
    pen_turn(90.0);
    colour(kHead, p);
    draw_ngon(kHeadRadius, shape.sides);
    colour(kFace, p);
    draw_ngon(kFaceRadius, shape.sides);
    pen_set_heading(kGlintHeading);
    pen_forward(shape.glint_offset);
    colour(kGlint, p);
    draw_ngon(shape.glint_radius, 3);
}

// Two limbs swung a degrees either way from the pen's heading.
void limbs(double a, double half_base)
{
    pen_push();
    pen_turn(a);
    draw_box(half_base, kLimbLength, kLimbHalfTip);
    pen_pop();
    pen_push();
    pen_turn(-a);
    draw_box(half_base, kLimbLength, kLimbHalfTip);
    pen_pop();
}

void standing_figure(double screen_x, double y, const HeadShape& shape, double p)
{
    if (view_misses(screen_x, band_top + y, kStandReach))
        return;
    pen_at_feet(screen_x, y);
    colour(kBody, p);
    draw_box(kStandHalfBase, kStandLength, kStandHalfTop);
    pen_forward(kStandHeadHeight);
    head(shape, p);
}

}  // namespace

void person_draw_walking(Entity* e, double screen_x, double y)
{
    if (view_beside(screen_x, kWalkReach))
        return;
    const double a = kSwingPerUnit * std::fmod(e->x, kPersonStride) - kSwingBack;
    pen_at_feet(screen_x, y);
    pen_set_mirror_x(person_dir(*e) == -1);
    colour(kBody, 1.0);
    pen_forward(kHipHeight);
    pen_turn(180.0);
    limbs(a, kLegHalfBase);
    pen_turn(180.0);
    draw_box(kBodyHalfWidth, kBodyLength, kBodyHalfWidth);
    pen_forward(kBodyLength);
    pen_turn(180.0);
    limbs(a, kArmHalfBase);
    pen_turn(180.0);
    pen_step(1.0, 2.0);   // the head sits a little forward
    pen_set_mirror_x(0);
    head(kHeadShape, 1.0);
}

void person_draw_standing(Entity*, double screen_x, double y)
{
    standing_figure(screen_x, y, kHeadShape, 1.0);
}

void person_draw_appearing(Entity* e, double screen_x, double y)
{
    standing_figure(screen_x, y, kAppearingHeadShape, person_fade(*e));
}
