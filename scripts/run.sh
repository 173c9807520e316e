#!/usr/bin/env bash
# Installs what is missing, builds what running needs (the program, the
# virtual controller, the sample dictionary) and starts harlix on the
# virtual controller. Extra arguments go to harlix (see build/bin/harlix --help).
# The tests and benchmarks are built by scripts/test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."

# A window needs a display; say so before the build, not after it.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  cat >&2 <<'TEXT'
harlix shows a window, and this session has no display (neither DISPLAY nor
WAYLAND_DISPLAY is set).
- Over SSH: log in with 'ssh -X' (or -Y) so the window opens on your screen.
- Without any screen: 'xvfb-run -a bash scripts/run.sh' runs it on a virtual
  one. These need no window at all (build first with 'bash scripts/setup.sh'):
    build/bin/harlix --show-status --simulate
    build/bin/harlix --read-journal journal.csv --simulate
TEXT
  exit 1
fi

bash scripts/setup.sh harlix harlix-sim harlix_dictionary
exec build/bin/harlix --simulate "$@"
