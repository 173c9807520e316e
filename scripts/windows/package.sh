#!/usr/bin/env bash
# Packs the program folder of build.sh: build-windows/dist/harlix-<version>-windows-x64.zip
# and the installer build-windows/dist/harlix-<version>-setup.exe (NSIS).
set -euo pipefail
source "$(dirname "$0")/env.sh"
source "$HARLIX_ROOT/scripts/packages.sh"
install_packages "${WINDOWS_PACKAGES[@]}"

dist=$HARLIX_DIST
out=$(dirname "$dist")
[ -x "$dist/harlix.exe" ] || [ -f "$dist/harlix.exe" ] || { echo "No program folder: run scripts/windows/build.sh first" >&2; exit 1; }

zip_file=$out/harlix-$HARLIX_VERSION-windows-x64.zip
rm -f "$zip_file"
(cd "$out" && zip -qr9 "$zip_file" harlix)

# What the uninstaller removes: every file and folder the installer puts in place.
list=$HARLIX_WINDOWS_BUILD/uninstall-files.nsh
(cd "$dist" &&
  find . -type f | sort | sed 's|^\./||; s|/|\\|g; s|.*|  Delete "$INSTDIR\\&"|' &&
  find . -mindepth 1 -type d | sort -r | sed 's|^\./||; s|/|\\|g; s|.*|  RMDir "$INSTDIR\\&"|') > "$list"
size_kb=$(du -sk "$dist" | cut -f1)
setup=$out/harlix-$HARLIX_VERSION-setup.exe
(cd "$HARLIX_ROOT/packaging/windows" &&
  makensis -V2 -DVERSION="$HARLIX_VERSION" -DDIST="$dist" -DFILES="$list" -DSIZE_KB="$size_kb" \
    -DOUTFILE="$setup" harlix.nsi)
ls -l "$zip_file" "$setup" | awk '{printf "%s  %.1f MB\n", $9, $5 / 1048576}'
