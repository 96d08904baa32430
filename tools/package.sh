#!/usr/bin/env bash
# Builds the Debian package build/hunt-the-gronax_<version>_<architecture>.deb: installs
# what is missing, builds the game and its tools in build/ (the "normal" preset, with
# Debian's hardening flags) and runs CPack.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/install_missing.sh

# dpkg-shlibdeps (dpkg-dev) works out the dependencies; CPack finds programs with file.
install_missing "${build_packages[@]}" file

cmake --preset normal -DGRONAX_BUILD_TESTS=OFF
cmake --build --preset normal -j"$(nproc)"
cpack --config build/CPackConfig.cmake
