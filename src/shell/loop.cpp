// The fixed-step main loop: the tick phase, the frame decision, the frame and its presentation.
#include "shell/loop.h"

#include "gfx/text.h"
#include "shell/input.h"
#include "shell/screen_state.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "shell/video.h"

#include <allegro.h>

namespace {

constexpr int kIdleRestMs = 1;           // an idle pass gives the processor back briefly
constexpr int kSwitchedOutRestMs = 10;   // while switched away the loop only sleeps

// Ticks are over once ticks_done catches up with now; the backlog is forgotten.
void drop_backlog(Loop& loop) { loop.ticks_done = tick_counter.load(std::memory_order_relaxed); }

void present_by_flip()
{
    BITMAP* drawn = draw_buffer;
    draw_buffer = spare_page;
    spare_page = drawn;
    show_video_bitmap(drawn);
}

void present_by_blit()
{
    // All of a window, or the middle of a full screen.
    const PictureRect& at = video_picture;
    blit(draw_buffer, screen, 0, 0, at.x, at.y, at.width, at.height);
}

void (*frame_watch)() = nullptr;   // see loop_watch_frames

}  // namespace

Loop loop_armed(void (*alt_enter)())
{
    return Loop{.ticks_done = 0, .ticks_since_draw = 0, .need_draw = kTrue, .alt_enter = alt_enter};
}

bool loop_tick_pending(const Loop& loop, uint32_t now) { return loop.ticks_done < now; }

bool loop_backlog_too_long(const Loop& loop, uint32_t now)
{
    // Unsigned, so the difference stays right when the counter wraps.
    return now - loop.ticks_done > kMaxBacklog;
}

bool loop_frame_due(const Loop& loop, int frameskip)
{
    return loop.need_draw && loop.ticks_since_draw > frameskip;
}

bool loop_is_alt_enter(int value) { return value == kAltEnterKey; }

bool loop_tick(Loop& loop)
{
    loop.ticks_done += 1;
    loop.ticks_since_draw += 1;
    input_poll();

    // Alt+Enter belongs to the shell in every screen: the screen never sees that tick.
    if (loop_is_alt_enter(key_value)) {
        loop.alt_enter();
        drop_backlog(loop);
        return false;
    }

    state_update();
    loop.need_draw = kTrue;
    if (!menu_open)
        game_clock += 1;

    if (loop_backlog_too_long(loop, tick_counter.load(std::memory_order_relaxed))) {
        drop_backlog(loop);
        return false;
    }
    return true;
}

void loop_tick_phase(Loop& loop)
{
    while (loop_tick_pending(loop, tick_counter.load(std::memory_order_relaxed))) {
        if (!loop_tick(loop))
            return;
    }
}

void loop_watch_frames(void (*watch)()) { frame_watch = watch; }

void loop_frame_draw(Loop& loop)
{
    frame_clock = tick_counter.load(std::memory_order_relaxed);
    frames_drawn.fetch_add(1, std::memory_order_relaxed);
    loop.ticks_since_draw = 0;
    acquire_bitmap(draw_buffer);
    state_draw();
    fps_overlay_draw();
    release_bitmap(draw_buffer);
    loop.need_draw = 0;
    if (frame_watch)
        frame_watch();   // the frame moved the camera: a replay draws one here too
}

void loop_present()
{
    if (page_flipping)
        present_by_flip();
    else
        present_by_blit();
}

void loop_pass(Loop& loop)
{
    // Before the switched-out test: a mode change may have left the game switched out.
    video_keep_in_front();
    if (switched_out.load(std::memory_order_relaxed)) {
        rest(kSwitchedOutRestMs);
        return;
    }
    loop_tick_phase(loop);
    if (loop_frame_due(loop, setting(SET_FRAMESKIP)) && draw_buffer) {
        loop_frame_draw(loop);
        loop_present();   // no rest after a drawn frame
    } else {
        rest(kIdleRestMs);
    }
}

void loop_run(Loop& loop)
{
    while (!quit_requested.load(std::memory_order_relaxed) &&
           !close_requested.load(std::memory_order_relaxed))
        loop_pass(loop);
}

void loop_toggle_window()
{
    Option& windowed = settings[SET_WINDOWED];
    windowed.value = windowed.value ? 0 : kTrue;
    if (!video_set_mode()) {
        allegro_message("Unable to set a video mode");
        quit_requested.store(kTrue, std::memory_order_relaxed);
    }
}
