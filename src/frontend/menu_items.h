// The kinds of menu item: what each does on select, left and right, and how option lines
// build their labels.
#pragma once

struct MenuItem;

// Every built label goes into this one buffer; that works because a label is rebuilt right
// before it is drawn.
extern char menu_label_buffer[64];

int item_submenu(MenuItem* item, int action);
int item_back(MenuItem* item, int action);
int item_switch(MenuItem* item, int action);
int item_list(MenuItem* item, int action);
int item_level(MenuItem* item, int action);
int item_joy_button(MenuItem* item, int action);
int item_continue(MenuItem* item, int action);
int item_quit(MenuItem* item, int action);
int item_apply(MenuItem* item, int action);
int item_abort(MenuItem* item, int action);
int item_play(MenuItem* item, int action);
