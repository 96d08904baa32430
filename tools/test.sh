#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test; fails when any test fails:
# the game logic and its tests cross-built for Windows and run under Wine; the normal build
# with its Debian package, checked and played; the game as a web page, its game tests under
# node and the page in headless Chromium; the same tests under AddressSanitizer,
# UndefinedBehaviorSanitizer and LeakSanitizer; a short run of each fuzz target; and, where
# Qt for Windows has been built here, the Windows build under Wine. Each is a CMake preset
# (CMakePresets.json); with CI=true in the environment, as CI runs it, every compiler
# warning is an error.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/install_missing.sh

# What the tests need beyond the build, a group a line.
test_packages=(
  libgtest-dev libbenchmark-dev                                 # GoogleTest, Google Benchmark
  qt6-base-private-dev                                          # accessibility on, headless
  libxcb-damage0-dev                                            # the start-up benchmark's watch
  clang                                                         # the fuzz targets' compiler
  g++-mingw-w64-x86-64-posix googletest wine wine64             # the game logic for Windows
  qt6-base-private-dev                                          # the window tests' screen reader's ear
  xvfb openbox xdotool xclip x11-utils wmctrl fontconfig        # a virtual X desktop to play on
  python3 dbus-daemon at-spi2-core python3-pyatspi              # a screen reader's view of it
  orca speech-dispatcher speech-dispatcher-espeak-ng alsa-utils # the screen reader, speaking
  file lintian desktop-file-utils appstream man-db groff-base   # the package's checkers
)
install_missing "${build_packages[@]}" "${test_packages[@]}"
# clang's sanitizer and fuzzer runtimes are packaged for each version of clang.
install_missing "libclang-rt-$(clang -dumpversion | cut -d. -f1)-dev"

jobs=$(nproc)

# Configures, builds and tests one preset; the first failing test fails the run.
build_and_test() {
  cmake --preset "$1"
  cmake --build --preset "$1" -j"$jobs"
  ctest --preset "$1"
}

# The game logic and its tests for Windows, run under Wine: a few minutes, and a call only
# POSIX systems have fails it.
build_and_test windows-game
build_and_test normal
# The game as a web page: the game tests built for WebAssembly and run under node, and the
# page played in headless Chromium.
bash tools/test_web.sh

# Playing needs no test libraries: the game alone configures as if they were not installed.
cmake -S . -B build-without-tests --no-warn-unused-cli -DGRONAX_BUILD_TESTS=OFF \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >/dev/null

build_and_test sanitize
build_and_test fuzz

# The game's windows for Windows need Qt built for Windows, which takes longer than a run of
# this command should (tools/build_windows.sh builds it once, into a cache); where it is
# cached, the Windows build is tested under Wine too.
source tools/windows/qt.sh
if [ -d "$(windows_qt_prefix)" ]; then
  bash tools/test_on_windows.sh
else
  echo "Windows: Qt for Windows is not built on this machine, so the Windows windows are not tested (bash tools/build_windows.sh builds it once, in 35-40 minutes)"
fi
