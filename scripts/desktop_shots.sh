#!/usr/bin/env bash
# Takes the pictures of docs/ that show harlix on a plain X server with no
# compositing window manager (the splash, a confirmation over the dimmed main
# window) and the main window on a 1600 x 1000 screen at QT_SCALE_FACTOR=2.
# Needs a built build/bin/harlix and xvfb, imagemagick and xdotool
# (apt-get install xvfb xauth imagemagick xdotool).
# Usage: scripts/desktop_shots.sh [OUT_DIR]   (docs by default)
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(cd "${1:-docs}" && pwd)
harlix=$PWD/build/bin/harlix
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A desktop to see around the windows: Xvfb's root is black, as a see-through
# window without a compositor would be.
convert -size 1600x1000 gradient:'#4f7fb0'-'#1f3f60' "$work/desktop.png"

inside_x() {   # runs "$@" on a fresh 1600 x 1000 X server with no window manager
  xvfb-run -a -s '-screen 0 1600x1000x24' bash -c 'display -window root "$1"; cd "$2"; rm -f kv_data.kvf*; shift 2; "$@"' \
    inside_x "$work/desktop.png" "$work" "$@"
}

# The splash, 1.2 s after start: the logo alone, the desktop around it.
inside_x bash -c '
  "$0" --simulate & pid=$!
  sleep 1.2; import -window root splash-screen.png
  kill $pid' "$harlix"
convert "$work/splash-screen.png" -crop 407x384+596+308 +repage "$out/splash.png"

# "ClearLog" in test mode: its confirmation over the dimmed main window.
inside_x bash -c '
  "$0" --simulate --mode 2 & pid=$!
  sleep 8
  id=$(xdotool search --name "Vantrel dev tools" | head -1)
  xdotool mousemove --window "$id" 126 657 click 1
  sleep 1.5
  eval "$(xdotool getwindowgeometry --shell "$id")"
  import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage confirm.png
  xdotool key Escape
  kill $pid' "$harlix"
cp "$work/confirm.png" "$out/confirm-dimmed.png"

# The main window at QT_SCALE_FACTOR=2 on the whole 1600 x 1000 screen.
inside_x bash -c '
  QT_SCALE_FACTOR=2 "$0" --simulate & pid=$!
  sleep 9; import -window root scaled.png
  kill $pid' "$harlix"
cp "$work/scaled.png" "$out/main-window-scale2.png"
echo "pictures written to $out"
