#!/usr/bin/env bash
# Builds the Debian package from a build folder and checks its layout: the
# programs and the dictionary side by side in /usr/lib/harlix, links in
# /usr/bin, a valid menu entry with its icon, the udev rule, and the
# dependencies named. Usage: check_package.sh [BUILD_DIR]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

(cd "$build" && cpack -G DEB -B "$out" >/dev/null)
deb=$(ls "$out"/harlix_*.deb)
echo "built $(basename "$deb")"
contents=$(dpkg-deb -c "$deb" | awk '{print $6, $7, $8}')

failures=0
expect() {   # a path (or "link -> target") that must stand in the package
  if grep -qF -- "$1" <<<"$contents"; then echo "ok   $1"; else echo "MISSING $1"; failures=$((failures + 1)); fi
}
expect "./usr/lib/harlix/harlix"
expect "./usr/lib/harlix/harlix-sim"
expect "./usr/lib/harlix/kvlogo.lst"
expect "./usr/lib/harlix/harlix-desktop"
expect "./usr/bin/harlix -> ../lib/harlix/harlix"
expect "./usr/bin/harlix-sim -> ../lib/harlix/harlix-sim"
expect "./usr/share/applications/harlix.desktop"
expect "./usr/share/pixmaps/harlix.png"
expect "./lib/udev/rules.d/60-harlix-ftdi.rules"
expect "./usr/share/doc/harlix/copyright"
expect "./usr/share/doc/harlix/changelog.gz"
expect "./usr/share/man/man1/harlix.1.gz"
expect "./usr/share/man/man1/harlix-sim.1.gz"
expect "./usr/share/bash-completion/completions/harlix"
expect "./usr/share/bash-completion/completions/harlix-sim -> harlix"

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for package in libqt6widgets6 libqt6serialport6 libqt6sql6 libqt6sql6-sqlite qt6-qpa-plugins fonts-liberation2; do
  if grep -q "\b$package\b" <<<"$depends"; then echo "ok   depends on $package"; else
    echo "MISSING dependency $package"; failures=$((failures + 1)); fi
done

# udev only recommended: on a minimal machine it would pull in systemd.
if grep -q '\budev\b' <<<"$depends"; then echo "WRONG udev is a dependency"; failures=$((failures + 1)); else
  echo "ok   udev is no dependency"; fi
maintainer=$(dpkg-deb -f "$deb" Maintainer)
if [[ "$maintainer" =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]]; then echo "ok   maintainer $maintainer"; else
  echo "WRONG maintainer field '$maintainer'"; failures=$((failures + 1)); fi

dpkg-deb -x "$deb" "$out/root"
zcat "$out/root/usr/share/doc/harlix/changelog.gz" | head -1 | grep -q '^harlix (' && echo "ok   changelog names the package"
desktop-file-validate "$out/root/usr/share/applications/harlix.desktop" && echo "ok   desktop entry is valid"
grep -q 'ATTRS{idVendor}=="0403"' "$out/root/lib/udev/rules.d/60-harlix-ftdi.rules" && echo "ok   udev rule names vendor 0403"

if ((failures)); then
  echo "$failures problem(s) with the package"
  exit 1
fi
