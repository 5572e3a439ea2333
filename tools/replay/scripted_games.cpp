// Two scripted games for the regression recordings: a duel on hard (drops onto the ground at
// vertical speeds either side of a hard impact, a crash at full speed, a hard landing, the
// chopper and a jet shot down by the side guns) and landings on easy at a spread of distances
// from the people let out of a prison, either side of the reach of the saucer's call, and by
// the home base at the edge of its working range.
#include "replay/scripted_games.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "enemies/chopper.h"
#include "enemies/jets.h"
#include "landscape/home_base.h"
#include "people/people.h"
#include "people/prisons.h"
#include "play/replay.h"
#include "replay/game_steps.h"
#include "saucer/saucer.h"
#include "shell/input.h"
#include "sortie/difficulty.h"
#include "world/entity.h"
#include "world/world.h"

#include <allegro.h>

namespace {

constexpr uint32_t kDuelSeed = 77001;
constexpr uint32_t kReachSeed = 77002;
constexpr double kThrustStep = 0.06;   // speed change of a held direction per tick
constexpr double kDampStep = 0.01;     // speed lost per tick with neither held
constexpr double kDropHeight = 250.0;  // above the line where the gear starts to come out
constexpr double kGearHeight = 300.0;  // low enough for the gear to come out
constexpr int kShotLife = 200;

void hold(int mask)
{
    scenario_release_all();
    scenario_hold_buttons(mask);
    game_step();
}

// Hovers still at (x, altitude): in place, and with no speed left on either axis.
bool settle_at(double x, double altitude)
{
    const PilotGoal goal = {.mode = PILOT_HOVER, .x = x, .altitude = altitude};
    const auto still = [&] {
        return std::fabs(saucer.x - x) < 3.0 && std::fabs(saucer.y - altitude) < 3.0 &&
               std::fabs(saucer.vx) < 0.05 && std::fabs(saucer.vy) < 0.05;
    };
    if (!game_fly(goal, still, 3000))
        return false;
    for (int t = 0; t < 20 && (saucer.vx != 0.0 || saucer.vy != 0.0); ++t)
        hold(0);
    return saucer.vx == 0.0 && saucer.vy == 0.0;
}

// From standing still in the air, `down` ticks of down thrust and then `coast` ticks without
// give the vertical speed 0.06 down - 0.01 coast exactly; up and down held together keep it
// to the ground. `side` is held all the way: the tilt keeps the gear in, and holding it long
// enough reaches full speed. Returns the vertical speed at the impact, or -1.
double drop(int side, int down, int coast)
{
    for (int t = 0; t < down; ++t)
        hold(side | BUTTON_DOWN);
    for (int t = 0; t < coast; ++t)
        hold(side);
    for (int t = 0; t < 600; ++t) {
        const double before = saucer.vy;
        hold(side | BUTTON_UP | BUTTON_DOWN);
        if (saucer.vy < 0.0)
            return before;
    }
    return -1.0;
}

// Where a side shot (gun 1 left, 2 right) fired now would come closest to a target moving in
// a straight line, within the shot's life.
double shot_miss(int gun, double tx, double ty, double tvx, double tvy)
{
    double x0 = 0.0;
    double y0 = 0.0;
    double vx = 0.0;
    double vy = 0.0;
    pilot_side_shot(gun, &x0, &y0, &vx, &vy);
    double nearest = 1e9;
    for (int t = 1; t < kShotLife; ++t) {
        const double sx = x0 + vx * t;
        const double sy = y0 + vy * t;
        nearest = std::min(nearest, std::hypot(sx - (tx + tvx * t), sy - (ty + tvy * t)));
    }
    return nearest;
}

// The side guns fired at whatever a shot fired now would strike: the chopper out of its
// hangar and not yet falling, a whole jet in the air.
int guns_at_targets()
{
    int mask = 0;
    for (int gun = 1; gun <= 2; ++gun) {
        bool fire = false;
        if (chopper.active && chopper.left_hangar && !chopper.falling && chopper.spin_up == 0)
            fire = shot_miss(gun, chopper.x, chopper.y, chopper.vx, chopper.vy) < 8.0;
        for (const Jet& jet : jets) {
            if (jet.active && !jet.dying && jet.respawn_wait == 0)
                fire = fire || shot_miss(gun, jet.x, jet.y, jet.dir * jet.speed, jet.vy) < 15.0;
        }
        if (fire)
            mask |= gun == 1 ? BUTTON_FIRE_LEFT : BUTTON_FIRE_RIGHT;
    }
    return mask;
}

bool fail(std::string* error, const char* what)
{
    *error = what;
    return false;
}

struct Drop {
    double x;      // where it starts from
    int side;      // held all the way down
    int down, coast;
};

bool make_duel(const char* path, std::string* error)
{
    session_start(game_start_of(kDuelSeed, DIFFICULTY_HARD), path);
    if (!game_enter_from_title())
        return fail(error, "the game did not start");

    // Three drops at full speed just softer than a hard impact bounce off the ground; the
    // fourth, just harder, crashes the saucer.
    static constexpr Drop kDrops[] = {
        {.x = 3300.0, .side = BUTTON_RIGHT, .down = 21, .coast = 5},   // 1.21
        {.x = 3900.0, .side = BUTTON_LEFT, .down = 21, .coast = 3},    // 1.23
        {.x = 3300.0, .side = BUTTON_RIGHT, .down = 21, .coast = 2},   // 1.24
        {.x = 3900.0, .side = BUTTON_LEFT, .down = 21, .coast = 0},    // 1.26
    };
    for (const Drop& d : kDrops) {
        if (!settle_at(d.x, kDropHeight))
            return fail(error, "the saucer did not settle for a drop");
        const double impact = drop(d.side, d.down, d.coast);
        std::printf("drop: impact at %.4f, vx %.3f, damage %d\n", impact, saucer.vx, saucer.damage);
        if (impact < 0.0)
            return fail(error, "a drop did not reach the ground");
    }
    if (saucer.damage == 0)
        return fail(error, "the hardest drop did not crash the saucer");
    const int left = saucers_left;
    for (int t = 0; t < 3000 && !(saucers_left < left && saucer.damage == 0); ++t)
        hold(0);
    if (saucer.damage != 0)
        return fail(error, "no next saucer came in");

    // A hard landing on the gear.
    if (!settle_at(3600.0, kGearHeight) || saucer.gear != kSaucerGearDown)
        return fail(error, "the saucer did not settle with its gear down");
    for (int t = 0; t < 22; ++t)
        hold(BUTTON_DOWN);
    bool landed = false;
    for (int t = 0; t < 300 && !landed; ++t) {
        hold(BUTTON_UP | BUTTON_DOWN);
        landed = saucer.landed != 0;
    }
    std::printf("hard landing: sink %.3f\n", saucer.sink);
    if (!landed)
        return fail(error, "the hard landing did not land");
    for (int t = 0; t < 30; ++t)
        hold(0);

    // The alert raised twice: the chopper spins up in its hangar and the first jet comes in.
    // The saucer is made immune, or the risen guns shoot it down long before: the chopper
    // then patrols instead of hunting it, at the height the saucer waits at.
    game_debug_key(KEY_I, 'I');
    game_debug_key(KEY_A, 'A');
    game_debug_key(KEY_A, 'A');
    bool chopper_down = false;
    bool jet_down = false;
    int quiet = 0;
    for (int t = 0; t < 6000; ++t) {
        int mask = pilot_buttons({.mode = PILOT_HOVER, .x = 3400.0, .altitude = 240.0});
        if (!saucer.landed)
            mask |= guns_at_targets();
        scenario_release_all();
        scenario_hold_buttons(mask);
        game_step();
        chopper_down = chopper_down || chopper.falling;
        for (const Jet& jet : jets)
            jet_down = jet_down || jet.dying;
        if (saucer.damage != 0 && saucers_left < 0)
            return fail(error, "the saucers were lost in the duel");
        // Once both fell, a little more for the chopper's whole fall and the jet's.
        if (chopper_down && jet_down && !chopper.falling && ++quiet > 200)
            return true;
    }
    std::printf("chopper down %d, jet down %d\n", chopper_down, jet_down);
    return fail(error, "the chopper and a jet were not both shot down");
}

// How many people are outside, walking or standing.
int people_outside()
{
    int n = 0;
    for (Entity* e = mid_pool_first(); e; e = entity_next(e))
        n += e->kind == &person_walk_kind || e->kind == &person_stand_kind;
    return n;
}

// The x of the rightmost person within 500 of the door: the near edge of the crowd let out.
double crowd_edge(double door)
{
    double x = door;
    for (Entity* e = mid_pool_first(); e; e = entity_next(e)) {
        if ((e->kind == &person_walk_kind || e->kind == &person_stand_kind) && std::fabs(e->x - door) < 500.0)
            x = std::max(x, e->x);
    }
    return x;
}

// How many people stand within 550 to 750 of the saucer, printed with their distances.
int near_the_reach()
{
    int n = 0;
    std::printf("landed at %.1f:", saucer.x);
    for (Entity* e = mid_pool_first(); e; e = entity_next(e)) {
        const double d = std::fabs(e->x - saucer.x);
        if ((e->kind == &person_walk_kind || e->kind == &person_stand_kind) && d > 550.0 && d < 750.0) {
            std::printf(" %.0f", d);
            ++n;
        }
    }
    std::printf("\n");
    return n;
}

bool make_reach(const char* path, std::string* error)
{
    session_start(game_start_of(kReachSeed, DIFFICULTY_EASY), path);
    if (!game_enter_from_title())
        return fail(error, "the game did not start");
    // The prison nearest the middle of the world: room to land beside its crowd.
    int target = 0;
    for (int i = 1; i < prison_count; ++i)
        if (std::fabs(prisons[i].x - kWorldWidth / 2) < std::fabs(prisons[target].x - kWorldWidth / 2))
            target = i;
    Prison& prison = prisons[target];
    const double door = prison.x - 15.0;
    if (!game_fly({.mode = PILOT_DASH, .x = door - 400.0}, [&] { return prison.opened != 0; }, 3000, door))
        return fail(error, "the prison did not open");
    if (!game_fly({.mode = PILOT_HOVER, .x = door + 900.0, .altitude = 200.0},
                  [&] { return people_outside() >= 8; }, 3000))
        return fail(error, "too few people came out");

    // Landings to the right of the crowd, its near edge at these distances.
    static constexpr double kOffsets[] = {600.0, 700.0, 625.0, 655.0, 640.0, 680.0, 615.0, 665.0};
    int near = 0;
    for (const double offset : kOffsets) {
        const double x = crowd_edge(door) + offset;
        if (!game_fly({.mode = PILOT_LAND, .x = x, .altitude = 300.0}, [] { return saucer.landed != 0; }, 3000))
            return fail(error, "a landing did not come off");
        near += near_the_reach();
        for (int t = 0; t < 150; ++t)
            hold(0);
        if (!game_fly({.mode = PILOT_HOVER, .x = saucer.x, .altitude = 300.0},
                      [] { return saucer.y < 320.0; }, 500))
            return fail(error, "the saucer did not lift off");
    }
    if (near < 8)
        return fail(error, "too few people stood near the edge of the call");
    // Just inside the home base's working range on either side of its pad.
    for (const double offset : {190.0, -194.0}) {
        if (!game_fly({.mode = PILOT_LAND, .x = home_base.x + offset, .altitude = 300.0},
                      [] { return saucer.landed != 0; }, 3000))
            return fail(error, "a landing by the home base did not come off");
        for (int t = 0; t < 100; ++t)
            hold(0);
    }
    return true;
}

}  // namespace

bool scripted_game_make(const std::string& kind, const char* path, std::string* error)
{
    game_steps_reset();
    if (kind == "duel")
        return make_duel(path, error);
    if (kind == "reach")
        return make_reach(path, error);
    *error = "no game called " + kind;
    return false;
}
