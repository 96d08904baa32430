#!/usr/bin/env bash
# Runs a Windows program under Wine, as the Windows build's tests are run (ctest's emulator):
# quietly, with no offer to install Mono or Gecko, in the Wine prefix named by WINEPREFIX,
# and with the Qt variables of the environment passed on (Wine keeps QT_* variables from
# Windows programs unless they are given as WINEQT_*), Qt's messages on standard error
# rather than the debugger's stream.
set -euo pipefail
: "${WINEPREFIX:?names the Wine prefix to run in}"
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export WINEQT_FORCE_STDERR_LOGGING=1
for name in $(compgen -e); do
  if [[ $name == QT_* ]]; then export "WINE$name=${!name}"; fi
done
exec wine "$@"
