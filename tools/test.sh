#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test; fails when any test fails:
# the normal build, the Debian package built from it, checked and played, the same tests
# under AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer, and a short run of
# each fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/install_missing.sh
source tools/configure_build.sh

# What the tests need beyond the build: GoogleTest, Google Benchmark, Qt's private headers
# (the window tests turn accessibility on headless through them), and clang with its
# sanitizer and fuzzer runtimes; for the desktop tests, a virtual X desktop with a window
# manager, the tools that drive and look at its windows, fontconfig's fc-match, a session
# bus with the accessibility bus, Debian's Python with its accessibility client, and the
# screen reader Orca speaking through speech-dispatcher to ALSA's null device; and the
# checkers the package must satisfy.
test_packages=(libgtest-dev libbenchmark-dev qt6-base-private-dev libxcb-damage0-dev
               clang libclang-rt-14-dev
               python3 xvfb openbox xdotool xclip x11-utils wmctrl fontconfig
               dbus-daemon at-spi2-core python3-pyatspi
               orca speech-dispatcher speech-dispatcher-espeak-ng alsa-utils
               file lintian desktop-file-utils appstream man-db groff-base)
install_missing "${build_packages[@]}" "${test_packages[@]}"

jobs=$(nproc)
# The window tests need no display.
export QT_QPA_PLATFORM=offscreen

configure_build ON
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure

# Playing needs no test libraries: the game alone configures as if they were not installed.
cmake -S . -B build-without-tests --no-warn-unused-cli -DGRONAX_BUILD_TESTS=OFF \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >/dev/null

# The Debian package, made from the build above (the tests stay configured, so nothing is
# built again), then unpacked, checked and played.
GRONAX_BUILD_TESTS=ON bash tools/package.sh
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/CMakeCache.txt)
/usr/bin/python3 tests/package/check_package.py \
  "build/hunt-the-gronax_${version}_$(dpkg --print-architecture).deb"

# The first report of a sanitizer, a leak included, fails its test.
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGRONAX_SANITIZE=ON
cmake --build build-sanitize -j"$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-sanitize --output-on-failure

cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGRONAX_FUZZ=ON \
  -DCMAKE_CXX_COMPILER=clang++
cmake --build build-fuzz -j"$jobs"
ctest --test-dir build-fuzz --output-on-failure
