#!/usr/bin/env bash
# Builds the Debian package build/hunt-the-gronax_<version>_<architecture>.deb: installs
# what is missing, configures and builds build/ with Debian's hardening flags, and runs
# CPack. Only the game and its tools are built, unless GRONAX_BUILD_TESTS=ON keeps the
# tests in the configuration, as the test command does so that nothing is built twice.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/install_missing.sh
source tools/configure_build.sh

# dpkg-shlibdeps (dpkg-dev) works out the dependencies; CPack finds programs with file.
install_missing "${build_packages[@]}" file

configure_build "${GRONAX_BUILD_TESTS:-OFF}"
cmake --build build -j"$(nproc)"
cpack --config build/CPackConfig.cmake
