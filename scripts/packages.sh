# Sourced by the other scripts: the Debian 12 packages harlix builds with,
# and install_packages, which installs those of its arguments that are
# missing (as root, or through sudo).

# poppler-utils: the tests read the service report back with pdftotext.
# qt6-l10n-tools (lrelease, lupdate) and qt6-translations-l10n (Qt's own
# Russian): the windows' Russian.
BUILD_PACKAGES=(cmake g++ make pkg-config ccache qt6-base-dev qt6-serialport-dev libqt6sql6-sqlite
                qt6-l10n-tools qt6-translations-l10n
                libgl-dev libbenchmark-dev fonts-dejavu-core fonts-liberation2 dpkg-dev desktop-file-utils
                poppler-utils)
# clang with its sanitizer and libFuzzer run-time libraries.
CLANG_PACKAGES=(clang libclang-rt-14-dev)
# The Windows program, cross-built (MinGW-w64; Qt's host tools of the same
# version), checked under Wine on a virtual screen, packed as a zip and an
# NSIS installer (scripts/windows/).
WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix cmake ninja-build qt6-base-dev qt6-base-dev-tools xz-utils
                  qt6-l10n-tools qt6-translations-l10n
                  wine64 fonts-wine xvfb x11-utils xdotool imagemagick nsis zip unzip python3 poppler-utils)
# Building that Qt from source (scripts/windows/build-qt.sh) needs these too.
WINDOWS_QT_SOURCE_PACKAGES=(tcl dpkg-dev)

install_packages() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  ((${#missing[@]})) || return 0
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# ccache keys on paths below the checkout, so a second clone or build folder
# compiles only what changed.
CCACHE_BASEDIR=${CCACHE_BASEDIR:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
export CCACHE_BASEDIR CCACHE_NOHASHDIR

# The compiler launcher for cmake: ccache where it is installed.
compiler_launcher() {
  if command -v ccache >/dev/null && [ -z "${CCACHE_DISABLE:-}" ]; then
    echo "-DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
  fi
}
