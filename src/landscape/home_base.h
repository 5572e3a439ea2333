// The home base at the right end of the world, where rescued people are lifted out.
#pragma once

constexpr double kHomeBaseX = 4224.0;

enum : int { HOME_BASE_ACTIVE = 0, HOME_BASE_BLOCKED = 1, HOME_BASE_IDLE = 2 };

// One record for the whole run; nothing resets it between games: its state and voice are
// recomputed every tick, and game_reset stops the voice.
struct HomeBase {
    double x;       // the pad's centre
    double y;       // the pad's top surface
    int state;      // HOME_BASE_ACTIVE, _BLOCKED or _IDLE
    int beam_voice; // looping beam voice, -1 when none
};
extern HomeBase home_base;

// The pad's light colour (r, g, b), animated while people are lifted; the beam sparks take
// their colour from it. Starts at (32, 32, 32); nothing resets it between games.
inline float home_base_light[3] = {32.0f, 32.0f, 32.0f};

void home_base_update();
void home_base_draw();
void home_base_stop_beam();
// -1 when the beam is on and x lies within 50 of the pad's centre; the first person of a
// group caught raises the alert level.
int home_base_beam_test(double x);
