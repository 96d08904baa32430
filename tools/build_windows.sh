#!/usr/bin/env bash
# Builds Hunt the Gronax for 64-bit Windows, here on Debian 12 or 13 (as root or with sudo):
# installs what is missing, builds Qt for Windows once from Debian's own source (kept in
# /var/cache/hunt-the-gronax/; the first build takes 35-40 minutes on two cores, later runs
# find it there), cross-builds the game with mingw-w64 (the "windows" preset), and writes
# into build-windows/ (or the folder given with --output)
#   hunt-the-gronax-<version>-windows-x64.zip  a folder that runs where it is unpacked
#   hunt-the-gronax-<version>-setup.exe        its installer (NSIS)
# With --tests it builds the game and window tests for Windows as well.
#
# Given a code-signing certificate and its key (GRONAX_SIGNING_CERTIFICATE and
# GRONAX_SIGNING_KEY, see tools/windows/sign.sh), it signs gronax.exe, the uninstaller and
# the installer. The same commit builds to the same zip and installer, byte for byte, when
# unsigned: every time in them is the commit's (tools/source_date_epoch.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/install_missing.sh
source tools/windows/qt.sh

usage="usage: bash tools/build_windows.sh [--tests] [--output FOLDER]"
targets=(gronax)
out=build-windows
while [ $# -gt 0 ]; do
  case $1 in
    --tests) targets=(all) ;;
    --output) [ $# -ge 2 ] || { echo "$usage" >&2; exit 2; }; out=$2; shift ;;
    *) echo "$usage" >&2; exit 2 ;;
  esac
  shift
done

out=$(realpath -m "$out")

signing=false
if [ -n "${GRONAX_SIGNING_CERTIFICATE:-}" ] && [ -n "${GRONAX_SIGNING_KEY:-}" ]; then
  signing=true
elif [ -n "${GRONAX_SIGNING_CERTIFICATE:-}${GRONAX_SIGNING_KEY:-}" ]; then
  echo "Signing needs both GRONAX_SIGNING_CERTIFICATE and GRONAX_SIGNING_KEY" >&2
  exit 2
fi

# The cross compiler and Qt's source build, the host build of the build's own tools,
# GoogleTest's source for the tests, the packers, the signer, and Python for the notices.
install_missing "${build_packages[@]}" "${windows_qt_packages[@]}" googletest nsis zip \
  osslsigncode python3
GRONAX_WINDOWS_QT=$(windows_qt_build)
export GRONAX_WINDOWS_QT
attributions=$(windows_qt_attributions "$GRONAX_WINDOWS_QT")

# The linker, strip and zip write times into what they make: the commit's, in UTC.
SOURCE_DATE_EPOCH=$(bash tools/source_date_epoch.sh)
export SOURCE_DATE_EPOCH TZ=UTC
jobs=$(nproc)
build=$out/build

# The tool the build runs (the one that packs the program's .ico), built for this machine.
cmake -S . -B "$out/host-tools" -DGRONAX_BUILD_TESTS=OFF >/dev/null
cmake --build "$out/host-tools" --target icon_file -j"$jobs"

cmake --preset windows -B "$build" -DGRONAX_HOST_TOOLS_DIR="$out/host-tools/tools"
cmake --build "$build" --target "${targets[@]}" -j"$jobs"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
# The toolchain's compiler (tools/windows/mingw-w64-x86_64.cmake), whose libraries ship.
compiler=x86_64-w64-mingw32-g++-posix
name=hunt-the-gronax-$version
folder=$out/$name
rm -rf "$folder"
cmake --install "$build" --prefix "$folder" --strip >/dev/null
# The libraries come as they were built, with their symbols; players need none of them.
find "$folder" -name '*.dll' -exec x86_64-w64-mingw32-strip --strip-unneeded {} +
python3 -B tools/windows/licence_notice.py "$GRONAX_WINDOWS_QT" "$attributions" "$folder" "$compiler"
if $signing; then
  bash tools/windows/sign.sh "$folder/gronax.exe"
else
  echo "Unsigned: no GRONAX_SIGNING_CERTIFICATE and GRONAX_SIGNING_KEY given (README.md, \"Windows\")"
fi
# The same modes and times on every file and folder, whoever builds it and when.
chmod -R u=rwX,go=rX "$folder"
find "$folder" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +

# The folder, zipped under its own name, its entries in a fixed order.
zip_file=$out/$name-windows-x64.zip
rm -f "$zip_file"
(cd "$out" && find "$name" | LC_ALL=C sort | zip -q -X -@ "$name-windows-x64.zip")

# The installer's lists: each file to install, in its folder; each to remove; then each
# folder, the deepest first, to remove once empty.
install_list=$out/installer-install.nsh
remove_list=$out/installer-remove.nsh
folders_list=$out/installer-remove-folders.nsh
(
  cd "$folder"
  find . -type f | LC_ALL=C sort | while read -r file; do
    directory=$(dirname "${file#./}")
    [ "$directory" = . ] && directory= || directory=\\${directory//\//\\}
    printf 'SetOutPath "$INSTDIR%s"\nFile "%s"\n' "$directory" "$PWD/${file#./}"
  done
) >"$install_list"
(
  cd "$folder"
  find . -type f | LC_ALL=C sort | while read -r file; do
    relative=${file#./}
    printf 'Delete "$INSTDIR\\%s"\n' "${relative//\//\\}"
  done
) >"$remove_list"
(
  cd "$folder"
  find . -mindepth 1 -type d | LC_ALL=C sort -r | while read -r directory; do
    relative=${directory#./}
    printf 'RMDir "$INSTDIR\\%s"\n' "${relative//\//\\}"
  done
) >"$folders_list"
# In bytes rather than the file system's blocks, which differ from one disk to another.
size_in_kib=$(find "$folder" -type f -printf '%s\n' | awk '{ total += $1 } END { print int((total + 1023) / 1024) }')
setup=$out/$name-setup.exe
sign_define=()
if $signing; then
  sign_define=(-DSIGN_COMMAND="bash \"$PWD/tools/windows/sign.sh\"")
fi
makensis -V2 -DFOLDER="$folder" -DOUTFILE="$setup" -DICON="$build/windows/gronax.ico" \
  -DFILES_TO_INSTALL="$install_list" -DFILES_TO_REMOVE="$remove_list" \
  -DFOLDERS_TO_REMOVE="$folders_list" -DSIZE_IN_KIB="$size_in_kib" "${sign_define[@]}" \
  "$build/data/windows/installer.nsi"

echo "Windows build of Hunt the Gronax $version:"
ls -l "$zip_file" "$setup" | awk '{ printf "  %s  %d bytes\n", $NF, $5 }'
