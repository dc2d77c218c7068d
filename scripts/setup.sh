#!/usr/bin/env bash
# Installs every Debian 12 package that building, testing, benchmarking and
# packaging Korvalt needs. Does nothing when they are all present already.
# Runs as root, or through sudo for a normal user.
set -euo pipefail

packages=(
  # build
  build-essential cmake pkg-config
  qt6-base-dev qt6-qpa-plugins
  # Qt's Russian translation, compiled into the program; libxcb for the
  # caption of an error box whose title is empty
  qt6-translations-l10n libxcb1-dev
  # unit tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libmpfr-dev
  locales-all
  # the window font
  fonts-dejavu-core fonts-dejavu-extra
  # end-to-end tests and start-up figures
  xvfb xauth openbox xdotool xclip x11-utils x11-apps procps
  libx11-dev xfonts-base
  # the screen-reader test: a session bus, the AT-SPI bus, a client, Orca
  dbus at-spi2-core python3-pyatspi orca
  # fuzzing and sanitizers
  clang-14 libclang-rt-14-dev
  # packaging and its checks
  dpkg-dev file desktop-file-utils appstream lintian
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}" >&2
sudo=()
if [ "$(id -u)" -ne 0 ]; then
  sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
