// Reads recordings and replays them through the harness with the input layer's feed.
#include "play/replay.h"

#include <cstdio>
#include <cstring>

#include "frontend/menus.h"
#include "frontend/title.h"
#include "gfx/text.h"
#include "landscape/home_base.h"
#include "people/people.h"
#include "record/digest.h"
#include "record/game_carry.h"
#include "record/recording_read.h"
#include "saucer/saucer.h"
#include "shell/printable_text.h"
#include "shell/screen_state.h"
#include "shell/shell.h"
#include "sortie/messages.h"
#include "support/scenario.h"
#include "world/rng.h"

namespace {

// The ticks are held in memory, 28 bytes each: a run of a few bytes in the file can stand for
// billions of them. 2^26 ticks (more than a week of play, under 2 GB) is as many as a replay
// here holds.
constexpr uint32_t kReplayTicksMost = 1u << 26;

// Every tick of a checked body, in order.
void expand_ticks(const CheckedRecording& file, std::vector<TickInput>* ticks)
{
    TickReader r;
    tick_reader_start(&r, file.body, file.body_bytes);
    TickInput tick;
    while (tick_reader_next(&r, &tick))
        ticks->push_back(tick);
}

// What a run keeps from one game to the next, back as the program starts.
void restore_start_up_state()
{
    title.score_page = 0;
    entry_char = 'A';
    new_rank = 0;
    entry_active = 0;
    scores_countdown = 0;
    home_base_light[0] = home_base_light[1] = home_base_light[2] = 32.0f;
    home_base.state = HOME_BASE_IDLE;   // a game's first frame shows the pad as the last game left it
    for (HudCounter& c : hud_counters)
        c = HudCounter{};
    // Read by the next game set-up before it resets them (the sortie name it announces).
    saucers_left = saucers_total = 0;
    thrust_x = thrust_y = 0;
    people_alive = people_lost = people_saved = people_lifting = 0;
    people_placed = kPeopleTotal;
    message = Message{.text = "", .scale = 0.0, .step = 0.0, .steps = 0, .hold = 0};
    saucer_burst_seed = kSaucerBurstSeedStart;
    menu_head = nullptr;
    menu_ticks = 0;
    for (Menu* m : kEveryMenu) {
        m->selected = 0;
        m->parent = nullptr;
    }
}

}  // namespace

bool recording_parse(const std::vector<uint8_t>& bytes, Recording* out, std::string* error)
{
    return recording_parse_named(bytes, "recording", out, error);
}

bool recording_parse_named(const std::vector<uint8_t>& bytes, const char* name, Recording* out,
                           std::string* error)
{
    out->ticks.clear();
    CheckedRecording file;
    const RecordingProblem problem = recording_decode(bytes.data(), bytes.size(), &file);
    if (problem != RECORDING_OK) {
        char line[512];
        recording_problem_line(line, sizeof line, name, problem, file);
        *error = line;
        return false;
    }
    if (file.header.ticks > kReplayTicksMost) {
        char line[512];
        char shown[256];
        printable_copy(shown, sizeof shown, name);
        std::snprintf(line, sizeof line, "vorplex: %s holds %u ticks, more than a replay holds (%u)", shown,
                      file.header.ticks, kReplayTicksMost);
        *error = line;
        return false;
    }
    out->header = file.header;
    expand_ticks(file, &out->ticks);
    return true;
}

bool recording_load(const char* path, Recording* out, std::string* error)
{
    FILE* f = std::fopen(path, "rb");
    if (!f) {
        char shown[256];
        printable_copy(shown, sizeof shown, path);
        *error = std::string("cannot open ") + shown;
        return false;
    }
    std::vector<uint8_t> bytes;
    uint8_t buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        bytes.insert(bytes.end(), buf, buf + n);
    std::fclose(f);
    return recording_parse_named(bytes, path, out, error);
}

bool session_start(const RecordingHeader& header, const char* record_path)
{
    if (recording_start_check(header) != RECORDING_OK)
        return false;
    recording_stop();
    input_set_feed(nullptr);
    scenario_start();
    for (int i = 0; i < SET_COUNT; ++i)
        settings[i].value = settings[i].last_good = header.settings[i];
    if (!scores_decode(header.scores))
        scores_defaults();
    restore_start_up_state();
    rng_seed = header.seed;
    banner_set(kCreditsText, kCreditsSize);
    const bool recording = !record_path || recording_start(record_path);
    if (header.flags & RECORDING_FROM_GAME)
        game_carry_start_game(header.carry);
    else
        state_switch(&title_screen);
    return recording;
}

void session_play_tick(const TickInput& tick)
{
    tick_clock_catch_up(tick);
    if (tick.frame_before)
        session_draw();
    tick_feed_next(tick);
    scenario_tick();
    input_set_feed(nullptr);
}

void session_draw()
{
    scenario_draw();
    frame_digests_note(scenario_bitmap());
}
