#!/usr/bin/env bash
# Builds harlix with AddressSanitizer and UBSan (clang) in build-asan and runs
# every test there without a display. The first finding ends the program that
# hit it, so the test fails and its output says where.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh

install_packages "${BUILD_PACKAGES[@]}" "${CLANG_PACKAGES[@]}"
CXX=clang++ cmake $(compiler_launcher) -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHARLIX_SANITIZE=ON \
  -DHARLIX_BUILD_BENCH=OFF >/dev/null
cmake --build build-asan -j"$(nproc)"

export QT_QPA_PLATFORM=offscreen
export UBSAN_OPTIONS=print_stacktrace=1
# The package of a sanitized build is nobody's package: its layout is
# checked by the ordinary run.
ctest --test-dir build-asan --output-on-failure -j"$(nproc)" -E '^package_layout$'
