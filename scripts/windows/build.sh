#!/usr/bin/env bash
# Cross-builds harlix.exe, harlix-cli.exe and the tests for 64-bit Windows in
# build-windows/, then lays out the self-contained program folder
# build-windows/dist/harlix/: the programs, the Qt DLLs and plugins they load,
# SQLite, the MinGW run-time DLLs and the event dictionary.
#   bash scripts/windows/build.sh [--prebuilt]   (--prebuilt: fail rather than build Qt from source)
set -euo pipefail
source "$(dirname "$0")/env.sh"
source "$HARLIX_ROOT/scripts/packages.sh"

bash "$HARLIX_ROOT/scripts/windows/qt.sh" "$@"
Q=$HARLIX_WINDOWS_QT
launcher=()
# ccache where it is installed: a rebuild of unchanged sources costs seconds.
if command -v ccache >/dev/null && [ -z "${CCACHE_DISABLE:-}" ]; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

cmake -G Ninja -S "$HARLIX_ROOT" -B "$HARLIX_WINDOWS_BUILD" \
  -DCMAKE_BUILD_TYPE=Release -DHARLIX_BUILD_BENCH=OFF "${launcher[@]}" \
  -DCMAKE_TOOLCHAIN_FILE="$Q/lib/cmake/Qt6/qt.toolchain.cmake" \
  -DQT_CHAINLOAD_TOOLCHAIN_FILE="$Q/mingw-w64-toolchain.cmake" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake >/dev/null
cmake --build "$HARLIX_WINDOWS_BUILD" -j"$(nproc)"

# The program folder, as it is zipped and installed.
dist=$HARLIX_DIST
rm -rf "$dist"
mkdir -p "$dist"/{platforms,sqldrivers,styles}
bin=$HARLIX_WINDOWS_BUILD/bin
cp "$bin/harlix.exe" "$bin/harlix-cli.exe" "$HARLIX_ROOT/assets/kvlogo.lst" "$dist/"
for dll in Qt6Core Qt6Gui Qt6Widgets Qt6Sql Qt6SerialPort sqlite3; do
  cp "$Q/bin/$dll.dll" "$dist/"
done
cp "$Q/plugins/platforms/qwindows.dll" "$dist/platforms/"
# The screen-less runs under a console (QT_QPA_PLATFORM=offscreen) need it.
cp "$Q/plugins/platforms/qoffscreen.dll" "$dist/platforms/"
cp "$Q/plugins/sqldrivers/qsqlite.dll" "$dist/sqldrivers/"
cp "$Q"/plugins/styles/*.dll "$dist/styles/"
# The MinGW run time (GCC 12, posix threads).
cp /usr/lib/gcc/x86_64-w64-mingw32/12-posix/libstdc++-6.dll \
   /usr/lib/gcc/x86_64-w64-mingw32/12-posix/libgcc_s_seh-1.dll \
   /usr/x86_64-w64-mingw32/lib/libwinpthread-1.dll "$dist/"
# Symbols are of no use to the engineers and make the run time ten times larger.
find "$dist" -name "*.exe" -o -name "*.dll" | xargs x86_64-w64-mingw32-strip --strip-unneeded
echo "harlix for Windows in $dist"
