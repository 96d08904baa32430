#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test; fails when any test fails.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/install_missing.sh

install_missing "${build_packages[@]}" libgtest-dev libbenchmark-dev

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"
QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure
