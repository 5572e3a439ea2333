// The busiest game the benchmark plays: hard, the alert raised to the top so that every enemy
// is awake, a pilot that patrols the world with all three guns firing, a wave of the biggest
// bursts every few ticks to keep the pools full, and the saucer kept whole throughout.
#pragma once
#include "shell/loop.h"

// Settings, pen, colours and seeds as the game has them at start-up, on a draw buffer the
// caller has made; the game screen is not entered yet.
void scene_prepare();
// Enters the game screen and raises the alert to the top.
void scene_enter_game();
// One logic tick of the scene, as the main loop runs it when it keeps up.
void scene_tick(int tick);
// The loop whose frame step draws the game screen.
Loop& scene_loop();
// Leaves the game screen.
void scene_leave();

struct SceneFacts {
    unsigned game_seed;
    int alert_level;
    int burst_every;     // ticks between burst waves
    double west_most, east_most;   // where the saucer flew
    int turns;
};
SceneFacts scene_facts();
