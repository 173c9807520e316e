#!/usr/bin/env bash
# Installs what is missing, builds, and starts harlix on the virtual
# controller. Extra arguments go to harlix (see build/bin/harlix --help).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
exec build/bin/harlix --simulate "$@"
