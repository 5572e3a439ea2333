// The palette entries that the HUD, the radar, the message and the results table draw in.
#pragma once

constexpr int kHudBlack = 0;
constexpr int kHudWhite = 1;
constexpr int kHudGreen = 2;
constexpr int kHudSteady = 3;    // (64, 255, 128): a people counter at rest
constexpr int kHudBlue = 4;
constexpr int kHudRed = 5;
constexpr int kHudYellow = 6;
constexpr int kHudPurple = 8;
constexpr int kHudCyan = 9;
