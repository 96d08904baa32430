#!/usr/bin/env bash
# Tests the Windows build under Wine, on Debian 12 or 13 (as root or with sudo): builds it
# with its game and window tests (tools/build_windows.sh --tests), runs those tests through
# ctest with Wine as the emulator, headless as they run on Linux; then, each in a Wine
# prefix of its own made afresh, installs the game with its installer, starts it through its
# Start-menu shortcut and plays a whole game through its real window by keys on a virtual X
# display of its own under openbox, uninstalls it, upgrades it, and checks that the
# installer and the uninstaller refuse to touch a running game, a file in use, a newer
# version or too old a Windows; last, builds the release again elsewhere and compares it
# byte for byte, signs it with a throwaway certificate and verifies the signatures, and
# checks the licence notices and the program's icon. Exits with the verdict; prints what
# failed.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/install_missing.sh

# Wine with its own fonts (Tahoma for dialogs), the virtual desktop to play on, and openssl
# for the throwaway signing certificate.
install_missing wine fonts-wine xvfb openbox xdotool xclip x11-utils wmctrl python3 openssl \
  osslsigncode
bash tools/build_windows.sh --tests

scratch=$(mktemp -d /tmp/hunt-the-gronax-windows-test.XXXXXX)
export WINEPREFIX=$scratch/wine
# The Wine server of the prefix goes with it, however the run ends.
trap 'wineserver -k 2>/dev/null || true; rm -rf "$scratch"' EXIT
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
started=$SECONDS
# A new prefix for the game and window tests, with Tahoma for the dialogs in place of Wine's
# serif default, as Windows has it. No display: the tests that need one start their own.
env -u DISPLAY wineboot --init >/dev/null 2>&1
wineserver -w
cp /usr/share/wine/fonts/tahoma*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
echo "Wine prefix ready in $((SECONDS - started)) s"

failed=()
env -u DISPLAY ctest --preset windows || failed+=("the game and window tests under Wine")
wineserver -k 2>/dev/null || true
unset WINEPREFIX

out=build-windows
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$out/build/CMakeCache.txt")
TMPDIR=$scratch python3 -B tests/desktop/play_windows_build_under_wine.py \
  "$out/hunt-the-gronax-$version-setup.exe" "$out/hunt-the-gronax-$version-windows-x64.zip" \
  "$out/build" ||
  failed+=("installing, playing, upgrading and uninstalling under Wine")
TMPDIR=$scratch python3 -B tests/desktop/windows_release_test.py "$out" "$scratch/built-again" ||
  failed+=("the release: built again, signed, its notices and its icon")

if [ ${#failed[@]} -gt 0 ]; then
  printf 'Windows build FAILED: %s\n' "${failed[@]}"
  exit 1
fi
echo "Windows build passed: the game and window tests, a game installed, played, upgraded and" \
     "uninstalled under Wine, and the release reproducible, signed and with its notices"
