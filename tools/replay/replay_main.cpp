// The replayer: plays a recorded game back headlessly through the real screens, drawing the
// recorded frames into a memory bitmap, and prints the digests of the world state, of the
// polygons filled and of the frames' pixels; checks them against a stored list, renews that
// list, or makes the regression recordings.
//
//   vorplex_replay GAME.vrec                     the digests at the end
//   vorplex_replay --every 100 GAME.vrec         ... and every 100 ticks
//   vorplex_replay --check GAME.digests GAME.vrec   exit 1 when they part, naming the tick
//   vorplex_replay --write GAME.digests GAME.vrec   renew the stored digests
//   vorplex_replay --make rescue|lost|busy|duel|reach GAME.vrec
//                                              record a regression game afresh
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "play/replay.h"
#include "record/digest.h"
#include "replay/regression_games.h"

namespace {

constexpr int kStoredEvery = 100;   // the stored lists hold the digests every 100 ticks

struct Options {
    int every = 0;
    const char* check = nullptr;
    const char* write = nullptr;
    const char* make = nullptr;
    const char* file = nullptr;
};

int usage()
{
    std::fputs("usage: vorplex_replay [--every N] [--check FILE | --write FILE] GAME.vrec\n"
               "       vorplex_replay --make rescue|lost|busy|duel|reach GAME.vrec\n",
               stderr);
    return 2;
}

bool parse(int argc, char** argv, Options* o)
{
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool has_value = i + 1 < argc;
        if (a == "--every" && has_value)
            o->every = std::atoi(argv[++i]);
        else if (a == "--check" && has_value)
            o->check = argv[++i];
        else if (a == "--write" && has_value)
            o->write = argv[++i];
        else if (a == "--make" && has_value)
            o->make = argv[++i];
        else if (!o->file && a[0] != '-')
            o->file = argv[i];
        else
            return false;
    }
    if (o->check || o->write)
        o->every = kStoredEvery;
    return o->file != nullptr;
}

std::string line_at(const char* label, long tick)
{
    char line[128];
    digest_line(line, sizeof line, label, tick);
    return line;
}

// The digest lines of the whole replay: every `every` ticks (if any) and at the end.
std::vector<std::string> replay(const Recording& rec, int every)
{
    std::vector<std::string> lines;
    session_start(rec.header, nullptr);
    poly_digest_install(true);   // the frames are drawn, for their digests
    frame_digests_start();
    long tick = 0;
    for (const TickInput& t : rec.ticks) {
        session_play_tick(t);
        ++tick;
        if (every > 0 && tick % every == 0)
            lines.push_back(line_at("tick", tick));
    }
    lines.push_back(line_at("end", tick));
    frame_digests_stop();
    return lines;
}

std::vector<std::string> read_lines(const char* path)
{
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#')
            lines.push_back(line);
    return lines;
}

// The tick a digest line was taken at (its second word).
long tick_of(const std::string& line)
{
    const size_t space = line.find(' ');
    return space == std::string::npos ? 0 : std::atol(line.c_str() + space + 1);
}

// The first line that differs, said as the ticks between which the two games part.
int check(const std::vector<std::string>& got, const char* path)
{
    const std::vector<std::string> want = read_lines(path);
    if (want.empty()) {
        std::fprintf(stderr, "%s: no stored digests\n", path);
        return 1;
    }
    for (size_t i = 0; i < want.size() || i < got.size(); ++i) {
        const std::string w = i < want.size() ? want[i] : "(nothing)";
        const std::string g = i < got.size() ? got[i] : "(nothing)";
        if (w == g)
            continue;
        const long agreed = i > 0 ? tick_of(want[i - 1]) : 0;
        std::printf("the digests part after tick %ld, by tick %ld\n  stored:   %s\n  replayed: %s\n",
                    agreed, tick_of(i < want.size() ? w : g), w.c_str(), g.c_str());
        return 1;
    }
    std::printf("%zu digest lines agree\n", got.size());
    return 0;
}

int write(const std::vector<std::string>& lines, const char* path, const char* game)
{
    std::ofstream out(path);
    out << "# The world, polygon and frame digests of " << game << " every " << kStoredEvery
        << " ticks, and at its end.\n"
           "# Renewed by: vorplex_replay --write THIS_FILE THE_RECORDING, only in the commit that\n"
           "# changes the game on purpose, with the reason in its message.\n";
    for (const std::string& line : lines)
        out << line << '\n';
    return out ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    Options o;
    if (!parse(argc, argv, &o))
        return usage();
    std::string error;
    if (o.make) {
        if (!regression_game_make(o.make, o.file, &error)) {
            std::fprintf(stderr, "%s: %s\n", o.file, error.c_str());
            return 1;
        }
        // What a replay of the file must end with.
        std::printf("recorded: world %016" PRIx64 "\n", world_digest());
        return 0;
    }
    Recording rec;
    if (!recording_load(o.file, &rec, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    const std::vector<std::string> lines = replay(rec, o.every);
    if (o.check)
        return check(lines, o.check);
    if (o.write)
        return write(lines, o.write, o.file);
    for (const std::string& line : lines)
        std::puts(line.c_str());
    return 0;
}
