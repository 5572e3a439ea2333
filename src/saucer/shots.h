// The saucer's three guns and their 32 shot slots.
// Cleared by saucer_reset; moved by the saucer's tick, drawn after the saucer.
#pragma once

struct Shot {
    int gun;          // 0 bottom, 1 left, 2 right
    double x, y;      // tip
    double vx, vy;
    int life;         // 200 at launch; <= 0 is a free slot
    double heading;   // degrees
    int age;          // ticks since launch; drives the flicker
};

constexpr int kShotSlots = 32;
constexpr int kGunCount = 3;
// A gun's muzzle flash starts at this many ticks and counts down with the shots.
constexpr int kGunFlashTicks = 8;

extern Shot shots[kShotSlots];
extern int gun_cooldown[kGunCount];

void shots_clear();
void shots_fire(int gun);
void shots_update();
void shots_draw();
int shots_hit_test(double px, double py, double pr);   // -1 a side shot was hit, else 0
