# Sourced by the scripts of scripts/windows/: where things are, and the Wine
# environment the Windows programs run in. Every path can be set from outside.

HARLIX_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
# The prebuilt Qt and the Qt SerialPort source: shared/ beside the repository.
HARLIX_WINDOWS_SHARED=${HARLIX_WINDOWS_SHARED:-$HARLIX_ROOT/../shared/windows}
HARLIX_CACHE=${HARLIX_CACHE:-$HOME/.cache/harlix}
HARLIX_QT_VERSION=6.4.2
# Qt for MinGW-w64, unpacked or built by qt.sh.
HARLIX_WINDOWS_QT=${HARLIX_WINDOWS_QT:-$HARLIX_CACHE/qt$HARLIX_QT_VERSION-mingw-w64}
HARLIX_WINDOWS_BUILD=${HARLIX_WINDOWS_BUILD:-$HARLIX_ROOT/build-windows}
HARLIX_DIST=$HARLIX_WINDOWS_BUILD/dist/harlix
HARLIX_VERSION=$(sed -n 's/^project(harlix VERSION \([0-9.]*\).*/\1/p' "$HARLIX_ROOT/CMakeLists.txt")

# Debian 12's wine64 puts its programs in /usr/lib/wine, not on PATH.
if [ -z "${WINE:-}" ]; then
  if command -v wine64 >/dev/null; then WINE=$(command -v wine64); else WINE=/usr/lib/wine/wine64; fi
fi
if [ -z "${WINESERVER:-}" ]; then
  if command -v wineserver >/dev/null; then WINESERVER=$(command -v wineserver); else WINESERVER=/usr/lib/wine/wineserver; fi
fi
# A Wine prefix of our own, so nothing of the user's Wine is touched.
export WINEPREFIX=${WINEPREFIX:-$HARLIX_WINDOWS_BUILD/wine}
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko installer dialogs when the prefix is made.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}

# Makes the Wine prefix once (a minute or so the first time).
wine_prefix() {
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$WINEPREFIX"
    echo "Making the Wine prefix $WINEPREFIX"
    "$WINE" wineboot -i >/dev/null 2>&1 || true
    "$WINESERVER" -w
  fi
}

# A Unix path as Windows programs under Wine see it (drive Z: is /).
wine_path() {
  local p
  p=$(realpath -m "$1")
  echo "Z:${p//\//\\}"
}

# Wine does not pass QT_* variables of the Unix environment on to Windows
# programs; the prefix's user environment (HKCU\Environment) does reach them.
# wine_env NAME VALUE sets one, wine_env NAME removes it.
wine_env() {
  if [ $# -ge 2 ]; then
    "$WINE" reg add 'HKCU\Environment' /v "$1" /d "$2" /f >/dev/null 2>&1
  else
    "$WINE" reg delete 'HKCU\Environment' /v "$1" /f >/dev/null 2>&1 || true
  fi
}

wine_stop() {
  "$WINESERVER" -k 2>/dev/null || true
}
