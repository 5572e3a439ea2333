// Digests of a game: one 64-bit number for the whole world state after a tick, one for every
// polygon the pen has filled, and one for every frame drawn, pixel by pixel. Two runs that
// agree on the digests agree on the game and on every picture of it. The headless replayer
// prints them, and a demo writes them on request, to compare the two.
#pragma once

#include <cstddef>
#include <cstdint>

struct BITMAP;
struct Menu;
struct PolyBuffer;

// Every menu of the game, in one list for the digest and for putting them back as they start.
constexpr int kEveryMenuCount = 9;
extern Menu* const kEveryMenu[kEveryMenuCount];

// The state of everything a tick can change: the screen and its menus, the clocks and the
// seed, the saucer, its shots, the enemies, the pools in list order, the people, prisons,
// clouds, rules, scores and settings. Pointers count by what they point at (a kind, a menu,
// a screen), never by address, and sound voices are left out, so the digest is the same on
// every run and every build.
uint64_t world_digest();

// A pen filler that folds every polygon (its vertices and colour) into the polygon digest,
// and also draws it when drawing is on.
void poly_digest_filler(const PolyBuffer& poly, int colour);
// Makes it the pen's filler, with an empty digest, and turns culling off so that objects outside
// the view are folded in too. draw: pass each polygon on to the real filler.
void poly_digest_install(bool draw);
uint64_t poly_digest();
long poly_digest_count();   // polygons folded in since the install

// The digest of one drawn frame: the bitmap's size and the colour of every pixel. A pixel
// counts by its colour value, not by how many bytes hold it, so a 24-bit and a 32-bit buffer
// showing the same picture agree.
uint64_t frame_digest(BITMAP* bitmap);
// The frames drawn since frame_digests_start, their digests folded in order. Off until
// started: a game that is only played never reads a pixel back.
void frame_digests_start();
void frame_digests_stop();
// After a frame is drawn into bitmap: folds its digest in, when started.
void frame_digests_note(BITMAP* bitmap);
uint64_t frame_digests();        // the fold of every frame so far
uint64_t frame_digest_last();    // the last frame's own digest
long frame_digests_count();

// One line of digests after `tick` ticks, as the replayer prints them and a demo writes them:
// "LABEL TICK world W polys P frames F", without a line feed.
void digest_line(char* out, size_t size, const char* label, long tick);
