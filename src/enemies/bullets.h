// Enemy bullets and the tank's flak shells, pooled Entities in front_pool.
#pragma once

struct EntityKind;

extern const EntityKind bullet_kind;
extern const EntityKind flak_shell_kind;

// Projectiles burst on the ground at this y.
constexpr double kProjectileGroundY = 405.0;

void bullet_fire(double x, double y, double heading, double speed);
void bullet_fire_moving(double x, double y, double base_vx, double base_vy, double heading, double speed);
void flak_shell_fire();   // the tank's shot, from its launcher arm's tip
