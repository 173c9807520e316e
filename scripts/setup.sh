#!/usr/bin/env bash
# Installs what harlix needs to build and test on Debian 12, then configures
# and builds it in build/. Quick when everything is already there.
# Usage: setup.sh [TARGET...]  (no target: everything, tests and benchmarks too)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh

install_packages "${BUILD_PACKAGES[@]}"

cmake $(compiler_launcher) -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
targets=()
for target in "$@"; do targets+=(--target "$target"); done
cmake --build build -j"$(nproc)" "${targets[@]}"
