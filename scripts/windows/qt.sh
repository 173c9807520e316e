#!/usr/bin/env bash
# Qt 6.4.2 for MinGW-w64 in the cache folder (~/.cache/harlix/qt6.4.2-mingw-w64):
# unpacked from the prebuilt in ../shared/windows/ when it is there (seconds),
# else built from Debian's source packages by build-qt.sh (about 80 minutes on
# 2 cores). Quick when that Qt is already in place.
#   bash scripts/windows/qt.sh                 # prebuilt if present, else from source
#   bash scripts/windows/qt.sh --prebuilt      # the prebuilt only: a failure without it
#   bash scripts/windows/qt.sh --from-source   # build it even when the prebuilt is there
set -euo pipefail
source "$(dirname "$0")/env.sh"
source "$HARLIX_ROOT/scripts/packages.sh"

mode=${1:-auto}
case "$mode" in auto|--prebuilt|--from-source) ;; *) echo "usage: qt.sh [--prebuilt|--from-source]" >&2; exit 2 ;; esac

install_packages "${WINDOWS_PACKAGES[@]}"

marker="$HARLIX_WINDOWS_QT/lib/cmake/Qt6/qt.toolchain.cmake"
if [ -f "$marker" ] && [ "$mode" != --from-source ]; then
  echo "Qt for MinGW-w64: $HARLIX_WINDOWS_QT"
  exit 0
fi

prebuilt="$HARLIX_WINDOWS_SHARED/qt$HARLIX_QT_VERSION-mingw-w64.tar.xz"
if [ "$mode" != --from-source ] && [ -f "$prebuilt" ]; then
  echo "Unpacking $prebuilt"
  parent=$(dirname "$HARLIX_WINDOWS_QT")
  mkdir -p "$parent"
  tmp=$(mktemp -d "$parent/.qt-unpack.XXXXXX")
  trap 'rm -rf "$tmp"' EXIT
  tar -xJf "$prebuilt" -C "$tmp"
  rm -rf "$HARLIX_WINDOWS_QT"
  mv "$tmp/qt$HARLIX_QT_VERSION-mingw-w64" "$HARLIX_WINDOWS_QT"
  echo "Qt for MinGW-w64: $HARLIX_WINDOWS_QT"
  exit 0
fi
if [ "$mode" = --prebuilt ]; then
  echo "The prebuilt Qt for MinGW-w64 is missing: $prebuilt (set HARLIX_WINDOWS_SHARED to its folder)" >&2
  exit 1
fi
echo "No prebuilt Qt at $prebuilt: building Qt $HARLIX_QT_VERSION from source (about 80 minutes on 2 cores)"
exec bash "$HARLIX_ROOT/scripts/windows/build-qt.sh" "$HARLIX_WINDOWS_QT"
