// A scripted pilot for tests and tools that play whole games: it turns a goal (hover at a
// point, or land at an x) into the ButtonMask a player would hold on this tick, from the
// saucer's state alone.
//
//   PilotGoal goal = {.mode = PILOT_LAND, .x = 3000.0};
//   while (!saucer.landed) {
//       scenario_release_all();
//       scenario_hold_buttons(pilot_buttons(goal));
//       scenario_tick();
//   }
#pragma once

enum PilotMode : int {
    PILOT_HOVER,   // fly to (x, altitude) and stay there
    PILOT_LAND,    // fly to x at the approach altitude, settle straight down and stay landed
    PILOT_DASH,    // full thrust towards x at the altitude: the saucer leans over, so its
                   // side guns shoot down at the ground ahead
};

struct PilotGoal {
    PilotMode mode;
    double x;
    double altitude = 300.0;   // hover height, or the approach height of a landing
};

// The held controls (BUTTON_* bits) that steer the saucer towards the goal this tick.
int pilot_buttons(const PilotGoal& goal);

// Where a side-gun shot (gun 1 left, 2 right) fired now would start, and its velocity.
void pilot_side_shot(int gun, double* x, double* y, double* vx, double* vy);

// Where a side-gun shot (gun 1 left, 2 right) fired now would strike the ground line, or a
// negative number when it would not come down before its life ends.
double pilot_side_shot_ground_x(int gun);
