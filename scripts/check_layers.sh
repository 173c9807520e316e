#!/usr/bin/env bash
# Fails when a folder includes a folder it must not depend on. The layers,
# lowest first; each may include itself and what its line allows:
#   link     nothing of ours
#   journal  link
#   status   link journal
#   sim      link            (the virtual controller stands beside the program)
#   core     link journal status
#   access   link journal status core
#   dialogs  link journal status core
#   report   link journal status core dialogs   (the service report)
#   headless link journal status core access report   (the runs without a window)
#   app      everything      (the composition root and the program entry)
set -euo pipefail
cd "$(dirname "$0")/.."

declare -A allowed=(
  [src/link]="link"
  [src/journal]="link journal"
  [src/status]="link journal status"
  [sim]="link sim"
  [src/core]="link journal status core"
  [src/access]="link journal status core access"
  [src/dialogs]="link journal status core dialogs"
  [src/report]="link journal status core dialogs report"
  [src/headless]="link journal status core access report headless"
)

failures=0
for dir in "${!allowed[@]}"; do
  [ -d "$dir" ] || continue
  while IFS= read -r hit; do
    file=${hit%%:*}
    target=$(sed -E 's/.*#include "([a-z_]+)\/.*/\1/' <<<"$hit")
    if [[ " ${allowed[$dir]} " != *" $target "* ]]; then
      echo "$file includes $target/, which $dir/ must not depend on"
      failures=$((failures + 1))
    fi
  done < <(grep -rnE '^#include "[a-z_]+/' "$dir" --include='*.h' --include='*.cpp' || true)
done

if ((failures)); then
  echo "$failures include(s) against the layering"
  exit 1
fi
echo "layers: every include points down"
