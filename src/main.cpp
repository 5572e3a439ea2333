// Entry point: hands control to the game.
#include <allegro.h>

int main()
{
    allegro_init();
    return 0;
}
END_OF_MAIN()
