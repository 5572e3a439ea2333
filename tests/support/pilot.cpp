// The scripted pilot: proportional aims for speed, reached by holding or releasing thrust,
// the way a player taps the arrow keys.
#include "support/pilot.h"

#include <algorithm>
#include <cmath>

#include "saucer/saucer.h"
#include "shell/input.h"
#include "world/kinds.h"

namespace {

constexpr double kDeadBand = 0.03;        // speed error ignored, to stop thrust flicker
constexpr double kCruiseVx = 2.0;         // above this the gear will not come out
constexpr double kSpeedPerUnit = 0.03;    // wanted speed per unit of distance to the goal
constexpr double kDescentVy = 0.6;        // a gentle touchdown: well below a hard impact
constexpr double kOverTarget = 4.0;       // close enough over the landing x to go down
constexpr double kSettledVx = 0.3;
constexpr double kGroundStrikeY = 405.0;  // where side shots meet the ground
constexpr double kSideShotSpeed = 6.0;
constexpr double kMuzzleClearance = 19.0;
constexpr int kShotLife = 200;

int toward(double speed, double wanted, int less, int more)
{
    if (speed < wanted - kDeadBand)
        return more;
    if (speed > wanted + kDeadBand)
        return less;
    return 0;
}

}  // namespace

int pilot_buttons(const PilotGoal& goal)
{
    const double dx = goal.x - saucer.x;
    if (saucer.landed) {
        // A landed saucer cannot move sideways: lift off first, unless this is the place.
        if (goal.mode == PILOT_LAND && std::fabs(dx) < kOverTarget)
            return 0;
        return BUTTON_UP;
    }
    int mask = 0;
    if (goal.mode == PILOT_DASH) {
        mask = dx < 0.0 ? BUTTON_LEFT : BUTTON_RIGHT;
    } else {
        const double wanted_vx = std::clamp(dx * kSpeedPerUnit, -kCruiseVx, kCruiseVx);
        mask = toward(saucer.vx, wanted_vx, BUTTON_LEFT, BUTTON_RIGHT);
    }

    double wanted_vy = std::clamp((goal.altitude - saucer.y) * kSpeedPerUnit, -2.0, 2.0);
    if (goal.mode == PILOT_LAND && std::fabs(dx) < kOverTarget && std::fabs(saucer.vx) < kSettledVx)
        wanted_vy = kDescentVy;
    mask |= toward(saucer.vy, wanted_vy, BUTTON_UP, BUTTON_DOWN);
    return mask;
}

void pilot_side_shot(int gun, double* x, double* y, double* vx, double* vy)
{
    const double heading = gun == 1 ? saucer.tilt - 90.0 : saucer.tilt + 90.0;
    const double reach = std::fabs(saucer.scale * saucer.gun_offset) + kMuzzleClearance;
    double dx = 0.0;
    double dy = 0.0;
    polar_to_velocity(heading, reach, &dx, &dy);
    polar_to_velocity(heading, kSideShotSpeed, vx, vy);
    *vx += saucer.vx;
    *vy += saucer.vy;
    *x = saucer.x + dx;
    *y = saucer.y + dy;
}

double pilot_side_shot_ground_x(int gun)
{
    double x0 = 0.0;
    double y0 = 0.0;
    double vx = 0.0;
    double vy = 0.0;
    pilot_side_shot(gun, &x0, &y0, &vx, &vy);
    if (vy <= 0.0)
        return -1.0;
    const double ticks = (kGroundStrikeY - y0) / vy;
    if (ticks > kShotLife)
        return -1.0;
    return x0 + vx * ticks;
}
