#!/usr/bin/env bash
# Runs each libFuzzer target for a minute (scripts/fuzz.sh).
set -euo pipefail
cd "$(dirname "$0")/../.."
bash scripts/fuzz.sh 60
