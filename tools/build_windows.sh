#!/usr/bin/env bash
# Builds Hunt the Gronax for 64-bit Windows, here on Debian 12 or 13 (as root or with sudo):
# installs what is missing, builds Qt for Windows once from Debian's own source (kept in
# /var/cache/hunt-the-gronax/; the first build takes 35-40 minutes on two cores, later runs
# find it there), cross-builds the game with mingw-w64 (the "windows" preset), and writes
# into build-windows/
#   hunt-the-gronax-<version>-windows-x64.zip  a folder that runs where it is unpacked
#   hunt-the-gronax-<version>-setup.exe        its installer (NSIS)
# With --tests it builds the game and window tests for Windows as well.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/install_missing.sh
source tools/windows/qt.sh

targets=(gronax)
if [ "${1:-}" = --tests ]; then
  targets=(all)
elif [ $# -gt 0 ]; then
  echo "usage: bash tools/build_windows.sh [--tests]" >&2
  exit 2
fi

# The cross compiler and Qt's source build, the host build of the build's own tools,
# GoogleTest's source for the tests, and the packers.
install_missing "${build_packages[@]}" "${windows_qt_packages[@]}" googletest nsis zip
GRONAX_WINDOWS_QT=$(windows_qt_build)
export GRONAX_WINDOWS_QT

jobs=$(nproc)
out=build-windows

# The tools the build runs (the icon's pixels and its .ico), built for this machine.
cmake -S . -B "$out/host-tools" -DGRONAX_BUILD_TESTS=OFF >/dev/null
cmake --build "$out/host-tools" --target icon_pixels icon_file -j"$jobs"

cmake --preset windows
cmake --build --preset windows --target "${targets[@]}" -j"$jobs"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$out/build/CMakeCache.txt")
name=hunt-the-gronax-$version
folder=$out/$name
rm -rf "$folder"
cmake --install "$out/build" --prefix "$folder" --strip >/dev/null
# The libraries come as they were built, with their symbols; players need none of them.
find "$folder" -name '*.dll' -exec x86_64-w64-mingw32-strip --strip-unneeded {} +

# The folder, zipped under its own name.
zip_file=$out/$name-windows-x64.zip
rm -f "$zip_file"
(cd "$out" && zip -q -r -X "$name-windows-x64.zip" "$name")

# The installer's lists: each file to install, in its folder, and each to remove, then
# each folder, the deepest first.
install_list=$out/installer-install.nsh
remove_list=$out/installer-remove.nsh
(
  cd "$folder"
  find . -type f | sort | while read -r file; do
    directory=$(dirname "${file#./}")
    [ "$directory" = . ] && directory= || directory=\\${directory//\//\\}
    printf 'SetOutPath "$INSTDIR%s"\nFile "%s"\n' "$directory" "$PWD/${file#./}"
  done
) >"$install_list"
(
  cd "$folder"
  find . -type f | sort | while read -r file; do
    relative=${file#./}
    printf 'Delete "$INSTDIR\\%s"\n' "${relative//\//\\}"
  done
  find . -mindepth 1 -type d | sort -r | while read -r directory; do
    relative=${directory#./}
    printf 'RMDir "$INSTDIR\\%s"\n' "${relative//\//\\}"
  done
) >"$remove_list"
size_in_kib=$(du -sk "$folder" | cut -f1)
setup=$out/$name-setup.exe
makensis -V2 -DFOLDER="$PWD/$folder" -DOUTFILE="$PWD/$setup" -DICON="$PWD/$out/build/windows/gronax.ico" \
  -DFILES_TO_INSTALL="$PWD/$install_list" -DFILES_TO_REMOVE="$PWD/$remove_list" \
  -DSIZE_IN_KIB="$size_in_kib" "$out/build/data/windows/installer.nsi"

echo "Windows build of Hunt the Gronax $version:"
ls -l "$zip_file" "$setup" | awk '{ printf "  %s  %d bytes\n", $NF, $5 }'
