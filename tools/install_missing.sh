# Installs those of the given Debian packages that are not installed yet (sourced by the
# play and test scripts). Uses sudo when not run as root.
install_missing() {
  local missing=()
  local package
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
      missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local as_root=()
  [ "$(id -u)" -ne 0 ] && as_root=(sudo)
  echo "Installing: ${missing[*]}"
  "${as_root[@]}" apt-get update
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}

# What building the game needs (dpkg-dev for Debian's hardening flags).
build_packages=(g++ cmake make qt6-base-dev fonts-liberation dpkg-dev)
