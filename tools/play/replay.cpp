// Reads recordings and replays them through the harness with the input layer's feed.
#include "play/replay.h"

#include <cstdio>
#include <cstring>

#include "frontend/menus.h"
#include "frontend/title.h"
#include "gfx/text.h"
#include "play/digest.h"
#include "landscape/home_base.h"
#include "people/people.h"
#include "saucer/saucer.h"
#include "shell/screen_state.h"
#include "shell/shell.h"
#include "sortie/messages.h"
#include "support/scenario.h"
#include "world/rng.h"

namespace {

// Reads the file's fields in order; any read past the end marks the reader short.
struct Reader {
    const std::vector<uint8_t>& bytes;
    size_t at = 0;
    bool short_read = false;

    bool more() const { return at < bytes.size(); }
    int u8()
    {
        if (at >= bytes.size()) {
            short_read = true;
            return 0;
        }
        return bytes[at++];
    }
    int u16()
    {
        const int lo = u8();
        return lo | u8() << 8;
    }
    uint32_t u32()
    {
        const uint32_t lo = static_cast<uint32_t>(u16());
        return lo | static_cast<uint32_t>(u16()) << 16;
    }
    uint32_t varint()
    {
        uint32_t v = 0;
        for (int shift = 0; shift < 35; shift += 7) {
            const int b = u8();
            v |= static_cast<uint32_t>(b & 0x7f) << shift;
            if (!(b & 0x80))
                break;
        }
        return v;
    }
};

bool parse_header(Reader& r, RecordingHeader* h, std::string* error)
{
    char magic[4];
    for (char& c : magic)
        c = static_cast<char>(r.u8());
    if (r.short_read || std::memcmp(magic, kRecordingMagic, sizeof magic) != 0) {
        *error = "not a recording";
        return false;
    }
    const int version = r.u16();
    if (version != kRecordingVersion) {
        *error = "recording version " + std::to_string(version) + ", this build reads " +
                 std::to_string(kRecordingVersion);
        return false;
    }
    h->seed = r.u32();
    if (r.u8() != SET_COUNT) {
        *error = "the recording holds another number of settings";
        return false;
    }
    for (int32_t& v : h->settings)
        v = static_cast<int32_t>(r.u32());
    const int scores_bytes = r.u16();
    if (r.short_read) {
        *error = "the recording's header is cut short";
        return false;
    }
    if (scores_bytes != kScoresFileBytes) {
        *error = "the recording holds high-score tables of another size";
        return false;
    }
    for (uint8_t& b : h->scores)
        b = static_cast<uint8_t>(r.u8());
    if (r.short_read) {
        *error = "the recording's header is cut short";
        return false;
    }
    return true;
}

// The ticks up to the last whole one.
void parse_ticks(Reader& r, std::vector<TickInput>* ticks)
{
    TickInput state{};
    state.joy_first_button = -1;
    while (r.more()) {
        const int flags = r.u8();
        TickInput tick = state;
        tick.key_value = tick.key_code = 0;
        tick.key_char = 0;
        tick.frame_before = flags & TICK_FRAME;
        if (flags & TICK_BUTTONS)
            tick.buttons = r.u8();
        if (flags & TICK_KEY) {
            tick.key_value = r.u16();
            tick.key_code = r.u8();
            tick.key_char = static_cast<char>(r.u8());
        }
        if (flags & TICK_HELD)
            tick.held = static_cast<unsigned>(r.u8());
        if (flags & TICK_JOY)
            tick.joy_first_button = static_cast<int8_t>(r.u8());
        const uint32_t repeats = (flags & TICK_RUN) ? r.varint() : 0;
        if (r.short_read)
            return;
        ticks->insert(ticks->end(), 1 + static_cast<size_t>(repeats), tick);
        state = tick;
    }
}

const TickInput* fed = nullptr;

bool feed_recorded(TickInput* tick)
{
    if (!fed)
        return false;
    *tick = *fed;
    fed = nullptr;
    return true;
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
    for (HudCounter& c : hud_counters)
        c = HudCounter{};
    // Read by the next game set-up before it resets them (the sortie name it announces).
    saucers_left = saucers_total = 0;
    thrust_x = thrust_y = 0;
    people_alive = people_lost = people_saved = people_lifting = 0;
    people_placed = kPeopleTotal;
    message = Message{.text = "", .scale = 0.0, .step = 0.0, .steps = 0, .hold = 0};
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
    Reader r{bytes};
    out->ticks.clear();
    if (!parse_header(r, &out->header, error))
        return false;
    parse_ticks(r, &out->ticks);
    return true;
}

bool recording_load(const char* path, Recording* out, std::string* error)
{
    FILE* f = std::fopen(path, "rb");
    if (!f) {
        *error = std::string("cannot open ") + path;
        return false;
    }
    std::vector<uint8_t> bytes;
    uint8_t buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        bytes.insert(bytes.end(), buf, buf + n);
    std::fclose(f);
    return recording_parse(bytes, out, error);
}

bool session_start(const RecordingHeader& header, const char* record_path)
{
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
    state_switch(&title_screen);
    return recording;
}

void session_play_tick(const TickInput& tick)
{
    if (tick.frame_before)
        session_draw();
    fed = &tick;
    input_set_feed(feed_recorded);
    scenario_tick();
    input_set_feed(nullptr);
}

void session_draw() { scenario_draw(); }
