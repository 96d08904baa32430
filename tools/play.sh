#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it in a working folder that holds
# the cave file and the instructions.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -z "${QT_QPA_PLATFORM:-}" ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Hunt the Gronax is a desktop game and needs a display to open its window, but" >&2
  echo "neither DISPLAY nor WAYLAND_DISPLAY is set. Run this from a desktop session, or" >&2
  echo "on a virtual X display as README.md describes under \"Play\"." >&2
  exit 1
fi

source tools/install_missing.sh
install_missing "${build_packages[@]}"

# The game alone, in build/ as the test command builds it (the "normal" preset).
cmake --preset normal -DGRONAX_BUILD_TESTS=OFF
cmake --build --preset normal --target gronax -j"$(nproc)"

# The game reads "gronax.dat" and "instructions.txt" from its working folder.
mkdir -p build/play
cp assets/gronax.dat assets/instructions.txt build/play/
cd build/play
exec ../windows/gronax
