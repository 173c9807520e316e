# Sourced by the other scripts: the Debian 12 packages harlix builds with,
# and install_packages, which installs those of its arguments that are
# missing (as root, or through sudo).

BUILD_PACKAGES=(cmake g++ make pkg-config qt6-base-dev qt6-serialport-dev libqt6sql6-sqlite
                libgl-dev libbenchmark-dev fonts-dejavu-core fonts-liberation2 dpkg-dev desktop-file-utils)
# clang with its sanitizer and libFuzzer run-time libraries.
CLANG_PACKAGES=(clang libclang-rt-14-dev)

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
