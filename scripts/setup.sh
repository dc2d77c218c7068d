#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian 12 packages of the groups named (scripts/packages.txt),
# or of every group when none is named. Does nothing when they are all present
# already. Runs as root, or through sudo for a normal user.
#   bash scripts/setup.sh [GROUP...]        e.g. bash scripts/setup.sh build
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh

mapfile -t packages < <(korvalt_packages "$@")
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
# Another apt or dpkg run (an automatic update) may hold the lock: wait for it
# up to ten minutes instead of failing at once.
apt=("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -q -o DPkg::Lock::Timeout=600)
"${apt[@]}" update
"${apt[@]}" install -y --no-install-recommends "${missing[@]}"
