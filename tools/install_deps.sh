#!/usr/bin/env bash
# Installs the Debian packages that are missing, and only those.
# Usage: tools/install_deps.sh build|test
set -euo pipefail

build_packages=(g++ cmake make pkg-config liballegro4-dev libx11-dev)
# clang and its runtime libraries build the fuzz targets that the tests run briefly.
# openbox and fluxbox: the window managers the desktop tests run the game under; wmctrl drives them.
test_packages=(googletest libgtest-dev xvfb xauth xdotool x11-apps x11-utils imagemagick clang libclang-rt-dev
  openbox fluxbox wmctrl)
# The Debian package's test: dpkg-shlibdeps (dpkg-dev, which reads the program with file), and
# the judges: lintian, desktop-file-validate, appstreamcli, groff and man.
test_packages+=(dpkg-dev file lintian desktop-file-utils appstream groff-base man-db)
# The sound mix test: a private PulseAudio server, its recorder (parec) and ALSA's pulse plugin.
test_packages+=(pulseaudio pulseaudio-utils libasound2-plugins)

wanted=("${build_packages[@]}")
if [ "${1:-build}" = test ]; then
  wanted+=("${test_packages[@]}")
fi

missing=()
for package in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "Packages are missing and there is no sudo: run this as root." >&2; exit 1; }
  as_root=(sudo)
fi
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
