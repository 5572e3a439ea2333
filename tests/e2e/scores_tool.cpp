// The end-to-end tests' look into "scores.save" in the working directory, through the game's
// own reader and writer:
//   scores_tool dump    one line per entry: "difficulty rank name score saved lost accuracy"
//                       (the defaults when the file is missing or damaged, as the game reads it)
//   scores_tool zero    writes tables that every result makes: all scores 0, names "ZZZ", in
//                       place of whatever the file holds
#include "frontend/scores.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <allegro.h>

int main(int argc, char** argv)
{
    if (argc != 2 || (std::strcmp(argv[1], "dump") != 0 && std::strcmp(argv[1], "zero") != 0)) {
        std::fprintf(stderr, "usage: %s dump|zero\n", argv[0]);
        return 2;
    }
    install_allegro(SYSTEM_NONE, &errno, atexit);
    if (std::strcmp(argv[1], "zero") == 0) {
        for (auto& table : score_table) {
            for (ScoreEntry& e : table) {
                e = ScoreEntry{};
                std::strcpy(e.name, "ZZZ");
            }
        }
        // A save puts only new results into a good file on disk: the tables go in whole when
        // there is none.
        std::remove("scores.save");
        return scores_save() ? 0 : 1;
    }
    scores_load();
    for (int d = 0; d < kScoreTables; ++d)
        for (int r = 0; r < kScoreRanks; ++r) {
            const ScoreEntry& e = score_table[d][r];
            std::printf("%d %d %s %d %d %d %d\n", d, r + 1, e.name[0] ? e.name : "-", e.score, e.saved, e.lost,
                        e.accuracy);
        }
    return 0;
}
