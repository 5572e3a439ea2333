// The SAM site: a slow launcher that fires salvos of homing missiles, then pauses.
#include "enemies/emplacement_parts.h"
#include "enemies/emplacements.h"
#include "enemies/missiles.h"
#include "gfx/pen.h"
#include "sortie/palette.h"

namespace {

constexpr double kTurnStep = 0.25;
constexpr double kLeanLimit = 87.0;
constexpr double kLaunchReach = 15.0;
constexpr int kSalvoSpacing = 50;   // half a second between the missiles of a salvo
constexpr int kSalvoPause = 750;    // then 7.5 seconds
constexpr double kSunkenDepth = 40.0;

enum : int {
    kLauncherGrey = 63,
    kLauncherDark = 64,
    kPedestalLight = 68,
    kPedestalDark = 69,
};

void sam_init(Emplacement* rec) { rec->salvo = sam_salvo_size; }

void sam_update(Emplacement* rec)
{
    emplacement_aim(rec, kTurnStep, kLeanLimit);
    if (!emplacement_ready(rec))
        return;
    if (rec->salvo == 0)
        return;

    double mx = 0.0;
    double my = 0.0;
    emplacement_muzzle(rec, kLaunchReach, &mx, &my);
    sam_missile_fire(mx, my, rec->angle);
    rec->salvo -= 1;
    if (rec->salvo == 0) {
        rec->cooldown = kSalvoPause;
        rec->salvo = sam_salvo_size;
    } else {
        rec->cooldown = kSalvoSpacing;
    }
}


// The pen is at the pivot, heading 0.
void sam_turret_draw(const Emplacement* rec)
{
    pen_push();
    pen_set_heading(rec->angle);
    pen_backward(15.0);   // the launcher box
    emplacement_box(kLauncherDark, 10.0, 30.0, 13.0);
    emplacement_box(kLauncherGrey, 7.0, 30.0, 10.0);
    pen_pop();
    pen_backward(30.0);   // the pedestal
    emplacement_box(kPedestalDark, 12.0, 30.0, 5.0);
    emplacement_box(kPedestalLight, 8.0, 30.0, 3.0);
}

void sam_draw(Emplacement* rec) { emplacement_draw(rec, sam_turret_draw, 15.0, kSunkenDepth); }

}  // namespace

constexpr EmplacementKind sam_kind = {
    .init = sam_init,
    .update = sam_update,
    .draw = sam_draw,
};
