// The ten clouds of the backdrop: placing, drifting, wrapping, turning and drawing them.
#include "landscape/backdrop.h"

#include "gfx/pen.h"
#include "gfx/view.h"
#include "sortie/palette.h"
#include "world/rng.h"
#include "world/world.h"

Cloud clouds[kCloudCount];

namespace {

// What the clouds of one row share.
struct CloudRowRule {
    double wrap_x;         // a cloud beyond it starts again at the left
    double puff_scale;     // size of the puffs
    double divisor;        // parallax and drift: a further row moves less
    double base_height;    // mean height above the ground line
    double start_spread;   // how far left of the start line a wrapped cloud may begin
    double height_spread;
    int colour;            // palette entry
};

// Indexed by CloudRow: near, middle, far.
constexpr CloudRowRule kCloudRows[] = {
    {.wrap_x = 5756.8, .puff_scale = 4.0, .divisor = 3.0, .base_height = 310.0,
     .start_spread = 500.0, .height_spread = 60.0, .colour = kPaletteCloudLow},
    {.wrap_x = 6406.4, .puff_scale = 2.0, .divisor = 4.0, .base_height = 175.0,
     .start_spread = 500.0, .height_spread = 30.0, .colour = kPaletteCloudMiddle},
    {.wrap_x = 7038.08, .puff_scale = 0.5, .divisor = 5.0, .base_height = 100.0,
     .start_spread = 1000.0, .height_spread = 20.0, .colour = kPaletteCloudHigh},
};
static_assert(sizeof(kCloudRows) / sizeof(kCloudRows[0]) == CLOUD_ROW_COUNT);

// The row of each cloud record.
constexpr CloudRow kCloudRowOf[] = {
    CLOUD_ROW_FAR, CLOUD_ROW_FAR, CLOUD_ROW_FAR, CLOUD_ROW_FAR, CLOUD_ROW_FAR,
    CLOUD_ROW_MIDDLE, CLOUD_ROW_MIDDLE, CLOUD_ROW_MIDDLE,
    CLOUD_ROW_NEAR, CLOUD_ROW_NEAR,
};
static_assert(sizeof(kCloudRowOf) / sizeof(kCloudRowOf[0]) == kCloudCount);

constexpr double kDrift = 3.0;            // cloud units per tick before the row's divisor
constexpr double kWrapStartPerScale = 750.0;   // a wrapped cloud starts this far left, times puff scale
constexpr double kPuffRadiusMin = 10.0;
constexpr double kPuffRadiusSpread = 20.0;
constexpr double kPuffLiftSpread = 20.0;
constexpr double kSpinSpread = 0.05;      // degrees per tick, either way
constexpr int kPuffSidesMin = 7;
constexpr int kPuffSidesMax = 9;

double cloud_height(const CloudRowRule& rule)
{
    return (rng_unit(rng_current) - 0.5) * rule.height_spread + rule.base_height;
}

// New puffs; neighbouring puffs turn in opposite directions.
void cloud_shape(Cloud* c)
{
    const CloudRowRule& rule = kCloudRows[c->row];
    double spin = (rng_unit(rng_current) - 0.5) * kSpinSpread;
    for (int i = 0; i < kCloudPuffs; ++i) {
        c->radius[i] = (rng_unit(rng_current) * kPuffRadiusSpread + kPuffRadiusMin) * rule.puff_scale;
        c->sides[i] = rng_int(rng_current, kPuffSidesMin, kPuffSidesMax);
        c->lift[i] = rng_unit(rng_current) * kPuffLiftSpread * rule.puff_scale;
        c->turn[i] = 0.0;
        c->spin[i] = spin;
        spin = -spin;
    }
}

// How far from its first point a cloud's puffs can reach: the walk across the puffs, each
// lifted and as wide as its radius either side.
double cloud_reach(const Cloud& c)
{
    double reach = 0.0;
    for (int i = 0; i < kCloudPuffs; ++i)
        reach += 2.0 * c.radius[i] + c.lift[i];
    return reach;
}

}  // namespace

void clouds_setup()
{
    for (int i = 0; i < kCloudCount; ++i) {
        Cloud* c = &clouds[i];
        c->row = kCloudRowOf[i];
        const CloudRowRule& rule = kCloudRows[c->row];
        c->x = rng_unit(rng_current) * rule.wrap_x;
        c->y = cloud_height(rule);
        cloud_shape(c);
    }
}

void clouds_update()
{
    for (Cloud& c : clouds) {
        const CloudRowRule& rule = kCloudRows[c.row];
        c.x += kDrift / rule.divisor;
        if (c.x > rule.wrap_x) {
            c.x = -(rule.puff_scale * kWrapStartPerScale) - rng_unit(rng_current) * rule.start_spread;
            c.y = cloud_height(rule);
            cloud_shape(&c);
        }
        for (int i = 0; i < kCloudPuffs; ++i)
            c.turn[i] += c.spin[i];
    }
}

void clouds_draw_row(int row, double k)
{
    const CloudRowRule& rule = kCloudRows[row];
    // Clouds never flash with the sky.
    pen_set_colour(palette[rule.colour]);
    for (const Cloud& c : clouds) {
        if (c.row != row)
            continue;
        const double x = (c.x * k - scroll_x) / rule.divisor;
        const double y = band_top + kGroundTop - k * c.y;
        if (view_misses(x, y, cloud_reach(c)))
            continue;
        pen_move_to(x, y);
        pen_step(c.radius[0], 0.0);
        for (int i = 0; i < kCloudPuffs; ++i) {
            pen_push();
            pen_step(0.0, c.lift[i]);
            pen_turn(c.turn[i]);
            draw_ngon(c.radius[i], c.sides[i]);
            pen_pop();
            pen_step(c.radius[i], 0.0);
        }
    }
}
