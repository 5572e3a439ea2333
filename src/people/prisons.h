// The prison buildings that hold the people, and the rubble their doors throw out.
#pragma once

struct EntityKind;

constexpr int kPrisonMax = 16;
constexpr int kPrisonFirstOpened = 234736;   // the first door opened in a game stores this

struct Prison {
    int opened;     // 0 while closed; else the open counter at opening (also the ruin's seed)
    int people;     // people still inside
    double x;       // reference point; the door is 15 to its left, on the ground at 402
};

// The prison list of this game, in order of creation; rebuilt by prisons_reset and prisons_add.
extern Prison prisons[kPrisonMax];
extern int prison_count;

extern const EntityKind rubble_kind;

void prisons_reset();
void prisons_add(int n, int people);
// A blast at ground x within reach of a closed door opens it; returns -1 when it did, else 0.
int prison_door_hit(double x, double reach);
void prisons_release();
void prisons_refill();
void prisons_draw();
void fx_rubble(double door_x);
