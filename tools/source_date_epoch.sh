#!/usr/bin/env bash
# Prints the time that the game's release files carry, in seconds since 1970 (the
# SOURCE_DATE_EPOCH of reproducible builds): the one given in the environment, else the time
# of the source's last commit, else, outside a git checkout, the date of the changelog's
# latest entry. Two builds of the same commit then write the same times into their packages.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -n "${SOURCE_DATE_EPOCH:-}" ]; then
  echo "$SOURCE_DATE_EPOCH"
elif commit_time=$(git log -1 --format=%ct 2>/dev/null) && [ -n "$commit_time" ]; then
  echo "$commit_time"
else
  date -u -d "$(sed -n 's/^ -- .*>  //p' data/changelog | head -n 1)" +%s
fi
