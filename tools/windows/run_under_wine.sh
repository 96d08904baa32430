#!/usr/bin/env bash
# Runs a Windows program under Wine, as the Windows build's tests are run (ctest's emulator):
#
#   run_under_wine.sh DEFAULT_PREFIX DLL_FOLDER... -- PROGRAM [ARGUMENT...]
#
# in the Wine prefix named by WINEPREFIX, or else DEFAULT_PREFIX; with the DLL folders (Qt's,
# the compiler's) on Wine's search path; quietly, with no offer to install Mono or Gecko and
# no X display unless one is asked for; with Windows-1252 as the ANSI code page, Windows'
# own in western languages, whatever this machine's locale (Wine takes the code page from
# the locale's name, installed or not); and with the Qt variables of the environment passed
# on (Wine keeps QT_* variables from Windows programs unless they are given as WINEQT_*),
# Qt's messages on standard error rather than the debugger's stream.
set -euo pipefail
export WINEPREFIX=${WINEPREFIX:-$1}
shift
dll_path=
while [ $# -gt 0 ] && [ "$1" != -- ]; do
  dll_path+="${dll_path:+;}Z:${1//\//\\}"
  shift
done
shift
export WINEPATH=$dll_path
export WINEDEBUG=${WINEDEBUG:--all}
export LC_ALL=en_US.UTF-8
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export WINEQT_FORCE_STDERR_LOGGING=1
for name in $(compgen -e); do
  if [[ $name == QT_* ]]; then export "WINE$name=${!name}"; fi
done
exec env -u DISPLAY -u WAYLAND_DISPLAY wine "$@"
