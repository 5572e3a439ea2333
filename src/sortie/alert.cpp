// The alert level: escalation of the enemy forces during a game, at most once per 1000 ticks.
#include "enemies/chopper.h"
#include "enemies/emplacements.h"
#include "enemies/jets.h"
#include "sortie/rules.h"

int alert_level = 0;
int alert_cooldown = 0;
int hits_until_alert = kHitsPerAlert;

void alert_raise()
{
    if (alert_cooldown > 0)
        return;
    alert_cooldown = kAlertCooldownTicks;
    alert_level += 1;
    alert_dispatch(alert_level);
}

void alert_set(int level)
{
    alert_level = level;
    alert_dispatch(level);
}

// The installations test whether the level has reached theirs; the jets and the chopper
// each react to one level only.
void alert_dispatch(int level)
{
    emplacements_alert(level);
    jets_alert(level);
    chopper_alert(level);
}

void alert_cooldown_step()
{
    if (alert_cooldown > 0)
        alert_cooldown -= 1;
}
