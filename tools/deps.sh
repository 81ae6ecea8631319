# Sourced by ./run and ./test: makes sure Debian's packages for the build are there.
# Installs them as root or through sudo; otherwise prints the one command to run.

SLOTS_BUILD_PACKAGES="cmake make g++ qt6-base-dev libpulse-dev pkg-config libxrandr-dev libx11-dev libgtest-dev libgmock-dev libbenchmark-dev fonts-comic-neue fonts-liberation2"
SLOTS_TEST_PACKAGES="xvfb xauth x11-xserver-utils pulseaudio pulseaudio-utils"
# The install tests: validators, the Debian package tools, manual pages and
# an SVG renderer to hold the scalable icon to its PNGs.
SLOTS_TEST_PACKAGES="$SLOTS_TEST_PACKAGES desktop-file-utils appstream dpkg-dev man-db librsvg2-bin"

slots_missing_packages() {
  local p missing=""
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing="$missing $p"
    fi
  done
  echo "${missing# }"
}

slots_ensure_packages() {
  local missing
  missing=$(slots_missing_packages "$@")
  [ -z "$missing" ] && return 0
  local apt_cmd="apt-get update && apt-get install -y $missing"
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: $missing"
    (apt-get update -q && DEBIAN_FRONTEND=noninteractive apt-get install -y -q $missing) >/dev/null || {
      echo "Could not install the packages. Run: $apt_cmd" >&2; return 1; }
  elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    echo "Installing: $missing"
    (sudo apt-get update -q && sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -q $missing) >/dev/null || {
      echo "Could not install the packages. Run: sudo $apt_cmd" >&2; return 1; }
  else
    echo "Missing packages. Run: sudo sh -c '$apt_cmd'" >&2
    return 1
  fi
}

slots_jobs() { nproc 2>/dev/null || echo 2; }
