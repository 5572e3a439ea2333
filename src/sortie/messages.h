// The message in the middle of the screen, and the HUD with its radar.
#pragma once

// The one message. Cleared (hold 0) when the game screen is entered; otherwise it lives
// until its hold runs out or another message replaces it.
struct Message {
    const char* text;   // the caller's string constant; only the pointer is kept
    double scale;       // current size, in 0.0001 x view_w per pen unit
    double step;        // added to scale per tick while steps remain
    int steps;          // growth ticks left
    int hold;           // ticks shown after growing; -1 until replaced; 0 no message
};

extern Message message;

// Shows text growing from start_scale to end_scale over steps ticks, then holds it
// for hold ticks (-1: until replaced; 0: clears the message).
void message_show(const char* text, double start_scale, double end_scale, int steps, int hold);
void message_step();
// The message, or the results table while the tally runs.
void message_draw();

// One people counter of the HUD: the value last shown and until when its change is lit.
// Kept across the sorties of a game; hud_reset clears them when the game screen is entered.
struct HudCounter {
    int last;                  // value last shown
    unsigned lit_until;        // tick_counter time at which the highlight ends
};

enum HudCounterId : int { HUD_ABOARD, HUD_SAVED, HUD_LOST, HUD_COUNTER_COUNT };

extern HudCounter hud_counters[HUD_COUNTER_COUNT];

// Score and people counters along the top, then the radar.
void hud_draw();
void hud_reset();   // clears the three counter records; the game screen's enter calls it
// The radar strip near the bottom and the spare saucers in the top right corner.
void radar_draw();
