// The game's version, set once in the build (the project's version).
#pragma once

#ifndef VORPLEX_VERSION
#error "VORPLEX_VERSION comes from the build: the project's version"
#endif

constexpr char kGameVersion[] = VORPLEX_VERSION;
