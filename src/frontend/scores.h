// The high-score tables kept in "scores.save", the high-score screen with its initials entry,
// and the field of darts behind the tables.
#pragma once
#include <cstddef>
#include <cstdint>

struct ScreenState;

constexpr int kScoreTables = 4;   // one per difficulty
constexpr int kScoreRanks = 5;

struct ScoreEntry {
    char name[4];       // up to three initials, NUL-terminated; stored as typed
    int32_t score;
    int32_t accuracy;   // whole percent of shots that hit
    uint8_t saved;      // people saved in the game
    uint8_t lost;       // people lost in the game
};

// Loaded once at start-up, changed only by score_insert, saved at shutdown (and at every
// entry when scores_save_on_entry is set). A save merges into the file on disk and leaves
// these as they are, so what this run shows and records depends on this run alone.
extern ScoreEntry score_table[kScoreTables][kScoreRanks];
// A word kept in the file between the third and fourth tables, carried from load to save.
extern int32_t scores_extra;

// The content of "scores.save" before packing: 20 entries of 13 bytes, scores_extra after
// the third table, and the check value last.
constexpr int kScoreEntryBytes = 13;
constexpr int kScoresFileBytes = kScoreTables * kScoreRanks * kScoreEntryBytes + 4 + 4;
static_assert(kScoresFileBytes == 268);

// Difficulty names as the tables show them.
const char* scores_difficulty_name(int difficulty);

// The default tables, the same for every difficulty; scores_extra 0.
void scores_defaults();
// The unpacked content of "scores.save" in the working directory; false unless it is a
// regular file (a pipe would block the read) whose whole content is there.
bool scores_file_content(uint8_t out[kScoresFileBytes]);
// Reads the tables from "scores.save" in the working directory; a missing, short or damaged
// file gives the default tables.
void scores_load();
// Writes "scores.save" whole (a fresh temporary file beside it, flushed to the disk and renamed
// over the old one), so a failure at any point leaves the old file whole. Under a lock on its
// directory, the file on disk is read and this run's results since start-up are put into it by
// rank, replacing the form of them this run wrote before: another copy of the game saving into
// the same file in between keeps its results too. When the file on disk is missing or damaged
// the tables in memory are written. Nothing is written when the file already holds every result
// of this run. False, with a line on stderr, when the file could not be written.
bool scores_save();
// The file's content in file order, and back; decode answers false (and changes nothing)
// when the check value does not match.
void scores_encode(uint8_t out[kScoresFileBytes]);
bool scores_decode(const uint8_t in[kScoresFileBytes]);
// The check value over the first n bytes of the file's content.
uint32_t scores_check_value(const uint8_t* bytes, int n);

// Whether the tables go to disk the moment a result enters them and again when its initials
// are entered, so that a kill or a power cut afterwards keeps them. Set by the start-up of a
// game that keeps the player's files; a demo and the tests leave it off.
extern bool scores_save_on_entry;

// Puts a result into the table of the current difficulty with an empty name; returns its
// rank 1-5, or 0 when it did not make the table.
int score_insert(const ScoreEntry& result);

// A game is over: the high-score screen takes the result (score, accuracy and the stored
// saved and lost counts of the scoring) for the table of the current difficulty.
void scores_enter_result();

extern const ScreenState scores_screen;

// The high-score screen's state; the screen's leave clears new_rank and entry_active.
extern int new_rank;           // 1-5 for the row just inserted, 0 for none
extern int entry_active;       // flag: initials are being typed
extern int scores_countdown;   // ticks until the entry closes or the screen leaves; 0 = idle
extern int scores_unsaved;     // flag: the last save of a result failed; the screen says so
extern char entry_char;        // the candidate character offered by up and down

// Ticks the entry waits for the player, and the viewing time after it (or after a result
// that did not make the table), and after ESC.
constexpr int kEntryWaitTicks = 3000;
constexpr int kViewTicks = 500;
constexpr int kViewAfterEscTicks = 50;

void scores_update();
// The text of one row of a table at tick t; the row being entered shows the candidate initial.
void scores_row_text(char* out, size_t size, int difficulty, int rank_index, uint32_t t);
// The whole screen for difficulty d: darts, heading, the five rows; also shown by the title.
void scores_table_draw(int difficulty);

// The fifty darts drifting behind the tables.
constexpr int kDartCount = 50;

struct Dart {
    double x, y;       // in a 640 x 480 frame
    double vx, vy;     // per tick
    double heading;    // degrees; always 94
    double size;
    double r, g, b;
};

extern Dart darts[kDartCount];

void darts_init();
void darts_update();
void darts_draw();
