#!/usr/bin/env bash
# Runs the test command on a fresh, minimal Debian of another release, as a new user of
# that release would: in a chroot made with debootstrap, as root, with no display and no
# input, from a copy of this working tree. Prints what the command prints and exits with
# its status.
#
#   bash tools/test_on_debian.sh RELEASE [COMMAND ...]
#
# RELEASE is a Debian code name, such as bookworm (12) or trixie (13). COMMAND, run from
# the copy's root, is `bash tools/test.sh` unless given: any other command builds or runs
# the game on that release the same way, for instance
#   bash tools/test_on_debian.sh trixie bash tools/package.sh
#
# The first run of a release makes its minimal system with debootstrap and keeps it, packed,
# in /var/cache/hunt-the-gronax/; every run unpacks a new copy of it, so nothing one run
# installs or leaves is seen by the next. The Debian packages a run downloads are kept
# there too, so that later runs install them without fetching them again. Delete that
# folder to start again from the release as it is now.
set -euo pipefail
# Read whole before anything runs, so that editing this file during a run leaves the run as it was.
{
if [ $# -lt 1 ] || [[ ! $1 =~ ^[a-z]+$ ]]; then
  echo "usage: bash tools/test_on_debian.sh RELEASE [COMMAND ...]  (RELEASE: bookworm, trixie, ...)" >&2
  exit 2
fi
# debootstrap, chroot and mount need root; CI's setting goes along.
if [ "$(id -u)" -ne 0 ]; then
  exec sudo ${CI:+CI="$CI"} bash "$0" "$@"
fi
cd "$(dirname "$0")/.."
release=$1
shift
command=("$@")
[ ${#command[@]} -gt 0 ] || command=(bash tools/test.sh)

source tools/install_missing.sh
install_missing debootstrap

mirror=http://deb.debian.org/debian
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
cache=/var/cache/hunt-the-gronax
pristine=$cache/debian-$release.tar.gz
downloads=$cache/debian-$release-packages
mkdir -p "$cache" "$downloads/partial"

# Folders this script made, each torn down on the way out, however it ends.
made=()

# Unmounts everything mounted at or below the folder, the deepest first.
unmount_below() {
  local folder=$1 point
  while read -r point; do
    umount "$point" 2>/dev/null || umount --lazy "$point"
  done < <(awk -v folder="$folder" '$5 == folder || index($5, folder "/") == 1 { print $5 }' \
             /proc/self/mountinfo | sort -r)
}

# Stops what is still running inside the folder as its root (a daemon a test left behind
# would keep its mounts busy), then unmounts and deletes the folder. Nothing is deleted
# while anything is still mounted below it.
tear_down() {
  local folder=$1 process
  for process in /proc/[0-9]*; do
    if [ "$(readlink "$process/root" 2>/dev/null)" = "$folder" ]; then
      kill -KILL "${process#/proc/}" 2>/dev/null || true
    fi
  done
  unmount_below "$folder"
  if awk -v folder="$folder" 'index($5, folder "/") == 1 { found = 1 } END { exit !found }' \
       /proc/self/mountinfo; then
    echo "test_on_debian: $folder still has mounts; left in place" >&2
    return 1
  fi
  rm -rf --one-file-system "$folder"
}

clean_up() {
  local folder
  for folder in "${made[@]}"; do
    tear_down "$folder" || true
  done
}
trap clean_up EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# The release's minimal system (debootstrap's minbase: what apt itself needs), with the
# release's updates and security updates as a new installation has them. Services that
# packages install are not started: nothing runs in the chroot but the command.
make_pristine() {
  local staging
  staging=$(mktemp -d "$cache/debian-$release.XXXXXX")
  made+=("$staging")
  chmod 755 "$staging"  # mktemp made it for its owner alone; it is the new root folder
  echo "Making a minimal Debian $release with debootstrap (once; kept in $pristine)"
  debootstrap --variant=minbase --keyring="$keyring" "$release" "$staging" "$mirror"
  cat >"$staging/etc/apt/sources.list" <<EOF
deb $mirror $release main
deb $mirror $release-updates main
deb ${mirror}-security $release-security main
EOF
  printf '#!/bin/sh\n# Nothing is started in this chroot.\nexit 101\n' >"$staging/usr/sbin/policy-rc.d"
  chmod 755 "$staging/usr/sbin/policy-rc.d"
  chroot "$staging" apt-get clean
  tar -C "$staging" --numeric-owner -czf "$pristine.partial" .
  mv "$pristine.partial" "$pristine"
  tear_down "$staging"
}

# One run makes the pristine system; another that starts meanwhile waits for it.
exec 9>"$cache/debian-$release.lock"
flock 9
[ -e "$pristine" ] || make_pristine
flock --unlock 9

started=$SECONDS
root=$(mktemp -d "/var/tmp/hunt-the-gronax-$release.XXXXXX")
made+=("$root")
tar -C "$root" --numeric-owner -xzpf "$pristine"
chmod 755 "$root"  # mktemp made it for its owner alone; it is the chroot's root folder

# The working tree as git sees it: the files it knows, as they are now, and new files it
# does not ignore; no build folders.
tree=$root/root/hunt-the-gronax
mkdir -p "$tree"
# Through sudo, root reads a tree that another user owns, which git refuses unless told.
git -c safe.directory="$PWD" ls-files -z --cached --others --exclude-standard |
  while IFS= read -r -d '' file; do
    if [ -e "$file" ] || [ -L "$file" ]; then printf '%s\0' "$file"; fi
  done |
  tar --null --no-recursion -T - -cf - | tar -C "$tree" --no-same-owner -xf -

# What the tests and apt need: processes, devices, terminals, shared memory, the name server.
mount -t proc proc "$root/proc"
mount -t sysfs -o ro sysfs "$root/sys"
mount --bind /dev "$root/dev"
mount --bind /dev/pts "$root/dev/pts"
mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"
mount --bind "$downloads" "$root/var/cache/apt/archives"
rm -f "$root/etc/resolv.conf"
cp --dereference /etc/resolv.conf "$root/etc/resolv.conf"
# The certificate authorities this machine trusts beyond Debian's own (a company's, or that of a
# proxy that inspects TLS), so that what reaches a registry by HTTPS here (npm, for the web
# page's tests) reaches it there too: Debian's ca-certificates takes them in when installed.
if compgen -G '/usr/local/share/ca-certificates/*.crt' >/dev/null; then
  mkdir -p "$root/usr/local/share/ca-certificates"
  cp /usr/local/share/ca-certificates/*.crt "$root/usr/local/share/ca-certificates/"
  if [ -x "$root/usr/sbin/update-ca-certificates" ]; then
    chroot "$root" update-ca-certificates >/dev/null
  fi
fi

echo "Debian $release ready in $((SECONDS - started)) s; running ${command[*]}"
# A login's environment, and CI's word that warnings are errors; no display, no input.
# Waited for in the background, so that a signal to this script ends the run at once (the
# clean-up stops whatever runs in the chroot).
chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  ${CI:+CI="$CI"} /bin/bash -c 'cd /root/hunt-the-gronax && exec "$@"' command "${command[@]}" \
  </dev/null &
status=0
wait $! || status=$?
echo "Debian $release: ${command[*]} exited with status $status after $((SECONDS - started)) s"
exit "$status"
}
