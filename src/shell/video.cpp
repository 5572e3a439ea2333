// Video modes: trying a mode, falling back to the last good one, the pages and display switching.
#include "shell/video.h"

#include "gfx/pen.h"
#include "gfx/view.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "shell/window_front.h"
#include "shell/work_area.h"
#include "sortie/palette.h"
#include "sound/sound.h"

#include <iterator>

#include <allegro.h>

namespace {

struct ModeSize {
    int width, height;
};

// Indexed by the size setting; the last row is the 468 x 60 banner.
constexpr ModeSize kSizes[] = {
    {.width = 320, .height = 240},   {.width = 400, .height = 300},
    {.width = 640, .height = 480},   {.width = 800, .height = 600},
    {.width = 1024, .height = 768},  {.width = 1152, .height = 864},
    {.width = 1280, .height = 1024}, {.width = 468, .height = 60},
};
constexpr ModeSize kFallbackSize = {.width = 640, .height = 480};
constexpr int kBannerSize = 7;   // the one row of another shape: never chosen to fit a screen

// The proportions of the view every screen draws at zoom 1.
constexpr int kViewWidth = 640;
constexpr int kViewHeight = 480;

// Indexed by the depth setting; the row after the last is the desktop's own depth.
constexpr int kDepthBits[] = {8, 16, 32};

// The pages this file owns: with page flipping two video bitmaps, otherwise page 0 only.
// Replaced at every mode change, released at shutdown.
BITMAP* pages[2] = {nullptr, nullptr};

ModeSize listed_size(int size)
{
    const bool known = size >= 0 && size < static_cast<int>(std::size(kSizes));
    return known ? kSizes[size] : kFallbackSize;
}

// The screen's size, its work area and its depth, read again at every mode change: the player
// may have changed them since.
Desktop desktop_now()
{
    Desktop desktop{.bits = desktop_color_depth(), .width = 0, .height = 0, .area_width = 0, .area_height = 0};
    if (get_desktop_resolution(&desktop.width, &desktop.height) != 0)
        desktop.width = desktop.height = 0;
    work_area_read(&desktop.area_width, &desktop.area_height);
    return desktop;
}

bool make_flipping_pages()
{
    pages[0] = create_video_bitmap(SCREEN_W, SCREEN_H);
    pages[1] = create_video_bitmap(SCREEN_W, SCREEN_H);
    spare_page = pages[1];
    if (!pages[0] || !pages[1]) {
        page_flipping = 0;
        video_release_pages();
        return false;
    }
    // Red shows only where a screen fails to cover the whole buffer.
    clear_to_color(pages[0], makecol(255, 0, 0));
    clear_to_color(pages[1], makecol(255, 0, 0));
    return true;
}

// The size of the picture: the frame is blitted to its place on the screen.
bool make_back_buffer()
{
    pages[0] = create_system_bitmap(video_picture.width, video_picture.height);
    if (!pages[0])
        pages[0] = create_bitmap(video_picture.width, video_picture.height);
    if (!pages[0])
        return false;
    // Blue shows only where a screen fails to cover the whole buffer.
    clear_to_color(pages[0], makecol(0, 0, 255));
    return true;
}

bool try_mode()
{
    page_flipping = setting(SET_DRAW) != 0 ? kTrue : 0;
    video_release_pages();
    const VideoMode mode =
        video_mode_on(setting(SET_WINDOWED), setting(SET_SIZE), setting(SET_DEPTH), desktop_now());
    set_color_depth(mode.bits);
    const int result = set_gfx_mode(mode.card, mode.width, mode.height, 0, 0);
    // The filler goes back in whatever happened: it draws into draw_buffer, which it checks.
    pen_set_filler(pen_allegro_filler);
    if (result != 0)
        return false;

    palette_build();
    video_picture = setting(SET_WINDOWED) ? PictureRect{.x = 0, .y = 0, .width = SCREEN_W, .height = SCREEN_H}
                                          : video_picture_in(SCREEN_W, SCREEN_H);
    const bool whole_screen = video_picture.width == SCREEN_W && video_picture.height == SCREEN_H;
    // Around a picture that does not fill the screen: black, drawn once.
    if (!whole_screen)
        clear_to_color(screen, makecol(0, 0, 0));
    // Pages are flipped whole: a picture in the middle of the screen goes through a back buffer.
    // Without video memory for two pages (as in a window on X11) the mode is still
    // good: draw through a back buffer instead. Failing here would fail the fall-back too, and
    // a saved "Draw: Flip" would then stop every later start.
    if (!(page_flipping && whole_screen && make_flipping_pages()) && !make_back_buffer())
        return false;
    draw_buffer = pages[0];
    view_fit_output_scale();
    return true;
}

void switch_out_callback()
{
    set_volume(0, 0);
    switched_out.store(kTrue, std::memory_order_relaxed);
}
END_OF_FUNCTION(switch_out_callback)

void switch_in_callback() { display_switch_resume(); }
END_OF_FUNCTION(switch_in_callback)

// Follows the last mode change until the window holds the keyboard.
FrontWatch front_watch{};

}  // namespace

PictureRect video_picture = {.x = 0, .y = 0, .width = 0, .height = 0};

VideoMode video_mode_for(int windowed, int size, int depth, int desktop_bits)
{
    const ModeSize dimensions = listed_size(size);
    const bool fixed_depth = depth >= 0 && depth < static_cast<int>(std::size(kDepthBits));
    return VideoMode{
        .card = windowed ? GFX_AUTODETECT_WINDOWED : GFX_AUTODETECT,
        .width = dimensions.width,
        .height = dimensions.height,
        .bits = fixed_depth ? kDepthBits[depth] : desktop_bits,
    };
}

int video_size_that_fits(int size, int area_width, int area_height)
{
    const auto fits = [&](ModeSize m) { return m.width <= area_width && m.height <= area_height; };
    if (fits(listed_size(size)))
        return size;
    // The table lists the window sizes from the smallest up, the banner apart.
    int best = 0;
    for (int i = 0; i < static_cast<int>(std::size(kSizes)); ++i) {
        if (i != kBannerSize && fits(kSizes[i]) && kSizes[i].width > kSizes[best].width)
            best = i;
    }
    return best;
}

VideoMode video_mode_on(int windowed, int size, int depth, const Desktop& desktop)
{
    if (!windowed) {
        VideoMode mode = video_mode_for(windowed, size, depth, desktop.bits);
        if (desktop.width > 0 && desktop.height > 0) {
            mode.width = desktop.width;
            mode.height = desktop.height;
        }
        return mode;
    }
    // The room a window has: the work area, or the whole screen where there is none.
    const bool area_known = desktop.area_width > 0 && desktop.area_height > 0;
    const int room_width = area_known ? desktop.area_width : desktop.width;
    const int room_height = area_known ? desktop.area_height : desktop.height;
    if (room_width > 0 && room_height > 0)
        size = video_size_that_fits(size, room_width, room_height);
    return video_mode_for(windowed, size, depth, desktop.bits);
}

PictureRect video_picture_in(int screen_width, int screen_height)
{
    int width = screen_width;
    int height = screen_height;
    // Narrower than the view: the width sets the scale; otherwise the height does.
    if (screen_width * kViewHeight < screen_height * kViewWidth)
        height = screen_width * kViewHeight / kViewWidth;
    else
        width = screen_height * kViewWidth / kViewHeight;
    return PictureRect{
        .x = (screen_width - width) / 2, .y = (screen_height - height) / 2, .width = width, .height = height};
}

int video_set_mode()
{
    Option& windowed = settings[SET_WINDOWED];
    Option& size = settings[SET_SIZE];
    Option& depth = settings[SET_DEPTH];
    if (!try_mode()) {
        // Back to the last mode that worked; draw stays as chosen.
        windowed.value = windowed.last_good;
        size.value = size.last_good;
        depth.value = depth.last_good;
        if (!try_mode())
            return 0;
    }
    // The window manager places the window on this platform; there is nothing to centre.
    windowed.last_good = windowed.value;
    size.last_good = size.value;
    depth.last_good = depth.value;
    display_switch_setup();
    front_watch = front_watch_started(tick_counter.load(std::memory_order_relaxed));
    window_front_take();
    return kTrue;
}

void video_release_pages()
{
    for (BITMAP*& page : pages) {
        if (page)
            destroy_bitmap(page);
        page = nullptr;
    }
    // Both pointed at the pages just destroyed.
    draw_buffer = nullptr;
    spare_page = nullptr;
}

void display_switch_setup()
{
    LOCK_FUNCTION(switch_out_callback);
    LOCK_FUNCTION(switch_in_callback);
    LOCK_VARIABLE(switched_out);
    // Removed first, so that repeated calls never install them twice.
    remove_display_switch_callback(switch_out_callback);
    remove_display_switch_callback(switch_in_callback);
    if (set_display_switch_mode(SWITCH_BACKGROUND) != 0)
        set_display_switch_mode(SWITCH_BACKAMNESIA);
    set_display_switch_callback(SWITCH_OUT, switch_out_callback);
    set_display_switch_callback(SWITCH_IN, switch_in_callback);
}

void display_switch_resume()
{
    // The flag is cleared only after the rebuild, so no frame is drawn with half a table.
    palette_build();
    set_volume(sound_master_volume(), 0);
    switched_out.store(0, std::memory_order_relaxed);
}

void video_keep_in_front()
{
    const uint32_t now = tick_counter.load(std::memory_order_relaxed);
    if (!front_watch_due(front_watch, now))
        return;
    // Minimised is read after the focus: a manager that minimises the window moves the focus
    // away too, so a look that finds the focus gone finds the window minimised as well; where
    // the manager has not yet said so, the window is off the screen and the take leaves it.
    FrontLook look{};
    look.focus_ours = window_front_has_focus();
    look.switched = switched_out.load(std::memory_order_relaxed) != 0;
    look.minimised = window_front_minimised();
    switch (front_watch_step(front_watch, now, look)) {
    case FRONT_TAKE:
        window_front_take();
        break;
    case FRONT_RESUME:
        display_switch_resume();
        break;
    case FRONT_NOTHING:
        break;
    }
}
