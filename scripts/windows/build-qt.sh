#!/usr/bin/env bash
# Builds Qt 6.4.2 for 64-bit Windows with Debian's MinGW-w64 (GCC 12, posix
# threads) from Debian's source packages: qtbase (Core, Gui, Widgets, Sql,
# Test, the windows and offscreen platform plugins and the Windows styles; no
# OpenGL, D-Bus or ICU; zlib, PCRE, libpng, libjpeg, FreeType and HarfBuzz
# bundled), SQLite made into its amalgamation for the Qt SQLite driver
# (Debian's qtbase source lacks the bundled one), and Qt SerialPort from the
# upstream 6.4.2 tarball in ../shared/windows/ (the archive's copy of that
# source is not reachable from our machines). About 75 minutes for qtbase on
# 2 cores, 2 for the SQLite driver, 2 for Qt SerialPort.
#   bash scripts/windows/build-qt.sh [PREFIX [WORKDIR]]
# qt.sh calls it when there is no prebuilt; it is the recipe the prebuilt
# was made with.
set -euo pipefail
source "$(dirname "$0")/env.sh"
source "$HARLIX_ROOT/scripts/packages.sh"

prefix=$(realpath -m "${1:-$HARLIX_WINDOWS_QT}")
work=$(realpath -m "${2:-$HARLIX_CACHE/qt-mingw-work}")
serialport_tar="$HARLIX_WINDOWS_SHARED/qtserialport-$HARLIX_QT_VERSION.tar.xz"
[ -f "$serialport_tar" ] || { echo "Qt SerialPort's source is missing: $serialport_tar" >&2; exit 1; }
jobs=${HARLIX_QT_JOBS:-$(nproc)}
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

install_packages "${WINDOWS_PACKAGES[@]}" "${WINDOWS_QT_SOURCE_PACKAGES[@]}" gcc make
# apt-get source needs the archive's source entries beside its binary ones.
if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list; then
  sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
    $sudo tee /etc/apt/sources.list.d/debian-src.sources >/dev/null
  $sudo apt-get update -qq
fi

mkdir -p "$work" "$prefix"
cd "$work"
tc="$prefix/mingw-w64-toolchain.cmake"
cat > "$tc" <<'TC'
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
TC
host=(-DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake)
started=$SECONDS
step() { echo "== $* ($(( (SECONDS - started) / 60 )) min)"; }

step "1. qtbase"
# Debian's source lacks the tablet header of the Windows platform plugin;
# Wine's LGPL header (package libwine-dev, unpacked here, not installed)
# stands in for it through a small shim.
src=qtbase-everywhere-src-$HARLIX_QT_VERSION
if [ ! -d "$src" ]; then
  apt-get source --download-only qt6-base
  tar -xJf qt6-base_$HARLIX_QT_VERSION+dfsg.orig.tar.xz
fi
wt=$src/src/3rdparty/wintab
if [ ! -f "$wt/wintab.h" ]; then
  apt-get download libwine-dev
  mkdir -p winehdr && dpkg-deb -x libwine-dev_*.deb winehdr
  mkdir -p "$wt"
  cp winehdr/usr/include/wine/wine/windows/pktdef.h "$wt/"
  cp winehdr/usr/include/wine/wine/windows/wintab.h "$wt/wine_wintab.h"
  cat > "$wt/wintab.h" <<'SHIM'
/* Wintab declarations for the Qt Windows plugin, from Wine's LGPL header. */
#ifndef WINTAB_SHIM_H
#define WINTAB_SHIM_H
#include <windows.h>
#ifndef WINELIB_NAME_AW
# ifdef UNICODE
#  define WINELIB_NAME_AW(func) func##W
# else
#  define WINELIB_NAME_AW(func) func##A
# endif
#endif
#ifndef DECL_WINELIB_TYPE_AW
# define DECL_WINELIB_TYPE_AW(type) typedef WINELIB_NAME_AW(type) type;
#endif
#include "wine_wintab.h"
#ifndef API
# define API WINAPI
#endif
#endif
SHIM
fi
mkdir -p qtbase-bld
(cd qtbase-bld &&
  { [ -f build.ninja ] || "../$src/configure" -xplatform win32-g++ -qt-host-path /usr -prefix "$prefix" \
      -release -shared -nomake examples -nomake tests -no-opengl -no-dbus -no-icu \
      -qt-zlib -qt-pcre -qt-libpng -qt-libjpeg -qt-freetype -qt-harfbuzz -no-sql-sqlite -no-feature-network -- \
      -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake -DCMAKE_TOOLCHAIN_FILE="$tc"; } &&
  cmake --build . --parallel "$jobs" && cmake --install .)

step "2. SQLite from Debian's source, and Qt's SQLite driver on it"
# Debian's source is the canonical tree; its amalgamation (one sqlite3.c) is
# made with tclsh, then cross-compiled into sqlite3.dll.
sqlite_src=$(ls -d sqlite3-3.*/ 2>/dev/null | head -1 || true)
if [ -z "$sqlite_src" ]; then
  apt-get source --download-only sqlite3
  tar -xJf sqlite3_3.*.orig.tar.xz
  sqlite_src=$(ls -d sqlite3-3.*/ | head -1)
fi
mkdir -p sqlite-bld
(cd sqlite-bld && { [ -f sqlite3.c ] || { "../${sqlite_src%/}/configure" >/dev/null && make sqlite3.c >/dev/null; }; })
x86_64-w64-mingw32-gcc-posix -O2 -DSQLITE_THREADSAFE=1 -DSQLITE_ENABLE_COLUMN_METADATA \
  -DSQLITE_API='__declspec(dllexport)' -shared -o "$prefix/bin/sqlite3.dll" sqlite-bld/sqlite3.c \
  -Wl,--out-implib,"$prefix/lib/libsqlite3.dll.a"
cp sqlite-bld/sqlite3.h "$prefix/include/"
mkdir -p sql-bld
(cd sql-bld &&
  "$prefix/bin/qt-cmake" -G Ninja "../$src/src/plugins/sqldrivers" "${host[@]}" \
    -DFEATURE_system_sqlite=ON -DFEATURE_sql_sqlite=ON -DFEATURE_sql_odbc=OFF \
    -DSQLite3_INCLUDE_DIR="$prefix/include" -DSQLite3_LIBRARY="$prefix/lib/libsqlite3.dll.a" \
    -DCMAKE_INSTALL_PREFIX="$prefix" && cmake --build . && cmake --install .)

step "3. Qt SerialPort $HARLIX_QT_VERSION"
rm -rf "qtserialport-$HARLIX_QT_VERSION" && tar -xJf "$serialport_tar"
mkdir -p sp-bld
(cd sp-bld &&
  "$prefix/bin/qt-cmake" -G Ninja "../qtserialport-$HARLIX_QT_VERSION" "${host[@]}" -DCMAKE_INSTALL_PREFIX="$prefix" &&
  cmake --build . --parallel "$jobs" && cmake --install .)

step "Qt $HARLIX_QT_VERSION for MinGW-w64 in $prefix"
