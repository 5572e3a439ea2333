// The shell's program-wide state.
#include "shell/shell.h"

// Every clock, flag and page pointer starts at zero or null: nothing is set and no buffer exists
// until the loop and the video code fill them in.
std::atomic<uint32_t> tick_counter{0};
uint32_t frame_clock = 0;
std::atomic<int> frames_drawn{0};
std::atomic<int> fps_shown{0};
std::atomic<uint32_t> wall_clock{0};

std::atomic<int> quit_requested{0};
std::atomic<int> close_requested{0};
std::atomic<int> switched_out{0};

int menu_open = 0;
int game_clock = 0;
int show_fps = 0;

BITMAP* draw_buffer = nullptr;
BITMAP* spare_page = nullptr;
int page_flipping = 0;
