#!/usr/bin/env bash
# Installs what is missing, builds everything (tests, benchmarks, tools) and
# runs every test without a display.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j"$(nproc)"
