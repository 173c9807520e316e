#!/usr/bin/env bash
# The whole Windows path in one go: Qt (the prebuilt only when --prebuilt is
# given: a missing one is then a failure), the cross-build and program
# folder, the zip and the installer, and the checks under Wine. CI runs it
# with --prebuilt.
#   bash scripts/windows/all.sh [--prebuilt]
set -euo pipefail
here=$(dirname "$0")
step() {
  local started=$SECONDS
  echo "== windows: $1"
  shift
  "$@"
  echo "== windows: done in $((SECONDS - started)) s"
}
step "cross-build" bash "$here/build.sh" "$@"
step "zip and installer" bash "$here/package.sh"
step "checks under Wine" bash "$here/test.sh"
