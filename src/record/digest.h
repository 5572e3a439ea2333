// Digests of a game: one 64-bit number for the whole world state after a tick, and one for
// every polygon the pen has filled. Two runs that agree on the digests agree on the game. The
// headless replayer prints them, and a demo writes them on request, to compare the two.
#pragma once

#include <cstdint>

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
