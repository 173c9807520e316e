#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ with AddressSanitizer and UBSan (clang) in
# build-fuzz and runs each for SECONDS (default 60), starting from its seeds
# in fuzz/corpus/<target>. A target passes when it ran its time without a
# finding; a finding's input is kept in build-fuzz/findings/<target>/ and the
# target's output in build-fuzz/<target>.log. Ends with "N passed, M failed".
#
#   bash scripts/fuzz.sh [SECONDS]
set -euo pipefail
seconds=${1:-60}
cd "$(dirname "$0")/.."
source scripts/packages.sh

install_packages "${BUILD_PACKAGES[@]}" "${CLANG_PACKAGES[@]}"
CXX=clang++ cmake $(compiler_launcher) -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHARLIX_FUZZ=ON \
  -DHARLIX_BUILD_TESTS=OFF -DHARLIX_BUILD_BENCH=OFF >/dev/null
cmake --build build-fuzz --target fuzz_all -j"$(nproc)"

export UBSAN_OPTIONS=print_stacktrace=1
passed=0
failed=0
while read -r target; do
  [ -n "$target" ] || continue
  corpus=build-fuzz/corpus/$target
  findings=build-fuzz/findings/$target
  log=build-fuzz/$target.log
  mkdir -p "$corpus" "$findings"
  # New inputs go to the working corpus; the seeds stay as they are.
  if "build-fuzz/fuzz/$target" "$corpus" "fuzz/corpus/$target" -max_total_time="$seconds" -timeout=10 \
       -print_final_stats=1 -artifact_prefix="$findings/" >"$log" 2>&1; then
    result=passed
    passed=$((passed + 1))
  else
    result=FAILED
    failed=$((failed + 1))
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  echo "$target: $result, ${runs:-?} runs in $seconds s"
  [ "$result" = passed ] || tail -n 40 "$log"
done <build-fuzz/fuzz/targets.txt

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
