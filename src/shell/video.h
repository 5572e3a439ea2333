// Video modes: the four video settings turned into a graphics mode and the draw buffer.
#pragma once

// What one set of video settings asks the library for.
struct VideoMode {
    int card;     // library graphics driver id (windowed or full-screen autodetect)
    int width;
    int height;
    int bits;     // colour depth; 0 when the desktop depth is asked for and unknown
};

// The mode for the settings windowed, size and depth; desktop_bits stands in for "desktop".
VideoMode video_mode_for(int windowed, int size, int depth, int desktop_bits);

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
