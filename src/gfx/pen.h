// The turtle pen that builds every polygon of the game, and the polygon buffer it fills.
#pragma once

struct PenState {
    double x, y;       // view units
    double heading;    // degrees
};

constexpr int kPenStackSize = 32;
constexpr int kPolyMaxPoints = 64;

struct PolyPoint {
    double x, y;   // draw-buffer pixels
};

struct PolyBuffer {
    unsigned count;
    PolyPoint points[kPolyMaxPoints];
};

using PolyFiller = void (*)(const PolyBuffer& poly, int colour);

// The one drawing state of the program. pen_reset (at start-up) clears the ring, the
// polygon buffer and the scales; the rest keeps its value for the whole run.
struct Pen {
    PenState stack[kPenStackSize];   // ring; the top entry is the current state
    int index;                       // unbounded; top is stack[index mod 32]
    PenState home;
    double scale;                    // step scale
    double mirror_x, mirror_y;       // +1 or -1 on relative steps
    double out_x, out_y;             // output scale: view units to pixels
    int colour;
    int recording;
    PolyBuffer poly;
    PolyFiller filler;
};

extern Pen pen;

// Pen state
void pen_reset();
// Start-up: reset, fit the output scale to draw_buffer, and mirror y so that heading 0
// points up the screen.
void pen_start_up();
void pen_move_to(double x, double y);
void pen_forward(double d);
void pen_backward(double d);
void pen_step(double dx, double dy);
void pen_step_polar(double angle, double d);
void pen_turn(double degrees);
void pen_turn_back(double degrees);
void pen_set_heading(double degrees);
void pen_face_point(double x, double y);
double pen_x();
double pen_y();
double pen_heading();
void pen_set_colour(int colour);
void pen_set_scale(double s);
double pen_scale();
void pen_set_mirror_x(int flag);
void pen_set_mirror_y(int flag);
void view_set_output_scale(double ox, double oy);
void pen_push();
void pen_pop_n(int n);
void pen_pop();
void pen_pop_keep_heading();
void pen_set_home();
void pen_return_home();
void pen_move_from_home(double dx, double dy);

// Polygon buffer
void poly_clear();
void poly_add_point();
void poly_begin();
void poly_stop();
void poly_fill();
void pen_set_filler(PolyFiller filler);

// The filler used on screen: rounds to whole pixels and fills on draw_buffer the pixels the
// library's polygon() would (see polygon_fill.h).
void pen_allegro_filler(const PolyBuffer& poly, int colour);
// True when polygon() would fill no pixel of a width x height bitmap from these whole-pixel
// vertices (x, y pairs): all of them lie more than a pixel beyond the same edge.
bool poly_off_bitmap(const int* points, unsigned count, int width, int height);

// The quick sine and cosine that an n-gon's vertices are first worked out with, for |radians|
// below 16 (false beyond): within 1e-15 of the library's, so that a vertex which rounds alike
// at both ends of a far wider band is the library's own.
bool pen_quick_sin_cos(double radians, double* sine, double* cosine);

// Shapes
void draw_ngon_arc(double radius, double sweep, int n);
void draw_ngon(double radius, int n);
void draw_box(double half_base, double length, double half_top);
