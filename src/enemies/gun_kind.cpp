// The gun emplacement: a quick turret that fires single bullets at a saucer within range.
#include "effects/effects.h"
#include "enemies/bullets.h"
#include "enemies/emplacement_parts.h"
#include "enemies/emplacements.h"
#include "gfx/pen.h"
#include "sortie/palette.h"
#include "sound/sound.h"
#include "world/entity.h"

namespace {

// The turn rate and the lean bound handed to emplacement_aim on every update.
constexpr double kTurnStep = 0.75;
constexpr double kLeanLimit = 91.0;
// Recoil starts at 5 when a shot leaves and loses 0.5 a tick, so the turret is back home ten ticks
// after firing.
constexpr double kRecoilKick = 5.0;
constexpr double kRecoilReturn = 0.5;
constexpr double kBarrelReach = 30.0;
constexpr double kBulletSpeed = 4.0;
constexpr double kSunkenDepth = 50.0;   // a dormant turret's pivot lies this far down

void gun_init(Emplacement*) {}

void gun_update(Emplacement* rec)
{
    // Aiming runs on every tick, ahead of the readiness check, so the turret keeps tracking while
    // it cools down.
    emplacement_aim(rec, kTurnStep, kLeanLimit);
    if (rec->recoil > 0.0)
        rec->recoil -= kRecoilReturn;
    if (!emplacement_ready(rec))
        return;

    double mx = 0.0;
    double my = 0.0;
    // The muzzle is found after this tick's aim step, so the bullet leaves the barrel tip at the
    // current angle.
    emplacement_muzzle(rec, kBarrelReach, &mx, &my);
    sound_play_at(SFX_GUN, 1.0f, rec->x, 1000, 0);
    bullet_fire(mx, my, rec->angle, kBulletSpeed);
    fx_ring_warm(mx, my, 0.5, 10, LAYER_BACK);
    rec->recoil = kRecoilKick;
    // The cooldown is loaded from gun_fire_interval at the moment of firing, so a changed value
    // applies from the next shot on.
    rec->cooldown = gun_fire_interval;
}


// The pen is at the pivot, heading 0.
void gun_turret_draw(const Emplacement* rec)
{
    pen_push();
    pen_set_heading(rec->angle);
    // The pen moves back by the recoil before the inner push. Body and barrel shift together,
    // while the hub and post drawn after the outer pop stay put.
    pen_backward(rec->recoil);   // the recoil point
    pen_push();
    pen_backward(10.0);
    emplacement_box(kPaletteGunDark, 10.0, 18.0, 7.0);
    emplacement_box(kPaletteGunGrey, 6.0, 18.0, 4.0);
    pen_pop();
    pen_forward(8.0);
    emplacement_box(kPaletteGunBarrel, 2.0, 20.0, 2.0);
    emplacement_box(kPaletteGunMid, 5.0, 6.0, 4.0);
    emplacement_box(kPaletteGunLight, 3.0, 6.0, 2.0);
    emplacement_box(kPaletteGunMid, 1.0, 6.0, 1.0);
    pen_pop();

    // After the pop the pen is back at the pivot with heading 0, so the hexagon hub and the post
    // are drawn upright whatever the aim.
    pen_set_colour(palette[kPaletteGunMid]);
    draw_ngon(6.0, 6);
    pen_set_colour(palette[kPaletteGunLight]);
    draw_ngon(4.5, 6);
    pen_backward(30.0);   // the post
    emplacement_box(kPalettePostDark, 5.0, 30.0, 2.0);
    emplacement_box(kPalettePostLight, 3.0, 30.0, 1.0);
}

void gun_draw(Emplacement* rec) { emplacement_draw(rec, gun_turret_draw, 12.0, kSunkenDepth); }

}  // namespace

// Members not named here keep their default initialisers or are zeroed.
constexpr EmplacementKind gun_kind = {
    .init = gun_init,
    .update = gun_update,
    .draw = gun_draw,
};
