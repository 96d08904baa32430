#!/usr/bin/env bash
# Builds the game as a web page with Debian's Emscripten, installing what is missing:
# build-web/site/, a folder any static web host can serve as it is, and the same folder zipped,
# build-web/hunt-the-gronax-<version>-web.zip.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/install_missing.sh
source tools/web/emscripten.sh
install_missing "${web_build_packages[@]}"

# The page alone: its tests need more (tools/test_web.sh builds and runs them).
cmake --preset web -DGRONAX_BUILD_TESTS=OFF >/dev/null
cmake --build --preset web -j"$(nproc)" --target web_site web_zip
echo "The page is in build-web/site/, zipped in $(ls build-web/hunt-the-gronax-*-web.zip)"
