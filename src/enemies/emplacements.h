// The gun emplacements and SAM sites.
#pragma once

void emplacements_update();
void emplacements_draw();
int emplacement_hit(double x, double reach);   // -1 when a ground strike hit one
