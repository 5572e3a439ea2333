// Recordings made to hurt the game that reads them, each with valid check values, so that only
// the game's own judgement of what a file holds stands between it and play: every setting and
// every carried number at the edges of what the game holds and past them, real numbers that
// are no numbers, menus that do not exist, ticks no input layer hands out, and tick counts
// that claim more than the body holds or far more than anyone could watch. The recording tests
// and the recording fuzzer's seed corpus are both made from this table.
//
//   for (const HostileRecording& r : hostile_recordings()) ...   // needs scenario_start()
//   hostile_play(checked_file, 500);   // bounded play through the real screens
#pragma once

#include <climits>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <allegro.h>

#include "frontend/menus.h"
#include "frontend/scores.h"
#include "frontend/title.h"
#include "gfx/view.h"
#include "landscape/home_base.h"
#include "people/people.h"
#include "play/replay.h"
#include "record/digest.h"
#include "record/game_carry.h"
#include "record/recording.h"
#include "record/recording_read.h"
#include "saucer/saucer.h"
#include "shell/input.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "sortie/camera.h"

struct HostileRecording {
    std::string name;
    std::vector<uint8_t> bytes;
    RecordingProblem want;   // RECORDING_OK: it must play
};

namespace hostile {

struct Body {
    std::vector<uint8_t> bytes;
    uint32_t ticks;
};

inline Body body_of(const std::vector<TickInput>& ticks)
{
    static uint8_t buffer[1 << 16];
    TickWriter w;
    tick_writer_start(&w, buffer, sizeof buffer);
    for (const TickInput& t : ticks)
        tick_writer_add(&w, t);
    tick_writer_finish(&w);
    return Body{.bytes = std::vector<uint8_t>(buffer, buffer + w.used), .ticks = w.ticks};
}

inline TickInput quiet_tick(bool frame)
{
    return TickInput{.buttons = 0, .key_value = 0, .key_code = 0, .key_char = 0, .joy_first_button = -1, .held = 0,
                     .frame_before = frame, .clock_jump = 0};
}

// The title's intro, Enter on "Play", then a saucer that climbs, turns and fires.
inline std::vector<TickInput> ordinary_ticks()
{
    std::vector<TickInput> ticks;
    for (int t = 0; t < 420; ++t) {
        TickInput tick = quiet_tick(t % 3 == 0);
        if (t == 180) {
            tick.key_code = KEY_ENTER;
            tick.key_value = KEY_ENTER << 8 | 13;
            tick.key_char = 13;
        }
        if (t > 200)
            tick.buttons = (t / 40) % 2 ? BUTTON_UP | BUTTON_FIRE_LEFT : BUTTON_RIGHT | BUTTON_FIRE_RIGHT;
        ticks.push_back(tick);
    }
    return ticks;
}

// The header's count, length and check value filled in for body.
inline std::vector<uint8_t> file_of(RecordingHeader h, const Body& body)
{
    h.ticks = body.ticks;
    h.body_bytes = static_cast<uint32_t>(body.bytes.size());
    h.body_check = recording_check_value(body.bytes.data(), body.bytes.size());
    uint8_t head[kRecordingHeaderMax];
    const size_t n = recording_header_encode(h, head);
    std::vector<uint8_t> file(head, head + n);
    file.insert(file.end(), body.bytes.begin(), body.bytes.end());
    return file;
}

inline RecordingHeader start_up_header()
{
    settings_defaults();
    scores_defaults();
    RecordingHeader h = recording_header_now();
    h.seed = 4242;
    return h;
}

// A recording from "Play" whose carried state is the harness's title as change() leaves it.
inline RecordingHeader from_game(const std::function<void()>& change)
{
    const RecordingHeader start = start_up_header();
    session_start(start, nullptr);
    change();
    RecordingHeader h = start;
    h.flags = RECORDING_FROM_GAME;
    h.carry_bytes = kGameCarryBytes;
    game_carry_take_at_switch(h.carry);
    game_carry_take_at_first_tick(h.carry);
    return h;
}

// Where the carry keeps menu_head's index: the byte that differs between two menus.
inline int menu_head_at()
{
    const RecordingHeader a = from_game([] { menu_head = kEveryMenu[1]; });
    const RecordingHeader b = from_game([] { menu_head = kEveryMenu[2]; });
    for (int i = 0; i < kGameCarryBytes; ++i)
        if (a.carry[i] != b.carry[i])
            return i;
    return -1;
}

struct IntField {
    const char* name;
    int* value;
    int lo, hi;   // what the game keeps it within
};

struct RealField {
    const char* name;
    double* value;
};

// A value the input layer can hand out and the body of ticks around it.
inline Body body_with(const TickInput& odd)
{
    std::vector<TickInput> ticks = ordinary_ticks();
    ticks[100] = odd;
    return body_of(ticks);
}

inline Body raw_body(std::vector<uint8_t> bytes, uint32_t ticks) { return Body{.bytes = std::move(bytes), .ticks = ticks}; }

// A run of ticks alike: flags with TICK_RUN, then count - 1 seven bits a byte.
inline void add_run(std::vector<uint8_t>* bytes, uint32_t count)
{
    bytes->push_back(TICK_FRAME | TICK_RUN);
    uint32_t v = count - 1;
    while (v >= 0x80) {
        bytes->push_back(static_cast<uint8_t>((v & 0x7f) | 0x80));
        v >>= 7;
    }
    bytes->push_back(static_cast<uint8_t>(v));
}

}  // namespace hostile

// Starts and ends the harness's sessions as it goes (scenario_start first). Cases that want
// RECORDING_OK hold values at the very edge of what the game keeps; every other one is refused.
inline std::vector<HostileRecording> hostile_recordings()
{
    using namespace hostile;
    std::vector<HostileRecording> out;
    const Body ordinary = body_of(ordinary_ticks());
    const RecordingHeader start = start_up_header();
    auto add = [&out](std::string name, const std::vector<uint8_t>& bytes, RecordingProblem want) {
        out.push_back(HostileRecording{.name = std::move(name), .bytes = bytes, .want = want});
    };
    add("start-up, as recorded", file_of(start, ordinary), RECORDING_OK);
    add("from Play, as recorded", file_of(from_game([] {}), ordinary), RECORDING_OK);

    // Settings: -1, just past the top, and the ends of an int. A switch that starts on holds
    // kTrue (-1), as the game keeps it.
    for (int id = 0; id < SET_COUNT; ++id) {
        const Option& o = settings[id];
        const int past = o.kind == OPTION_SWITCH ? 2 : o.kind == OPTION_BUTTON ? kJoyButtonsMax : o.count;
        for (int v : {-1, past, INT_MIN, INT_MAX}) {
            RecordingHeader h = start;
            h.settings[id] = v;
            const bool holds = v == -1 && o.kind == OPTION_SWITCH && o.default_value == kTrue;
            add(std::string("setting ") + o.key + " = " + std::to_string(v), file_of(h, ordinary),
                holds ? RECORDING_OK : RECORDING_BAD_SETTING);
        }
        RecordingHeader top = start;
        top.settings[id] = past - 1;
        add(std::string("setting ") + o.key + " at its top", file_of(top, ordinary), RECORDING_OK);
    }

    // Carried counters, clocks, pages and the initials entry.
    const IntField ints[] = {
        {.name = "show_fps", .value = &show_fps, .lo = kTrue, .hi = 0},
        {.name = "thrust_x", .value = &thrust_x, .lo = 0, .hi = 1},
        {.name = "thrust_y", .value = &thrust_y, .lo = 0, .hi = 1},
        {.name = "people_alive", .value = &people_alive, .lo = 0, .hi = kPeopleTotal},
        {.name = "people_lost", .value = &people_lost, .lo = 0, .hi = kPeopleTotal},
        {.name = "people_saved", .value = &people_saved, .lo = 0, .hi = kPeopleTotal},
        {.name = "people_lifting", .value = &people_lifting, .lo = 0, .hi = kPeopleTotal},
        {.name = "people_placed", .value = &people_placed, .lo = 0, .hi = kPeopleTotal},
        {.name = "person_called", .value = &person_called, .lo = kTrue, .hi = 0},
        {.name = "flash_timer", .value = &flash_timer, .lo = 0, .hi = kTicksPerSecond},
        {.name = "new_rank", .value = &new_rank, .lo = 0, .hi = kScoreRanks},
        {.name = "entry_active", .value = &entry_active, .lo = kTrue, .hi = 0},
        {.name = "game_clock", .value = &game_clock, .lo = 0, .hi = INT_MAX / 2},
        {.name = "menu_ticks", .value = &menu_ticks, .lo = 0, .hi = INT_MAX / 2},
        {.name = "title.phase", .value = &title.phase, .lo = -1, .hi = 0},
        {.name = "title.logo_wobble", .value = &title.logo_wobble, .lo = 0, .hi = INT_MAX / 2},
        {.name = "title.idle_ticks", .value = &title.idle_ticks, .lo = 0, .hi = kTitleIdleCycle + 1},
        {.name = "title.score_page", .value = &title.score_page, .lo = 0, .hi = 3},
        {.name = "scores_countdown", .value = &scores_countdown, .lo = 0, .hi = kEntryWaitTicks},
    };
    for (const IntField& f : ints) {
        for (int v : {f.lo - 1, f.hi + 1, INT_MIN, INT_MAX, f.lo, f.hi}) {
            int* field = f.value;
            const RecordingHeader h = from_game([field, v] { *field = v; });
            add(std::string("carried ") + f.name + " = " + std::to_string(v), file_of(h, ordinary),
                v >= f.lo && v <= f.hi ? RECORDING_OK : RECORDING_IMPOSSIBLE_START);
        }
    }
    // A game has up to three saucers; saucers_left goes to -1 at "the end" and is never above
    // the game's saucers.
    for (int v : {-1, 0, 3, 4, INT_MIN, INT_MAX}) {
        const RecordingHeader h = from_game([v] {
            saucers_total = v;
            saucers_left = 0;
        });
        add("carried saucers_total = " + std::to_string(v), file_of(h, ordinary),
            v >= 0 && v <= 3 ? RECORDING_OK : RECORDING_IMPOSSIBLE_START);
    }
    for (int v : {-2, -1, 3, 4, INT_MIN, INT_MAX}) {
        const RecordingHeader h = from_game([v] {
            saucers_total = 3;
            saucers_left = v;
        });
        add("carried saucers_left = " + std::to_string(v), file_of(h, ordinary),
            v >= -1 && v <= 3 ? RECORDING_OK : RECORDING_IMPOSSIBLE_START);
    }
    for (int c : {0x1b, 0x7f, 0x80, 0x1f, int{'~'}}) {
        const RecordingHeader h = from_game([c] { entry_char = static_cast<char>(c); });
        add("carried entry_char = " + std::to_string(c), file_of(h, ordinary),
            c == '~' ? RECORDING_OK : RECORDING_IMPOSSIBLE_START);
    }

    // Carried real numbers: the view, the auto-zoom, the title, a dart, the home base's lights.
    const RealField reals[] = {
        {.name = "zoom", .value = &zoom},           {.name = "view_w", .value = &view_w},
        {.name = "view_h", .value = &view_h},       {.name = "scroll_x", .value = &scroll_x},
        {.name = "centre_x", .value = &centre_x},   {.name = "band_top", .value = &band_top},
        {.name = "zoom_rate", .value = &zoom_rate}, {.name = "focus_x", .value = &focus_x},
        {.name = "focus_dist", .value = &focus_dist}, {.name = "title.logo_size", .value = &title.logo_size},
        {.name = "title.logo_spin", .value = &title.logo_spin}, {.name = "title.cam_x", .value = &title.cam_x},
        {.name = "title.zoom", .value = &title.zoom}, {.name = "darts[0].x", .value = &darts[0].x},
        {.name = "darts[9].vy", .value = &darts[9].vy}, {.name = "darts[49].size", .value = &darts[49].size},
        {.name = "darts[20].r", .value = &darts[20].r}, {.name = "darts[30].heading", .value = &darts[30].heading},
    };
    constexpr double kNotNumbers[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                                      -std::numeric_limits<double>::infinity(), 1e300, -1e300};
    for (const RealField& f : reals) {
        for (double v : kNotNumbers) {
            double* field = f.value;
            const RecordingHeader h = from_game([field, v] { *field = v; });
            add(std::string("carried ") + f.name + " = " + std::to_string(v), file_of(h, ordinary),
                RECORDING_IMPOSSIBLE_START);
        }
    }
    for (double v : kNotNumbers) {
        const RecordingHeader h = from_game([v] { home_base_light[1] = static_cast<float>(v); });
        add("carried home_base_light[1] = " + std::to_string(v), file_of(h, ordinary), RECORDING_IMPOSSIBLE_START);
    }

    // Menus: an index that names no menu, a selection past the items.
    const int head_at = menu_head_at();
    for (int32_t v : {-2, kEveryMenuCount, INT_MIN, INT_MAX}) {
        RecordingHeader h = from_game([] {});
        std::memcpy(h.carry + head_at, &v, sizeof v);
        add("carried menu_head index " + std::to_string(v), file_of(h, ordinary), RECORDING_IMPOSSIBLE_START);
    }
    for (int v : {-1, static_cast<int>(title_menu.count), INT_MAX}) {
        const RecordingHeader h = from_game([v] { title_menu.selected = v; });
        add("carried title_menu.selected = " + std::to_string(v), file_of(h, ordinary), RECORDING_IMPOSSIBLE_START);
    }
    {
        RecordingHeader h = start;
        h.flags |= 0x80;
        add("a flag of no known meaning", file_of(h, ordinary), RECORDING_IMPOSSIBLE_START);
    }

    // Ticks the input layer never hands out, and ticks at the edge of what it does.
    struct OddTick {
        const char* name;
        TickInput tick;
        RecordingProblem want;
    };
    const TickInput q = quiet_tick(false);
    const auto with = [&q](auto change) {
        TickInput t = q;
        change(t);
        return t;
    };
    const OddTick odd[] = {
        {.name = "joystick button 32", .tick = with([](TickInput& t) { t.joy_first_button = 32; }),
         .want = RECORDING_IMPOSSIBLE_TICKS},
        {.name = "joystick button -2", .tick = with([](TickInput& t) { t.joy_first_button = -2; }),
         .want = RECORDING_IMPOSSIBLE_TICKS},
        {.name = "joystick button 31", .tick = with([](TickInput& t) { t.joy_first_button = 31; }),
         .want = RECORDING_OK},
        {.name = "key code 200",
         .tick = with([](TickInput& t) {
             t.key_code = 200;
             t.key_value = 200 << 8;
         }),
         .want = RECORDING_IMPOSSIBLE_TICKS},
        {.name = "key value of scancode 255", .tick = with([](TickInput& t) { t.key_value = 0xff00; }),
         .want = RECORDING_IMPOSSIBLE_TICKS},
        {.name = "key character not the value's",
         .tick = with([](TickInput& t) {
             t.key_code = KEY_A;
             t.key_value = KEY_A << 8 | 'a';
             t.key_char = 'b';
         }),
         .want = RECORDING_IMPOSSIBLE_TICKS},
        {.name = "last scancode",
         .tick = with([](TickInput& t) {
             t.key_code = KEY_MAX - 1;
             t.key_value = (KEY_MAX - 1) << 8 | 0xe9;
             t.key_char = static_cast<char>(0xe9);
         }),
         .want = RECORDING_OK},
        {.name = "a button of no meaning", .tick = with([](TickInput& t) { t.buttons = 0x80; }),
         .want = RECORDING_IMPOSSIBLE_TICKS},
    };
    for (const OddTick& o : odd)
        add(std::string("tick: ") + o.name, file_of(start, body_with(o.tick)), o.want);
    add("tick flags of no known meaning", file_of(start, raw_body({0x40, 0x00}, 2)), RECORDING_BODY_DAMAGED);
    // Counts no writer makes, with the tick count each would give if read loosely: a sixth byte
    // read as the next tick, bit 32 dropped.
    add("a run count of six bytes", file_of(start, raw_body({TICK_RUN, 0x80, 0x80, 0x80, 0x80, 0x80, 0x00}, 2)),
        RECORDING_BODY_DAMAGED);
    add("a run count past 32 bits", file_of(start, raw_body({TICK_RUN, 0x80, 0x80, 0x80, 0x80, 0x10}, 1)),
        RECORDING_BODY_DAMAGED);

    // Counts: 2^32 - 1 claimed over a short body; the same held by one run (whole, and it
    // plays); runs of 2^32 - 1 over 5 KB, claiming 2^32 - 1 in all.
    add("2^32 - 1 ticks claimed over a short body", file_of(start, raw_body(ordinary.bytes, UINT32_MAX)),
        RECORDING_BODY_DAMAGED);
    std::vector<uint8_t> one_run;
    add_run(&one_run, UINT32_MAX);
    add("one run of 2^32 - 1 ticks", file_of(start, raw_body(one_run, UINT32_MAX)), RECORDING_OK);
    std::vector<uint8_t> runs;
    while (runs.size() < 5400)
        add_run(&runs, UINT32_MAX);
    add("5 KB of runs of 2^32 - 1 ticks", file_of(start, raw_body(runs, UINT32_MAX)), RECORDING_BODY_DAMAGED);
    return out;
}

// Plays a checked recording from its start through the real screens, at most most ticks;
// returns the ticks played (0 when session_start refuses its start).
inline uint32_t hostile_play(const CheckedRecording& file, uint32_t most)
{
    if (!session_start(file.header, nullptr))
        return 0;
    TickReader r;
    tick_reader_start(&r, file.body, file.body_bytes);
    TickInput tick;
    uint32_t played = 0;
    while (played < most && tick_reader_next(&r, &tick)) {
        session_play_tick(tick);
        ++played;
    }
    return played;
}
