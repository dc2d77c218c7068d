#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs each libFuzzer target for a minute (scripts/fuzz.sh), its build
# directory given as an absolute path; the run must leave no new file in the
# checkout outside it.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${KORVALT_FUZZ_BUILD_DIR:-build-fuzz}
case $build in /*) ;; *) build=$PWD/$build ;; esac
untracked() { git ls-files --others --directory --exclude-standard 2>/dev/null | sort || true; }
before=$(untracked)
KORVALT_FUZZ_BUILD_DIR=$build bash scripts/fuzz.sh 60
added=$(comm -13 <(printf '%s\n' "$before") <(untracked))
if [ -n "$added" ]; then
  echo "fuzz: the run left files in the checkout:" >&2
  printf '  %s\n' "$added" >&2
  exit 1
fi
