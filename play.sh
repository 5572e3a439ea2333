#!/usr/bin/env bash
# Installs what is missing, builds the game (Release) and starts it in its run directory.
set -euo pipefail
cd "$(dirname "$0")"
if [ -z "${DISPLAY:-}" ]; then
  echo "No X display (DISPLAY is not set): Vorplex needs a desktop session to open its window." >&2
  exit 1
fi
tools/install_deps.sh build
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build build -j"$(nproc)" --target vorplex sfx
cd build
exec ./vorplex
