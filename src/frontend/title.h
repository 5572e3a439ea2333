// The title screen: the program's name spinning in over a panning world, the Title menu, and
// the high-score tables shown in turn while nobody touches the keys.
#pragma once

struct ScreenState;

extern const ScreenState title_screen;

// Idle ticks in the menu phase after which a high-score table is shown, and after which the
// next table's turn comes.
constexpr int kTitleIdleShowScores = 700;
constexpr int kTitleIdleCycle = 1200;

// The title screen's state. Everything but score_page is reset by every entry.
struct TitleState {
    int phase;            // 0 = intro (the name grows in), -1 = menu
    double logo_size;     // text size of the name, percent of the view width per character
    double logo_spin;     // heading of the name, degrees
    int logo_wobble;      // ticks since the menu phase began
    int idle_ticks;       // ticks without a key in the menu phase; above 700 a table is shown
    int score_page;       // difficulty of the next table to show; starts at 0, kept across entries
    double cam_x;         // world x the view is centred on
    double zoom;          // fraction handed to zoom_set
};

extern TitleState title;
