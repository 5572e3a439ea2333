// Video modes: the four video settings turned into a graphics mode and the draw buffer.
#pragma once

// What one set of video settings asks the library for.
struct VideoMode {
    int card;     // library graphics driver id (windowed or full-screen autodetect)
    int width;
    int height;
    int bits;     // colour depth; 0 when the desktop depth is asked for and unknown
};

// The mode for the settings windowed, size and depth as the size table lists it; desktop_bits
// stands in for "desktop".
VideoMode video_mode_for(int windowed, int size, int depth, int desktop_bits);

// What the desktop offers the game, as far as it can be read; 0 where it cannot.
struct Desktop {
    int bits;          // colour depth
    int width;         // the screen
    int height;
    int area_width;    // the work area: the screen less the panels and docks
    int area_height;
};

// The mode the game opens on this desktop. Full screen is the screen's own size, so that no
// monitor has to change its mode (the size table's, where the screen's size is unknown). A
// window keeps the size setting, shrunk to the largest listed size that fits the work area (or
// the screen) when the setting's does not; the setting itself is kept for a larger screen.
VideoMode video_mode_on(int windowed, int size, int depth, const Desktop& desktop);
// The largest listed window size no larger than the area, or size itself when that fits (the
// banner always does). The smallest when none fits. An unknown size counts as 640 x 480.
int video_size_that_fits(int size, int area_width, int area_height);

// Where the game's picture sits on the screen, in pixels.
struct PictureRect {
    int x, y, width, height;
};
// In full screen: the 640 x 480 view's proportions scaled to the whole height (or width, where
// the screen is narrower than 4:3) and centred; the rest of the screen stays black.
PictureRect video_picture_in(int screen_width, int screen_height);
// The picture of the current mode: all of a window (which may squeeze the view, as the banner
// does), the middle of a full screen. draw_buffer is this size; the frame goes here.
extern PictureRect video_picture;

// Sets the mode of the current settings, or else the last one that worked. Returns non-zero on
// success; the caller shows "Unable to set a video mode" on failure.
int video_set_mode();
// Destroys the pages and forgets them (draw_buffer and spare_page with them).
void video_release_pages();
// Keeps the program running in the background and installs the display-switch callbacks.
void display_switch_setup();
// What the return to the display does: the colour table rebuilt (and the 8-bit palette with
// it), the volume back, and the game running again.
void display_switch_resume();
// Called every pass of the main loop: for a while after a mode change, keeps the game's window
// in front and holding the keyboard, and lets the game go on once it is.
void video_keep_in_front();
