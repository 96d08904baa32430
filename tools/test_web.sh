#!/usr/bin/env bash
# Builds the game as a web page with Debian's Emscripten and runs its tests: the game tests
# built for WebAssembly and run under node, and the page played in headless Chromium. Installs
# what is missing; fails when any test fails. The test command runs it; alone it is the quick
# way to check the web page.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/install_missing.sh
source tools/web/emscripten.sh
install_missing "${web_build_packages[@]}" "${web_test_packages[@]}"

cmake --preset web
cmake --build --preset web -j"$(nproc)"
ctest --preset web
