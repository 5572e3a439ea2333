// The sky, the ground band, the three parallax layers behind the world and the letterbox bars.
// Clouds and hills are made at every game_reset and live until the next; the far skyline
// never changes.
#pragma once

enum LetterboxMode : int { LETTERBOX_ON = 0, LETTERBOX_TINTED = 1, LETTERBOX_OFF = 2, LETTERBOX_COUNT };

// Rows of clouds, one for each depth layer.
enum CloudRow : int { CLOUD_ROW_NEAR = 0, CLOUD_ROW_MIDDLE = 1, CLOUD_ROW_FAR = 2, CLOUD_ROW_COUNT };

constexpr int kCloudCount = 10;   // 5 far, 3 middle, 2 near, in that record order
constexpr int kCloudPuffs = 5;

// One cloud of five turning puffs, drifting right and starting again at the left.
// Placed by clouds_setup at every game_reset; reshaped whenever it wraps.
struct Cloud {
    int row;                     // CloudRow
    double x;                    // cloud units; drawn at (x * k - scroll_x) / the row's divisor
    double y;                    // height above the ground line, cloud units
    double radius[kCloudPuffs];  // circumradius of each puff
    int sides[kCloudPuffs];      // 7, 8 or 9
    double lift[kCloudPuffs];    // upward offset of each puff
    double turn[kCloudPuffs];    // degrees; 0 when shaped
    double spin[kCloudPuffs];    // degrees added to turn per tick, alternating in sign
};

extern Cloud clouds[kCloudCount];

constexpr int kMiddleHills = 6;
constexpr int kNearHills = 5;
constexpr int kHillCount = kMiddleHills + kNearHills;
constexpr int kHillPoints = 4;

struct HillPoint {
    double x, y;   // relative to the hill's start, pen units, +y up
};

// One hill of the middle or near layer. Made by hills_generate at every game_reset.
struct Hill {
    double spacing;                   // distance from the previous hill's start
    double lift;                      // vertical offset
    HillPoint points[kHillPoints];    // the profile; the last point is back on the baseline
};

// The six middle hills, then the five near hills.
extern Hill hills[kHillCount];

// Sky, ground, the far, middle and near layers, then the home base.
void backdrop_draw();
// The bars above and below the 480-unit band of a zoomed-out view.
void letterbox_draw(int mode);
// Places the ten clouds.
void clouds_setup();
// Makes the six middle and five near hills.
void hills_generate();
// One tick of cloud drift and turning.
void clouds_update();
// The clouds of one row at the factor k of its layer (the pen scale is set by the caller).
void clouds_draw_row(int row, double k);
