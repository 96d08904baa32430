# What building the game as a web page needs, and what its tests need (sourced by build_web.sh
# and test_web.sh, after install_missing.sh).

# Emscripten, and for drawing the page's map on this machine a compiler and zlib; Emscripten
# runs on Python and node. Debian's nodejs package, or another that provides node and npm.
web_build_packages=(emscripten cmake make g++ zlib1g-dev python3)
if ! command -v node >/dev/null; then web_build_packages+=(nodejs); fi

# What the web page's tests need: GoogleTest's source, built for WebAssembly; npm, for
# playwright-core; and Chromium, with fonts for the page.
web_test_packages=(googletest chromium fonts-liberation)
if ! command -v npm >/dev/null; then web_test_packages+=(npm); fi
