# Qt for Windows, cross-built once from Debian's own source of the Qt version installed here
# and kept in /var/cache/hunt-the-gronax/ (sourced by the Windows build and test scripts).
# Debian packages no Qt for Windows, but its source is the same Qt as the host's tools,
# which the cross build uses as its moc, rcc and uic.

windows_qt_cache=/var/cache/hunt-the-gronax

# What the cross build of Qt needs from Debian: the compilers, the host's Qt tools at the
# same version, and apt's way to fetch and unpack a source package.
windows_qt_packages=(g++-mingw-w64-x86-64-posix qt6-base-dev qt6-base-dev-tools cmake ninja-build
                     dpkg-dev)

# Only the modules the game and its tests use (Core, Gui, Widgets, Test), the Windows platform
# and style plugins, and no library from outside the source. The Debian source lacks wintab
# (tablets); DirectWrite 3 does not link with mingw-w64's headers; and the Windows platform
# plugin does not build without OpenGL unless its choice of OpenGL at run time is off too.
windows_qt_flags=(
  -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON
  -DQT_BUILD_TESTS=OFF -DQT_BUILD_EXAMPLES=OFF
  -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF
  -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_opengl=OFF -DFEATURE_dynamicgl=OFF
  -DFEATURE_vulkan=OFF
  -DFEATURE_tabletevent=OFF -DFEATURE_pkg_config=OFF -DFEATURE_directwrite3=OFF
  -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_png=OFF
  -DFEATURE_system_jpeg=OFF -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF
  -DFEATURE_system_doubleconversion=OFF
)

# The installed Qt version without Debian's revision (6.4.2+dfsg-10 gives 6.4.2).
windows_qt_version() {
  dpkg-query -W -f='${Version}' qt6-base-dev-tools | sed -E 's/^[0-9]+://; s/[+~-].*//'
}

# The folder that holds (or will hold) Qt for Windows: keyed on the Qt version, and on the
# flags and toolchain it is built with, so that changing either builds it anew.
windows_qt_prefix() {
  local key
  key=$({ printf '%s\n' "${windows_qt_flags[@]}"; cat tools/windows/mingw-w64-x86_64.cmake
          x86_64-w64-mingw32-g++-posix -dumpfullversion; } | sha256sum | cut -c1-12)
  echo "$windows_qt_cache/windows-qt-$(windows_qt_version)-$key"
}

# Adds a deb-src entry beside each of the machine's Debian sources (same addresses and
# suites), in a file of its own, unless apt already knows where qt6-base's source is.
windows_qt_enable_sources() {
  if apt-get source --print-uris qt6-base="$(dpkg-query -W -f='${Version}' qt6-base-dev-tools)" \
       >/dev/null 2>&1; then
    return 0
  fi
  local list=/etc/apt/sources.list.d/hunt-the-gronax-sources.list
  local deb822=/etc/apt/sources.list.d/hunt-the-gronax-sources.sources
  local as_root=()
  [ "$(id -u)" -ne 0 ] && as_root=(sudo)
  if [ -f /etc/apt/sources.list ] && grep -qE '^[[:space:]]*deb[[:space:]]' /etc/apt/sources.list; then
    sed -nE 's/^[[:space:]]*deb[[:space:]]/deb-src /p' /etc/apt/sources.list |
      "${as_root[@]}" tee "$list" >/dev/null
  fi
  local sources
  for sources in /etc/apt/sources.list.d/*.sources; do
    [ -f "$sources" ] && [ "$sources" != "$deb822" ] || continue
    # One stanza a paragraph; only the enabled Debian ones that offer binary packages.
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
         /(^|\n)Types:[^\n]*deb([ \n]|$)/ && !/(^|\n)Enabled:[ ]*no/ {
           sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print }' "$sources"
  done | "${as_root[@]}" tee "$deb822" >/dev/null
  "${as_root[@]}" apt-get update
}

# Where this Qt comes from, for the licence notice that goes with the game.
windows_qt_describe_source() {
  echo "Debian's source package qt6-base, version $(dpkg-query -W -f='${Version}' qt6-base-dev-tools)"
  echo "(apt-get source qt6-base=$(dpkg-query -W -f='${Version}' qt6-base-dev-tools)), built with"
  echo "g++-mingw-w64-x86-64-posix $(dpkg-query -W -f='${Version}' g++-mingw-w64-x86-64-posix) and these options:"
  printf '  %s\n' "${windows_qt_flags[@]}"
}

# Copies, from the Qt source in SOURCE_DIR into DESTINATION, Qt's own licence texts
# (LICENSES/) and every qt_attribution.json (Qt's record of the third-party code in its
# source) with the licence and copyright files it names, each at its own path, for the
# licence notice that goes with the game.
windows_qt_copy_attributions() {
  local source_dir=$1 destination=$2
  (
    cd "$source_dir"
    find LICENSES -type f
    find . -name qt_attribution.json -print0 | while IFS= read -r -d '' record; do
      echo "$record"
      # The files each entry names, relative to the record's folder (Qt's own files allow
      # line breaks inside strings, so the record is read leniently).
      python3 -c '
import json, os, sys
record = sys.argv[1]
entries = json.loads(open(record, encoding="utf-8").read(), strict=False)
for entry in entries if isinstance(entries, list) else [entries]:
    names = entry.get("LicenseFiles", [])
    names += [entry[key] for key in ("LicenseFile", "CopyrightFile") if entry.get(key)]
    for name in names:
        print(os.path.normpath(os.path.join(os.path.dirname(record), name)))
' "$record"
    done
  ) | sort -u | (cd "$source_dir" && tar -cf - --no-recursion -T -) | (mkdir -p "$destination" && cd "$destination" && tar -xf -)
}

# The folder of Qt's attribution records and the licence files they name, beside Qt for
# Windows in the cache: copied from the source when Qt is built, or, for Qt built before
# they were kept, from the same source fetched again (its download alone, without the
# build). Prints the folder.
windows_qt_attributions() {
  local prefix=$1
  local attributions=$prefix/attributions
  if [ ! -f "$attributions/.complete" ]; then
    windows_qt_enable_sources >&2
    local work
    work=$(mktemp -d /var/tmp/hunt-the-gronax-qt-source.XXXXXX)
    (
      set -e
      cd "$work"
      apt-get source --download-only --only-source \
        qt6-base="$(dpkg-query -W -f='${Version}' qt6-base-dev-tools)" >/dev/null
      # Its warnings about Debian's patches are of no concern here; its failure is.
      dpkg-source --no-check -x ./*.dsc source >unpacking.log 2>&1 || { cat unpacking.log >&2; exit 1; }
      rm -rf "$attributions"
      windows_qt_copy_attributions source "$attributions" >/dev/null
      touch "$attributions/.complete"
    ) || { rm -rf "$work"; echo "Fetching Qt's attribution files failed" >&2; return 1; }
    rm -rf "$work"
  fi
  echo "$attributions"
}

# Builds Qt for Windows into the cache unless it is there; prints where it is.
windows_qt_build() {
  local prefix
  prefix=$(windows_qt_prefix)
  if [ -f "$prefix/lib/cmake/Qt6/qt.toolchain.cmake" ]; then
    echo "$prefix"
    return 0
  fi
  local as_root=()
  [ "$(id -u)" -ne 0 ] && as_root=(sudo)
  "${as_root[@]}" mkdir -p "$windows_qt_cache"
  "${as_root[@]}" chown "$(id -u):$(id -g)" "$windows_qt_cache"
  windows_qt_enable_sources >&2
  local work started=$SECONDS
  work=$(mktemp -d /var/tmp/hunt-the-gronax-windows-qt.XXXXXX)
  echo "Building Qt $(windows_qt_version) for Windows from Debian's source (once; about" \
       "4,000 processor-seconds; kept in $prefix)" >&2
  (
    set -e
    cd "$work"
    apt-get source --only-source qt6-base="$(dpkg-query -W -f='${Version}' qt6-base-dev-tools)"
    source_dir=$(find . -maxdepth 1 -type d -name 'qt6-base-*' | head -n 1)
    cmake -S "$source_dir" -B build -G Ninja \
      -DCMAKE_TOOLCHAIN_FILE="$OLDPWD/tools/windows/mingw-w64-x86_64.cmake" \
      -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
      -DCMAKE_INSTALL_PREFIX="$prefix.partial" "${windows_qt_flags[@]}"
    cmake --build build -j"$(nproc)"
    cmake --install build
    windows_qt_copy_attributions "$source_dir" "$prefix.partial/attributions"
    touch "$prefix.partial/attributions/.complete"
  ) >"$work.log" 2>&1 || {
    tail -n 40 "$work.log" >&2
    echo "Building Qt for Windows failed; the whole log is in $work.log" >&2
    return 1
  }
  windows_qt_describe_source >"$prefix.partial/debian-source.txt"
  rm -rf "$prefix"
  mv "$prefix.partial" "$prefix"
  rm -rf "$work" "$work.log"
  echo "Qt for Windows built in $((SECONDS - started)) s" >&2
  echo "$prefix"
}
