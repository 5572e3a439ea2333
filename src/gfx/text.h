// Lettering drawn with the pen from the built-in segment font, the scrolling credits
// banner and the frames-per-second counter.
#pragma once

// A character cell is 100 units wide at the step scale; the glyph in it is drawn at 0.9 of
// the step scale, leaving a 10-unit gap before the next character.
constexpr double kFontAdvance = 100.0;
constexpr double kFontGlyphScale = 0.9;

// Text sizes are percent of the view width per character advance; this turns a size into
// a step scale for a view of width 1.
constexpr double kTextSizeToScale = 0.0001;

// The credits line that scrolls along the bottom of the title screen, and its size
// (20 view units per character at zoom 1).
extern const char kCreditsText[];
constexpr double kCreditsSize = 3.125;

// Font and text. Everything draws in the current pen colour, at the pen position and
// heading; all but text_draw_sized use the current step scale. The pen is left after the
// text (callers bracket with pen_push ... pen_pop when they need the position again).
void font_draw_char(char ch);
void text_draw(const char* text);
void text_draw_aligned(int centre, int raise, const char* text);
void text_draw_number(int centre, int raise, int value);
void text_draw_int(int value);
void text_draw_sized(const char* text, double size);

// The scrolling banner: one line that enters from the right edge and scrolls left.
void banner_set(const char* text, double size);
void banner_update();
void banner_draw(double y_frac, double spread);
void banner_draw_wobbling();

// The frames-per-second counter at the bottom of the screen, shown while show_fps is set.
void fps_overlay_draw();
