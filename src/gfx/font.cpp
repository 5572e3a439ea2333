// The segment font: one stroke mask per character and the pen walk that draws it.
#include "gfx/text.h"

#include <cstdint>

#include "gfx/pen.h"

namespace {

enum PieceShape {
    PIECE_NONE,      // mask bits 26-30 draw nothing
    PIECE_BAR,       // a half-width horizontal bar, 50 x 20
    PIECE_BLOCK,     // a vertical stroke piece, 20 x 25
    PIECE_WEDGE,     // a diagonal stroke from the centre line out to a side column
    PIECE_DIAMOND,   // the dot that crowns the A, E, F
    PIECE_SHAPE_COUNT
};

constexpr int kPieceVertices = 4;

struct GlyphPoint {
    double gx;   // glyph units to the right of the heading
    double gy;   // glyph units along the heading (negative hangs below the pen)
};

// Outline of each piece from its anchor, one row per shape in enum order. A wedge's
// outline is mirrored per piece: its x by the piece's flip_x, its y by flip_y.
struct PieceOutline {
    PieceShape shape;
    GlyphPoint points[kPieceVertices];
};

constexpr PieceOutline kPieceOutlines[] = {
    {.shape = PIECE_NONE, .points = {}},
    {.shape = PIECE_BAR, .points = {{0, 0}, {50, 0}, {50, -20}, {0, -20}}},
    {.shape = PIECE_BLOCK, .points = {{0, 0}, {20, 0}, {20, -25}, {0, -25}}},
    {.shape = PIECE_WEDGE, .points = {{0, 0}, {-50, -25}, {-30, -25}, {0, -20}}},
    {.shape = PIECE_DIAMOND, .points = {{0, 0}, {-25, -15}, {0, -30}, {25, -15}}},
};
static_assert(sizeof(kPieceOutlines) / sizeof(kPieceOutlines[0]) == PIECE_SHAPE_COUNT);

constexpr bool outlines_in_order()
{
    for (int i = 0; i < PIECE_SHAPE_COUNT; ++i) {
        if (kPieceOutlines[i].shape != i)
            return false;
    }
    return true;
}
static_assert(outlines_in_order());

// One row per mask bit, in bit order, which is also the drawing order: bars, blocks,
// wedges, diamond.
struct FontPiece {
    PieceShape shape;
    GlyphPoint anchor;
    double flip_x, flip_y;   // +1 or -1: mirror the outline (only wedges use -1)
};

constexpr int kMaskBits = 32;

constexpr FontPiece kFontPieces[] = {
    // Bars: top, middle and bottom rows, left and right halves.
    {.shape = PIECE_BAR, .anchor = {0, 0}, .flip_x = 1, .flip_y = 1},
    {.shape = PIECE_BAR, .anchor = {50, 0}, .flip_x = 1, .flip_y = 1},
    {.shape = PIECE_BAR, .anchor = {0, -40}, .flip_x = 1, .flip_y = 1},
    {.shape = PIECE_BAR, .anchor = {50, -40}, .flip_x = 1, .flip_y = 1},
    {.shape = PIECE_BAR, .anchor = {0, -80}, .flip_x = 1, .flip_y = 1},
    {.shape = PIECE_BAR, .anchor = {50, -80}, .flip_x = 1, .flip_y = 1},
    // Blocks: left, middle and right columns by four rows, row by row from the top.
    {.shape = PIECE_BLOCK, .anchor = {0, 0}, .flip_x = 1, .flip_y = 1},
    {.shape = PIECE_BLOCK, .anchor = {40, 0}, .flip_x = 1, .flip_y = 1},
    {.shape = PIECE_BLOCK, .anchor = {80, 0}, .flip_x = 1, .flip_y = 1},
    {.shape = PIECE_BLOCK, .anchor = {0, -25}, .flip_x = 1, .flip_y = 1},
    {.shape = PIECE_BLOCK, .anchor = {40, -25}, .flip_x = 1, .flip_y = 1},
    {.shape = PIECE_BLOCK, .anchor = {80, -25}, .flip_x = 1, .flip_y = 1},
    {.shape = PIECE_BLOCK, .anchor = {0, -50}, .flip_x = 1, .flip_y = 1},
    {.shape = PIECE_BLOCK, .anchor = {40, -50}, .flip_x = 1, .flip_y = 1},
    {.shape = PIECE_BLOCK, .anchor = {80, -50}, .flip_x = 1, .flip_y = 1},
    {.shape = PIECE_BLOCK, .anchor = {0, -75}, .flip_x = 1, .flip_y = 1},
    {.shape = PIECE_BLOCK, .anchor = {40, -75}, .flip_x = 1, .flip_y = 1},
    {.shape = PIECE_BLOCK, .anchor = {80, -75}, .flip_x = 1, .flip_y = 1},
    // Wedges: from the top, middle and bottom of the centre line out to either side.
    {.shape = PIECE_WEDGE, .anchor = {50, 0}, .flip_x = 1, .flip_y = 1},
    {.shape = PIECE_WEDGE, .anchor = {50, 0}, .flip_x = -1, .flip_y = 1},
    {.shape = PIECE_WEDGE, .anchor = {50, -50}, .flip_x = 1, .flip_y = -1},
    {.shape = PIECE_WEDGE, .anchor = {50, -50}, .flip_x = -1, .flip_y = -1},
    {.shape = PIECE_WEDGE, .anchor = {50, -50}, .flip_x = 1, .flip_y = 1},
    {.shape = PIECE_WEDGE, .anchor = {50, -50}, .flip_x = -1, .flip_y = 1},
    {.shape = PIECE_WEDGE, .anchor = {50, -100}, .flip_x = 1, .flip_y = -1},
    {.shape = PIECE_WEDGE, .anchor = {50, -100}, .flip_x = -1, .flip_y = -1},
    // Bits 26-30 are unused.
    {.shape = PIECE_NONE, .anchor = {0, 0}, .flip_x = 1, .flip_y = 1},
    {.shape = PIECE_NONE, .anchor = {0, 0}, .flip_x = 1, .flip_y = 1},
    {.shape = PIECE_NONE, .anchor = {0, 0}, .flip_x = 1, .flip_y = 1},
    {.shape = PIECE_NONE, .anchor = {0, 0}, .flip_x = 1, .flip_y = 1},
    {.shape = PIECE_NONE, .anchor = {0, 0}, .flip_x = 1, .flip_y = 1},
    // The diamond.
    {.shape = PIECE_DIAMOND, .anchor = {50, -35}, .flip_x = 1, .flip_y = 1},
};
static_assert(sizeof(kFontPieces) / sizeof(kFontPieces[0]) == kMaskBits);

// The printable characters, space to tilde; every other code (lowercase never gets here,
// text is upper-cased first) draws the full block.
constexpr int kFirstGlyphCode = 32;
constexpr int kLastGlyphCode = 126;
constexpr int kGlyphCount = kLastGlyphCode - kFirstGlyphCode + 1;
constexpr uint32_t kFullBlockMask = 0xffffffff;

struct SegmentGlyph {
    int code;
    uint32_t mask;
};

struct SegmentFont {
    SegmentGlyph glyphs[kGlyphCount];
};

// Codes 97-122 hold the full block: the lowercase letters are upper-cased before lookup.
constexpr SegmentFont kSegmentFont = {.glyphs = {
    {.code = ' ', .mask = 0x00000000},  {.code = '!', .mask = 0x00010480},
    {.code = '"', .mask = 0x000000c0},  {.code = '#', .mask = 0x000d2480},
    {.code = '$', .mask = 0x039d2480},  {.code = '%', .mask = 0x00628140},
    {.code = '&', .mask = 0x03012480},  {.code = '\'', .mask = 0x00000080},
    {.code = '(', .mask = 0x01041200},  {.code = ')', .mask = 0x02084800},
    {.code = '*', .mask = 0x00f12480},  {.code = '+', .mask = 0x0001248c},
    {.code = ',', .mask = 0x02000000},  {.code = '-', .mask = 0x0000000c},
    {.code = '.', .mask = 0x00010000},  {.code = '/', .mask = 0x00608100},
    {.code = '0', .mask = 0x0002db73},  {.code = '1', .mask = 0x000124b1},
    {.code = '2', .mask = 0x0000993f},  {.code = '3', .mask = 0x0002493f},
    {.code = '4', .mask = 0x000126cc},  {.code = '5', .mask = 0x0002427f},
    {.code = '6', .mask = 0x0002d27f},  {.code = '7', .mask = 0x00024903},
    {.code = '8', .mask = 0x0002db7f},  {.code = '9', .mask = 0x00024b7f},
    {.code = ':', .mask = 0x00010400},  {.code = ';', .mask = 0x02000400},
    {.code = '<', .mask = 0x00a00000},  {.code = '=', .mask = 0x0000003c},
    {.code = '>', .mask = 0x00500000},  {.code = '?', .mask = 0x002d0000},
    {.code = '@', .mask = 0x018c5a28},  {.code = 'A', .mask = 0x800eda00},
    {.code = 'B', .mask = 0x03ac1204},  {.code = 'C', .mask = 0x030c1200},
    {.code = 'D', .mask = 0x0208da51},  {.code = 'E', .mask = 0x830c1200},
    {.code = 'F', .mask = 0x800c9200},  {.code = 'G', .mask = 0x038e1200},
    {.code = 'H', .mask = 0x0002db4c},  {.code = 'I', .mask = 0x00012480},
    {.code = 'J', .mask = 0x03005900},  {.code = 'K', .mask = 0x00a29344},
    {.code = 'L', .mask = 0x00009270},  {.code = 'M', .mask = 0x000efe80},
    {.code = 'N', .mask = 0x0092db40},  {.code = 'O', .mask = 0x030c5a00},
    {.code = 'P', .mask = 0x00689241},  {.code = 'Q', .mask = 0x038c5a00},
    {.code = 'R', .mask = 0x00ea9241},  {.code = 'S', .mask = 0x039c0000},
    {.code = 'T', .mask = 0x00012483},  {.code = 'U', .mask = 0x0002db70},
    {.code = 'V', .mask = 0x03005b40},  {.code = 'W', .mask = 0x03017f40},
    {.code = 'X', .mask = 0x00f2a540},  {.code = 'Y', .mask = 0x00312540},
    {.code = 'Z', .mask = 0x00608133},  {.code = '[', .mask = 0x00009251},
    {.code = '\\', .mask = 0x00920040}, {.code = ']', .mask = 0x00024922},
    {.code = '^', .mask = 0x000c0000},  {.code = '_', .mask = 0x00000030},
    {.code = '`', .mask = 0x00080000},  {.code = 'a', .mask = kFullBlockMask},
    {.code = 'b', .mask = kFullBlockMask}, {.code = 'c', .mask = kFullBlockMask},
    {.code = 'd', .mask = kFullBlockMask}, {.code = 'e', .mask = kFullBlockMask},
    {.code = 'f', .mask = kFullBlockMask}, {.code = 'g', .mask = kFullBlockMask},
    {.code = 'h', .mask = kFullBlockMask}, {.code = 'i', .mask = kFullBlockMask},
    {.code = 'j', .mask = kFullBlockMask}, {.code = 'k', .mask = kFullBlockMask},
    {.code = 'l', .mask = kFullBlockMask}, {.code = 'm', .mask = kFullBlockMask},
    {.code = 'n', .mask = kFullBlockMask}, {.code = 'o', .mask = kFullBlockMask},
    {.code = 'p', .mask = kFullBlockMask}, {.code = 'q', .mask = kFullBlockMask},
    {.code = 'r', .mask = kFullBlockMask}, {.code = 's', .mask = kFullBlockMask},
    {.code = 't', .mask = kFullBlockMask}, {.code = 'u', .mask = kFullBlockMask},
    {.code = 'v', .mask = kFullBlockMask}, {.code = 'w', .mask = kFullBlockMask},
    {.code = 'x', .mask = kFullBlockMask}, {.code = 'y', .mask = kFullBlockMask},
    {.code = 'z', .mask = kFullBlockMask}, {.code = '{', .mask = 0x01540000},
    {.code = '|', .mask = 0x00010080},  {.code = '}', .mask = 0x02a80000},
    {.code = '~', .mask = 0x00000fc9},
}};
static_assert(sizeof(kSegmentFont.glyphs) / sizeof(kSegmentFont.glyphs[0]) == kGlyphCount);

// Every row must sit at its own code, or a character would draw its neighbour's strokes.
constexpr bool font_rows_in_order()
{
    for (int i = 0; i < kGlyphCount; ++i) {
        if (kSegmentFont.glyphs[i].code != kFirstGlyphCode + i)
            return false;
    }
    return true;
}
static_assert(font_rows_in_order());

uint32_t font_mask(char ch)
{
    int code = static_cast<unsigned char>(ch);
    if (code < kFirstGlyphCode || code > kLastGlyphCode)
        return kFullBlockMask;
    return kSegmentFont.glyphs[code - kFirstGlyphCode].mask;
}

// One filled piece, walked from its anchor vertex by vertex.
void draw_piece(const FontPiece& piece)
{
    const GlyphPoint* points = kPieceOutlines[piece.shape].points;
    pen_push();
    pen_step(piece.anchor.gx, piece.anchor.gy);
    poly_begin();
    for (int i = 1; i < kPieceVertices; ++i) {
        pen_step((points[i].gx - points[i - 1].gx) * piece.flip_x,
                 (points[i].gy - points[i - 1].gy) * piece.flip_y);
    }
    poly_stop();
    poly_fill();
    pen_pop();
}

void draw_mask(uint32_t mask)
{
    for (int bit = 0; bit < kMaskBits; ++bit) {
        if ((mask & (uint32_t{1} << bit)) && kFontPieces[bit].shape != PIECE_NONE)
            draw_piece(kFontPieces[bit]);
    }
}

}  // namespace

void font_draw_char(char ch)
{
    double saved_scale = pen_scale();
    pen_set_scale(saved_scale * kFontGlyphScale);
    draw_mask(font_mask(ch));
    pen_set_scale(saved_scale);
    pen_step(kFontAdvance, 0.0);
}
