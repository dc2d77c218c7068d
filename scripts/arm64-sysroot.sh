#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the arm64 (aarch64) system root that cmake/aarch64-sysroot.cmake
# builds the Qt edition against and that qemu-aarch64 runs it in: Debian 12's
# arm64 packages of Qt, libxcb, the C and C++ libraries and the fonts, with
# everything they depend on, unpacked into a folder. The host's own package
# set is not touched: apt reads the arm64 indices into a private state of its
# own (no dpkg --add-architecture, nothing installed), and each package is
# unpacked with dpkg-deb -x.
#
#   bash scripts/arm64-sysroot.sh [DIRECTORY]    default: build-arm64-sysroot
#
# DIRECTORY/apt holds apt's lists and the downloaded packages, DIRECTORY/root
# the system root. A run that finds the root made from the same package list
# does nothing; one whose list changed downloads only the packages it has not
# got. KORVALT_SYSROOT_UPDATE=1 reads the indices anew (a Debian point release).
#
# The root also gets a dpkg database of its own (var/lib/dpkg: status, file
# lists, shlibs and symbols files), so that dpkg-shlibdeps --admindir can
# compute an arm64 package's Depends from it.
set -euo pipefail
script=$(realpath "$0")
cd "$(dirname "$0")/.."

dir=$(realpath -m "${1:-build-arm64-sysroot}")
arch=arm64
mirror=http://deb.debian.org/debian
security=http://deb.debian.org/debian-security
keyring=/usr/share/keyrings/debian-archive-keyring.gpg

# What the Qt edition, its tests and its package need on the target: Qt with
# its xcb and offscreen platform plugins, Qt's Russian texts, libxcb, the C
# and C++ development files the cross compiler links against, and the window
# font. GoogleTest is built from source (googletest on the host).
packages=(
  qt6-base-dev qt6-qpa-plugins qt6-translations-l10n libxcb1-dev
  libc6-dev libstdc++-12-dev
  fonts-dejavu-core fonts-dejavu-extra fontconfig-config
)

apt_dir=$dir/apt
root=$dir/root
stamp=$dir/root.stamp
# The root is made anew when the package list or this script changes.
want_stamp=$( (printf '%s\n' "$arch" "$mirror" "${packages[@]}"; cat "$script") | sha256sum | cut -d' ' -f1)

if [ -d "$root" ] && [ "$(cat "$stamp" 2>/dev/null)" = "$want_stamp" ] &&
   [ "${KORVALT_SYSROOT_UPDATE:-}" != 1 ]; then
  echo "arm64-sysroot: $root is up to date"
  exit 0
fi

mkdir -p "$apt_dir"/{lists/partial,cache/archives/partial,etc/preferences.d,etc/sources.list.d}
: >"$apt_dir/status"
cat >"$apt_dir/etc/sources.list" <<EOF
deb [arch=$arch signed-by=$keyring] $mirror bookworm main
deb [arch=$arch signed-by=$keyring] $mirror bookworm-updates main
deb [arch=$arch signed-by=$keyring] $security bookworm-security main
EOF

# apt with a state of its own: its sources, lists, cache and an empty dpkg
# status, so that it resolves every dependency from nothing; arm64 only.
apt_options=(
  -o "APT::Architecture=$arch" -o "APT::Architectures::=$arch"
  -o "Dir::Etc::SourceList=$apt_dir/etc/sources.list"
  -o "Dir::Etc::SourceParts=$apt_dir/etc/sources.list.d"
  -o "Dir::Etc::Preferences=$apt_dir/etc/preferences"
  -o "Dir::Etc::PreferencesParts=$apt_dir/etc/preferences.d"
  -o "Dir::State=$apt_dir" -o "Dir::State::Lists=$apt_dir/lists"
  -o "Dir::State::status=$apt_dir/status"
  -o "Dir::Cache=$apt_dir/cache"
  -o "Debug::NoLocking=true" -o "APT::Sandbox::User=root"
  -o "APT::Install-Recommends=false" -o "Acquire::Languages=none"
  -o "Acquire::Retries=3"
)
apt_get() { apt-get -q "${apt_options[@]}" "$@"; }

if [ "${KORVALT_SYSROOT_UPDATE:-}" = 1 ] || ! compgen -G "$apt_dir/lists/*_Packages*" >/dev/null; then
  echo "arm64-sysroot: reading Debian 12's $arch package indices"
  apt_get update >"$dir/update.log" 2>&1 || { cat "$dir/update.log" >&2; exit 1; }
fi

# The whole dependency closure, as "name version" lines.
apt_get -s install "${packages[@]}" >"$dir/resolve.log" 2>&1 ||
  { cat "$dir/resolve.log" >&2; echo "arm64-sysroot: apt cannot resolve the packages" >&2; exit 1; }
sed -n 's/^Inst \([^ ]*\) (\([^ ]*\) .*/\1 \2/p' "$dir/resolve.log" | sort >"$dir/closure"
echo "arm64-sysroot: $(wc -l <"$dir/closure") packages"

apt_get -y --download-only install "${packages[@]}" >"$dir/download.log" 2>&1 ||
  { cat "$dir/download.log" >&2; echo "arm64-sysroot: download failed" >&2; exit 1; }
grep -E '^(Get|Need to get)' "$dir/download.log" | tail -n 1 || true

# Unpack exactly the closure into a fresh root, and record each package in
# the root's own dpkg database.
rm -rf "$root.new"
mkdir -p "$root.new/var/lib/dpkg/info"
db=$root.new/var/lib/dpkg
echo "$arch" >"$db/arch"    # a foreign architecture to the host's dpkg
echo 1 >"$db/info/format"  # the multiarch layout: pkg:arch.list and so on
while read -r name version; do
  file_version=${version//:/%3a}
  debs=("$apt_dir"/cache/archives/"${name}_${file_version}"_{"$arch",all}.deb)
  deb=
  for candidate in "${debs[@]}"; do [ -f "$candidate" ] && deb=$candidate; done
  [ -n "$deb" ] || { echo "arm64-sysroot: no downloaded package for $name $version" >&2; exit 1; }
  dpkg-deb -x "$deb" "$root.new"
  # dpkg names the files of a Multi-Arch: same package with its architecture.
  key=$name
  if [ "$(dpkg-deb --field "$deb" Multi-Arch)" = same ]; then
    key=$name:$(dpkg-deb --field "$deb" Architecture)
  fi
  { dpkg-deb --field "$deb"; echo "Status: install ok installed"; echo; } >>"$db/status"
  # File lists name the paths as they are in the finished root on the host,
  # the form in which dpkg-shlibdeps finds the libraries.
  dpkg-deb --fsys-tarfile "$deb" | tar -t | sed -n "s|^\./|$root/|; s|/\$||; /./p" >"$db/info/$key.list"
  control=$(mktemp -d)
  dpkg-deb -e "$deb" "$control"
  for part in shlibs symbols; do
    [ -f "$control/$part" ] && cp "$control/$part" "$db/info/$key.$part"
  done
  rm -rf "$control"
done <"$dir/closure"
# dpkg -x runs no maintainer script. The one of fontconfig-config links the
# font settings that Debian's default answers choose (slight hinting, no
# bitmap fonts); without them the text would be drawn unlike on an installed
# system.
for conf in 10-hinting-slight.conf 70-no-bitmaps.conf; do
  ln -sfn "/usr/share/fontconfig/conf.avail/$conf" "$root.new/etc/fonts/conf.d/$conf"
done

# Links that point at an absolute path would leave the root: make them
# relative, so that the compiler and qemu find the target's files.
while IFS= read -r -d '' link; do
  target=$(readlink "$link")
  case $target in
    /*) ln -sfn "$(realpath -ms --relative-to="$(dirname "$link")" "$root.new$target")" "$link" ;;
  esac
done < <(find "$root.new" -type l -print0)

rm -rf "$root"
mv "$root.new" "$root"
echo "$want_stamp" >"$stamp"
echo "arm64-sysroot: made $root ($(du -sh "$root" | cut -f1))"
