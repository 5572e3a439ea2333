// The forty sound files the game loads, in load order, and which of them loop.
#pragma once

struct SoundStem {
    const char* stem;   // the file is "sfx/<stem>.wav"
    bool loop;          // played looping with changing pitch
};

inline constexpr SoundStem kSoundStems[] = {
    {"saucer2", true},  {"shot", false},     {"zap_dirt", false}, {"saucehit", false},
    {"bounce", false},  {"skid", false},     {"asplode", false},  {"land", false},
    {"finish", false},  {"expl1", false},    {"expl5", false},    {"expl2", false},
    {"expl4", false},   {"expl3", false},    {"hit", false},      {"hit2", false},
    {"doorhit", false}, {"gun", false},      {"tankgun", false},  {"tank", true},
    {"burn", false},    {"jet", true},       {"dronegun", false}, {"chopper", true},
    {"samshot", false}, {"thrust", false},   {"trans3", true},    {"kill", false},
    {"board", false},   {"error", false},    {"menubip1", false}, {"menubip2", false},
    {"menubip6", false}, {"menubip5", false}, {"menubip3", false}, {"menubip4", false},
    {"tally", false},   {"tally2", false},   {"bonus", false},    {"nobonus", false},
};
inline constexpr int kSoundStemCount = sizeof(kSoundStems) / sizeof(kSoundStems[0]);
