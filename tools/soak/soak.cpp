// The soak: plays whole sessions back to back with the seeded random player, on every
// difficulty in turn, each from the program's start-up through the title, the game (with its
// pauses) and the high-score screen, and checks the world after every tick. The settings and
// high-score tables one session leaves are where the next one starts. Every session is
// recorded; on a break the recording of that session is kept and the soak exits 1.
//
//   vorplex_soak [--ticks N] [--seed S] [--out FILE] [--draw]
//
// --ticks  ticks to play in all (default 200000); --seed  the soak's seed (default 1);
// --out    where a broken session's recording goes (default soak_break.vrec; a session in
//          progress is recorded beside it in FILE.part); --draw  polygons also drawn into the
//          memory bitmap, not only folded into the digest.
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "play/player.h"
#include "play/replay.h"
#include "record/digest.h"
#include "record/recording.h"
#include "shell/screen_state.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "sortie/game_screen.h"
#include "support/fake_voices.h"
#include "support/scenario.h"
#include "support/world_checks.h"
#include "world/rng.h"

namespace {

constexpr int kDifficulties = 4;
// A session the player cannot finish in this many ticks is stuck: that is a break too.
constexpr int kSessionLimit = kPlayerLongestGame + 20000;

struct Options {
    long ticks = 200000;
    uint32_t seed = 1;
    std::string out = "soak_break.vrec";
    bool draw = false;
};

bool parse(int argc, char** argv, Options* o)
{
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc && a != "--draw")
            return false;
        if (a == "--ticks")
            o->ticks = std::atol(argv[++i]);
        else if (a == "--seed")
            o->seed = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
        else if (a == "--out")
            o->out = argv[++i];
        else if (a == "--draw")
            o->draw = true;
        else
            return false;
    }
    return o->ticks > 0;
}

struct Totals {
    long ticks = 0;
    long sessions = 0;
    long per_difficulty[kDifficulties] = {};
    long game_ticks = 0;     // ticks spent in the game screen
    long paused_ticks = 0;   // ... of them under the pause menu
};

// Why the session broke, with where, or an empty string.
std::string session_break(const std::string& broken, long tick, const Totals& t, int difficulty)
{
    if (broken.empty())
        return "";
    return "tick " + std::to_string(tick) + " of session " + std::to_string(t.sessions + 1) + " (difficulty " +
           std::to_string(difficulty) + ", soak tick " + std::to_string(t.ticks) + "): " + broken;
}

// One session; returns what broke, or an empty string. Plays at most `budget` ticks.
std::string play_session(const Options& o, uint32_t seed, int difficulty, long budget, Totals* t)
{
    RecordingHeader header = recording_header_now();
    header.seed = seed;
    const std::string part = o.out + ".part";
    if (!session_start(header, part.c_str()))
        return "cannot record into " + part;
    poly_digest_install(o.draw);
    Player player;
    player_start(&player, seed, difficulty);
    uint32_t frames = seed;
    for (long tick = 0; tick < budget; ++tick) {
        if (rng_int(&frames, 0, 2) != 0)   // frames as a machine keeping up at frame skip 0 to 2
            session_draw();
        player_act(&player);
        scenario_tick();
        ++t->ticks;
        if (state_current() == &game_screen) {
            ++t->game_ticks;
            t->paused_ticks += menu_open != 0;
        }
        // The debug rescue sets the saved count outright: from then on the people do not add up.
        std::string broken = session_break(world_broken(!player.rescued), tick, *t, difficulty);
        if (broken.empty() && tick >= kSessionLimit)
            broken = session_break("the session did not come back to the title", tick, *t, difficulty);
        if (!broken.empty())
            return broken;
        if (player_done(player))
            break;
    }
    t->per_difficulty[difficulty] += 1;
    t->sessions += 1;
    return "";
}

}  // namespace

int main(int argc, char** argv)
{
    Options o;
    if (!parse(argc, argv, &o)) {
        std::fputs("usage: vorplex_soak [--ticks N] [--seed S] [--out FILE] [--draw]\n", stderr);
        return 2;
    }
    FakeVoiceLayer voices;   // sound calls answered and forgotten, as on a machine without sound
    const auto started = std::chrono::steady_clock::now();
    settings_defaults();
    scores_defaults();
    Totals totals;
    uint32_t seeds = o.seed;
    std::string broken;
    while (totals.ticks < o.ticks && broken.empty()) {
        const int difficulty = static_cast<int>(totals.sessions % kDifficulties);
        const uint32_t seed = static_cast<uint32_t>(rng_next(&seeds)) << 16 | rng_next(&seeds);
        broken = play_session(o, seed, difficulty, o.ticks - totals.ticks, &totals);
        if (!broken.empty() || totals.ticks >= o.ticks)
            break;
        fake_voices_clear();
    }
    recording_stop();
    const std::string part = o.out + ".part";
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("%ld ticks, %ld whole sessions (easy %ld, normal %ld, hard %ld, impossible %ld), "
                "%ld ticks in the game screen, %ld of them paused; %.1f s, %.0f ticks/s\n",
                totals.ticks, totals.sessions, totals.per_difficulty[0], totals.per_difficulty[1],
                totals.per_difficulty[2], totals.per_difficulty[3], totals.game_ticks, totals.paused_ticks,
                seconds, totals.ticks / seconds);
    if (!broken.empty()) {
        std::rename(part.c_str(), o.out.c_str());
        std::printf("BROKEN at %s\nthe session's recording: %s (vorplex_replay --every 100 %s)\n", broken.c_str(),
                    o.out.c_str(), o.out.c_str());
        return 1;
    }
    std::remove(part.c_str());
    std::printf("world digest at the end %016" PRIx64 "\n", world_digest());
    return 0;
}
