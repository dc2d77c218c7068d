#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Puts the license line "SPDX-License-Identifier: MIT" at the top of every
# source file that git tracks, in the file's comment syntax: on the first
# line, or on the second after a "#!" line or an HTML doctype. With --check
# it changes nothing and fails, naming them, when files lack the line
# (scripts/test.d/05-format.sh runs it so).
#
#   bash scripts/spdx.sh [--check]
set -euo pipefail
cd "$(dirname "$0")/.."

check=no
[ "${1:-}" = --check ] && check=yes
id="SPDX-License-Identifier: MIT"

# The comment that carries the line in each kind of file.
comment_for() {
  case "$1" in
    *.cpp | *.hpp | *.h | *.h.in | *.js | *.mjs | *.rc) echo "// $id" ;;
    *.css) echo "/* $id */" ;;
    *.html.in) echo "<!-- $id -->" ;;
    *.nsi.in) echo "; $id" ;;
    *) echo "# $id" ;;  # CMake, shell, Python, make
  esac
}

mapfile -t files < <(git ls-files '*.cpp' '*.hpp' '*.h' '*.h.in' '*.js' '*.mjs' '*.rc' '*.css' \
                       '*.html.in' '*.nsi.in' '*.cmake' '*.cmake.in' 'CMakeLists.txt' '*/CMakeLists.txt' \
                       '*.sh' '*.sh.in' '*.py' '.ci/run' 'packaging/debian/rules')
missing=()
for file in "${files[@]}"; do
  [ -f "$file" ] || continue
  # The line the identifier belongs on: the first, or the second after a
  # "#!" line or a doctype, which must stay first.
  first=$(head -n 1 "$file")
  line=1
  case "$first" in '#!'* | '<!DOCTYPE'*) line=2 ;; esac
  if sed -n "${line}p" "$file" | grep -qF "$id"; then continue; fi
  if [ "$check" = yes ]; then
    missing+=("$file")
    continue
  fi
  comment=$(comment_for "$file")
  if [ "$line" = 1 ]; then
    { printf '%s\n' "$comment"; cat "$file"; } >"$file.spdx"
  else
    { printf '%s\n%s\n' "$first" "$comment"; tail -n +2 "$file"; } >"$file.spdx"
  fi
  chmod --reference="$file" "$file.spdx"
  mv "$file.spdx" "$file"
  echo "spdx: $file"
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "spdx: these files lack \"$id\" on their first line (bash scripts/spdx.sh adds it):" >&2
  printf '  %s\n' "${missing[@]}" >&2
  exit 1
fi
[ "$check" = no ] || echo "spdx: every source file carries its license line"
