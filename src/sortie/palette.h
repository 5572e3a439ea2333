// The 80 fixed colours of the game as packed pixel values of the current colour depth.
#pragma once

constexpr int kPaletteSize = 80;

extern int palette[kPaletteSize];

// The entries the game draws in, by name: the one place their numbers are written. The comment
// gives each entry's (r, g, b); the table itself is in palette.cpp.
enum PaletteEntryName : int {
    // Plain colours: the HUD, the message, the flickering effects and the bullets.
    kPaletteBlack = 0,             // (0, 0, 0)
    kPaletteWhite = 1,             // (255, 255, 255)
    kPaletteGreen = 2,             // (0, 255, 0)
    kPaletteMint = 3,              // (64, 255, 128): a people counter at rest
    kPaletteBlue = 4,              // (0, 0, 255)
    kPaletteRed = 5,               // (255, 0, 0)
    kPaletteYellow = 6,            // (255, 255, 0)
    kPaletteMagenta = 7,           // (255, 0, 255): the scene's flash after a hit
    kPalettePurple = 8,            // (128, 0, 128)
    kPaletteCyan = 9,              // (0, 255, 255)
    kPaletteOrange = 10,           // (255, 128, 0): the scene's other flash colour
    // Backdrop.
    kPaletteSky = 11,              // (0, 128, 255)
    kPaletteSkyTinted = 12,        // (0, 100, 205)
    kPaletteGround = 13,           // (177, 135, 90)
    kPaletteGroundTinted = 14,     // (157, 105, 70)
    kPaletteCloudLow = 15,         // (136, 195, 255)
    kPaletteCloudMiddle = 16,      // (102, 178, 255)
    kPaletteCloudHigh = 17,        // (68, 161, 255)
    kPaletteSkyline = 18,          // (86, 86, 196)
    kPaletteNearHill = 19,         // (30, 16, 17)
    kPaletteMiddleHill = 20,       // (63, 23, 71)
    // Buildings: the prisons, the hangar and the installations' bases.
    kPaletteBuildingLight = 21,    // (230, 230, 220)
    kPaletteStone = 22,            // (182, 173, 167)
    kPaletteStoneDark = 23,        // (60, 66, 60)
    kPaletteWall = 24,             // (84, 109, 126)
    kPaletteWallShade = 25,        // (54, 79, 96)
    kPaletteRoof = 26,             // (30, 53, 72)
    kPaletteVent = 27,             // (8, 9, 12)
    // The saucer and its shots.
    kPaletteSaucerWhite = 28,      // (255, 255, 255)
    kPaletteSaucerGlint = 29,      // (255, 128, 255)
    kPaletteSaucerDome = 30,       // (128, 0, 128)
    kPaletteSaucerDomeShade = 31,  // (64, 0, 64)
    kPaletteSaucerUpperBand = 32,  // (176, 176, 208)
    kPaletteSaucerRim = 33,        // (224, 224, 255)
    kPaletteSaucerHull = 34,       // (48, 48, 64)
    kPaletteSaucerRamp = 35,       // (12, 12, 16)
    kPaletteSaucerLeg = 38,        // (22, 22, 26)
    kPaletteShotBlue = 39,         // (0, 0, 255)
    kPaletteShotGreen = 40,        // (0, 255, 0)
    // The tank.
    kPaletteTankWheel = 41,        // (8, 8, 8)
    kPaletteTankHub = 42,          // (96, 70, 16)
    kPaletteTankHubCap = 43,       // (8, 8, 8)
    kPaletteTankBody = 45,         // (96, 70, 16)
    kPaletteTankTurret = 46,       // (66, 40, 6): also its shards
    kPaletteTankStrut = 47,        // (32, 16, 8)
    // The chopper.
    kPaletteChopperHighlight = 48, // (64, 64, 96)
    kPaletteChopperBlade = 49,     // (32, 32, 48)
    kPaletteChopperBodyTop = 50,   // (192, 16, 64)
    kPaletteChopperBody = 51,      // (80, 8, 16): the lower body and the shards
    kPaletteChopperMast = 52,      // (5, 5, 20)
    kPaletteChopperTail = 53,      // (20, 20, 32)
    kPaletteChopperGun = 54,       // (10, 10, 10)
    // The jets.
    kPaletteJetUpperFuselage = 55, // (93, 108, 135): also the shards
    kPaletteJetLowerFuselage = 56, // (41, 49, 63)
    kPaletteJetCanopyGlint = 57,   // (0, 192, 192)
    kPaletteJetCanopy = 58,        // (0, 64, 64)
    kPaletteJetWings = 59,         // (15, 15, 25)
    kPaletteJetFlameShort = 60,    // (255, 255, 255)
    kPaletteJetFlameMiddle = 61,   // (255, 255, 128)
    kPaletteJetFlameLong = 62,     // (255, 128, 0)
    // The gun emplacements.
    kPaletteGunGrey = 63,          // (80, 80, 90): the turret, and the shards
    kPaletteGunDark = 64,          // (40, 40, 50)
    kPaletteGunBarrel = 65,        // (10, 10, 10)
    kPaletteGunLight = 66,         // (220, 220, 220)
    kPaletteGunMid = 67,           // (120, 120, 120)
    kPalettePostLight = 68,        // (140, 140, 160)
    kPalettePostDark = 69,         // (70, 70, 90)
    kPaletteWreck = 70,            // (40, 50, 40)
    // The missiles.
    kPaletteMissileFin = 71,       // (10, 10, 10)
    kPaletteMissileFlameSmall = 72,  // (255, 255, 0)
    kPaletteMissileFlameMedium = 73, // (255, 192, 0)
    kPaletteMissileFlameLarge = 74,  // (255, 0, 0)
    kPaletteSamStripe = 75,        // (255, 255, 255)
    kPaletteSamBody = 76,          // (192, 192, 200)
    kPaletteJetMissileStripe = 77, // (48, 48, 255)
    kPaletteJetMissileBody = 78,   // (32, 32, 192)
};

// Fills the table with makecol values; in 8-bit depth installs the 3-3-2 palette first.
void palette_build();
