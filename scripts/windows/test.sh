#!/usr/bin/env bash
# The Windows build's checks under Wine (run build.sh and package.sh first):
#  1. every test of build-windows that needs no pseudo-terminal, run as a
#     Windows program with QT_QPA_PLATFORM=offscreen; those that measure
#     text on the virtual screen with Windows' platform, at 96 and 144 dpi;
#  2. `harlix-cli.exe --show-status --simulate` gives the JSON of the Linux build, and
#     `--report` a PDF whose text is the Linux build's;
#  3. `harlix-cli.exe --port COM7 --show-status`, COM7 being a pseudo-terminal
#     that harlix-sim serves: the controller as the Linux build sees it; a
#     missing and a busy COM port named with their reason;
#  4. the window on a virtual screen (Xvfb), titled "Vantrel dev tools", at
#     100 % and 150 % (144 dpi) scaling: build-windows/shots/; in Russian on
#     a Russian system (LANG=ru_RU.UTF-8), in English otherwise;
#  5. the installer installs silently, the program starts from the install
#     folder, and its uninstaller removes it; with its pages: the finish
#     page (a picture), whose "Start harlix" runs harlix in the install
#     folder with its journal in %LOCALAPPDATA%\harlix; a journal left in
#     the install folder stays when the uninstaller runs;
#  6. the vendor library's path, through a stand-in ftd2xx.dll in Wine's
#     system folder that forwards to COM7 (tests/wine/): the bridge found
#     through it, the journal read, the CSV and JSON on standard output as a
#     file has them, an unplug in the middle of a read said and recovered
#     by Rescan, every handle closed once, a busy and a missing bridge with
#     their exit codes, and the fall back to COM ports when the library
#     lacks a function.
# Ends with "N passed, N failed"; the exit code is 0 when nothing failed.
#   bash scripts/windows/test.sh [--only unit|status|com|window|installer|d2xx]
set -uo pipefail
source "$(dirname "$0")/env.sh"
source "$HARLIX_ROOT/scripts/packages.sh"
install_packages "${WINDOWS_PACKAGES[@]}" || exit 1

only=""
[ "${1:-}" = --only ] && only=${2:-}
build=$HARLIX_WINDOWS_BUILD
dist=$HARLIX_DIST
[ -f "$dist/harlix.exe" ] || { echo "No program folder: run scripts/windows/build.sh first" >&2; exit 1; }
linux_build=${HARLIX_LINUX_BUILD:-$HARLIX_ROOT/build}
work=$build/wine-checks
rm -rf "$work" && mkdir -p "$work"
# The tests run as the program does: with the DLLs and plugin folders of the
# program folder beside them (and Qt Test, which only they use). A plugin
# path from the environment instead made QApplication hang under Wine.
unset QT_PLUGIN_PATH
passed=0 failed=0 failures=()
pass() { passed=$((passed + 1)); echo "  passed  $1"; }
fail() { failed=$((failed + 1)); failures+=("$1"); echo "  FAILED  $1${2:+: $2}"; }
want() { [ -z "$only" ] || [ "$only" = "$1" ]; }
children=()
system32=$WINEPREFIX/drive_c/windows/system32
cleanup() {
  for pid in "${children[@]}"; do kill "$pid" 2>/dev/null; done
  wine_env QT_QPA_PLATFORM
  wine_stop
  # The stand-in never outlives its checks: the other checks run without a library.
  rm -f "$system32/ftd2xx.dll" "$system32"/ftd2xx-standin.*
}
trap cleanup EXIT

wine_prefix
# The tests and the window-less runs see no screen.
wine_env QT_QPA_PLATFORM offscreen
# The fonts-wine faces (Tahoma's metrics among them) are Wine's own; a real
# Windows has Tahoma itself.
cli() { "$WINE" "$dist/harlix-cli.exe" "$@"; }

# One virtual screen for every check that shows a window, made when the
# first one needs it.
display=${HARLIX_XVFB_DISPLAY:-:77}
shots=$build/shots
screen() {
  [ -n "${xvfb:-}" ] && return
  mkdir -p "$shots"
  Xvfb "$display" -screen 0 1920x1200x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  children+=("$xvfb")
  sleep 1
  export DISPLAY=$display
}
# Waits up to $1 seconds for a line matching $3 in file $2.
wait_for() {
  local seconds=$1 file=$2 pattern=$3 i
  for ((i = 0; i < seconds * 5; i++)); do
    grep -q -- "$pattern" "$file" 2>/dev/null && return 0
    sleep 0.2
  done
  return 1
}
# The X window of a Windows window titled $1 (Wine gives each its own
# when no desktop window is asked for).
x_window() { xwininfo -root -tree 2>/dev/null | grep "\"$1\"" | head -1 | awk '{print $1}'; }
# Presses Return in X window $1 (an id): with no window manager the
# keyboard goes where the pointer is, and Wine takes only real input.
press_return_in() {
  xdotool mousemove --window "$1" 20 20 >/dev/null 2>&1
  sleep 0.3
  xdotool key Return >/dev/null 2>&1
}
# The same in the X window titled $1.
press_return() {
  local id
  id=$(x_window "$1")
  [ -n "$id" ] || return 1
  press_return_in "$id"
}

# Tests that are not built for Windows, and why.
declare -A linux_only=(
  [tst_serial_driver]="drives the Linux serial driver on a pseudo-terminal"
  [tst_end_to_end]="runs harlix against harlix-sim on a pseudo-terminal (check 3 does that for Windows)"
  [tst_headless_program]="runs the Linux harlix program against harlix-sim on a pseudo-terminal"
  [tst_harlix_sim]="tests harlix-sim, a Linux program on a pseudo-terminal"
  [package_layout]="checks the Debian package"
  [tst_documentation]="reads the repository's manual pages, completion and READMEs; the Linux test run has it"
)
# Tests that measure text in the system's faces run on the virtual screen
# with Windows' own platform, at 96 and at 144 dpi: the offscreen platform
# of the Windows build has no font database there (Qt ships no fonts, and
# reads none of Windows'), so it measures every glyph as a box. The dialogs'
# tests run offscreen, where their fit tests skip, and then those alone on
# the screen at 96 dpi (their fixed layouts scale as a whole).
declare -A fits_on_screen=(
  [tst_password_dialogs]="loginDialogTextsFitInEveryMode changeDialogCaptionsEndBeforeTheirFields"
  [tst_system_info_dialog]="textsFitOnEveryPageInEveryState batteryTimerDialogTextsFit"
  [tst_keypad_editor]="textsFitInEveryView"
  [tst_card_editor]="textsFitInEveryView"
)
declare -A on_screen=(
  [tst_main_window]="the main window's layout, captions and journal grid"
  [tst_chrome]="the device-not-found window's texts"
  [tst_journal_grid]="the journal grid's titles in each language"
  [tst_service_report]="the service report's tables, whose words must fit their columns"
)
# Registered for the Windows build but run on the build machine, not as a Windows program.
declare -A host_only=(
  [layers]="a shell check of the sources' includes; the Linux test run has it"
)

if want unit; then
  echo "== 1. the tests under Wine (QT_QPA_PLATFORM=offscreen)"
  for name in "${!linux_only[@]}"; do echo "  not built for Windows: $name (${linux_only[$name]})"; done
  mapfile -t tests < <(ctest --test-dir "$build" -N | sed -n 's/^ *Test *#[0-9]*: *//p')
  (cd "$dist" && find . -name "*.dll" -exec cp --parents -t "$build/tests" {} +)
  cp "$HARLIX_WINDOWS_QT/bin/Qt6Test.dll" "$build/tests/"
  for name in "${tests[@]}"; do
    if [ -n "${host_only[$name]:-}" ]; then
      echo "  not run here: $name (${host_only[$name]})"
      continue
    fi
    exe=$build/tests/$name.exe
    if [ ! -f "$exe" ]; then fail "$name" "no $exe"; continue; fi
    runs=(offscreen)
    [ -n "${on_screen[$name]:-}" ] && runs=(96 144)
    [ -n "${fits_on_screen[$name]:-}" ] && runs=(offscreen 96)
    for run in "${runs[@]}"; do
      label=$name log=$work/$name.log functions=()
      if [ "$run" != offscreen ]; then
        label="$name at $run dpi on the screen"
        log=$work/$name-$run.log
        if [ -n "${fits_on_screen[$name]:-}" ]; then
          read -ra functions <<<"${fits_on_screen[$name]}"
          label="$name's fit tests at $run dpi on the screen"
        fi
        screen
        wine_env QT_QPA_PLATFORM
        "$WINE" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$run" /f >/dev/null 2>&1
        "$WINESERVER" -w
      fi
      started=$SECONDS
      # Each in a folder of its own: tests that make files leave them there.
      mkdir -p "$work/run-$name"
      # Qt Test writes its report into a file here: its standard output does not
      # come through Wine's console.
      if (cd "$work/run-$name" && timeout 600 "$WINE" "$exe" -o "$(wine_path "$log"),txt" "${functions[@]}" >"$log.out" 2>&1) &&
         grep -q "^Totals: .* 0 failed" "$log"; then
        pass "$label: $(grep -o "^Totals: [0-9]* passed, [0-9]* failed, [0-9]* skipped" "$log" | cut -c9-) ($((SECONDS - started)) s)"
      else
        fail "$label" "see $log"
        grep -E "^(FAIL|QFATAL)|Totals" -A2 "$log" | head -20 | sed 's/^/      /'
      fi
      if [ "$run" != offscreen ]; then
        "$WINESERVER" -k; "$WINESERVER" -w
        "$WINE" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f >/dev/null 2>&1
        wine_env QT_QPA_PLATFORM offscreen
      fi
    done
  done
fi

if want status || want com || want d2xx; then
  # harlix-sim serves COM7; the Linux harlix is what checks 2 and 3 compare with.
  if { { want status || want com; } && [ ! -x "$linux_build/bin/harlix" ]; } || [ ! -x "$linux_build/bin/harlix-sim" ]; then
    echo "== building the Linux harlix and harlix-sim to compare with"
    (cd "$HARLIX_ROOT" && bash scripts/setup.sh harlix harlix-sim) >"$work/linux-build.log" 2>&1 ||
      { echo "Linux build failed: $work/linux-build.log" >&2; exit 1; }
  fi
fi

# Equal JSON documents, key for key and value for value, but for the keys
# named after the two files; what differs is shown.
same_json() {
  python3 - "$@" <<'PY'
import json, sys
a, b = (json.load(open(p)) for p in sys.argv[1:3])
# Values that move while the two runs happen one after the other.
for moving in sys.argv[3:]:
    a.pop(moving, None); b.pop(moving, None)
def walk(x, y, where):
    if type(x) != type(y):
        print(f"      {where}: {x!r} here, {y!r} there"); return False
    if isinstance(x, dict):
        ok = True
        for k in sorted(set(x) | set(y)):
            if k not in x or k not in y:
                print(f"      {where}.{k}: only in one"); ok = False
            else:
                ok = walk(x[k], y[k], f"{where}.{k}") and ok
        return ok
    if isinstance(x, list):
        if len(x) != len(y):
            print(f"      {where}: {len(x)} rows here, {len(y)} there"); return False
        return all([walk(p, q, f"{where}[{i}]") for i, (p, q) in enumerate(zip(x, y))])
    if x != y:
        print(f"      {where}: {x!r} here, {y!r} there"); return False
    return True
sys.exit(0 if walk(a, b, "$") else 1)
PY
}

if want status; then
  echo "== 2. --show-status --simulate: the same JSON as the Linux build"
  scenario=(--simulate --live off --devices 3 --modules 9 --mode 4 --clock 2026-12-14T09:30:00 --journal 30)
  mkdir -p "$work/status-linux" "$work/status-windows"
  (cd "$work/status-linux" && "$linux_build/bin/harlix" --show-status "${scenario[@]}" >../status-linux.json 2>../status-linux.err)
  linux_code=$?
  (cd "$work/status-windows" && cli --show-status "${scenario[@]}" >../status-windows.json 2>../status-windows.err)
  windows_code=$?
  if [ "$linux_code" = 0 ] && [ "$windows_code" = 0 ] && same_json "$work/status-windows.json" "$work/status-linux.json" read_at; then
    pass "show-status JSON equals Linux's ($(python3 -c "import json,sys; d=json.load(open(sys.argv[1])); print(len(d), 'keys')" "$work/status-windows.json"))"
  else
    fail "show-status JSON" "exit $windows_code (Linux $linux_code); $work/status-windows.err"
  fi
  # The exit codes the console twin gives, as on Linux.
  cli --version >"$work/version.out" 2>&1
  code=$?
  if [ $code = 0 ] && grep -qx "harlix $HARLIX_VERSION" <(tr -d '\r' <"$work/version.out"); then pass "--version: 'harlix $HARLIX_VERSION', exit 0"; else fail "--version" "exit $code: $(cat "$work/version.out")"; fi
  cli --no-such-option >/dev/null 2>&1
  code=$?
  if [ $code = 2 ]; then pass "a wrong option: exit 2"; else fail "a wrong option" "exit $code"; fi
  cli --help >"$work/help.out" 2>&1
  code=$?
  # Once in a while Wine ends this start with 1 before the program printed a
  # line; one more start tells that from a fault of the program's.
  again=
  if [ $code = 1 ] && [ ! -s "$work/help.out" ]; then
    cli --help >"$work/help.out" 2>&1
    code=$?
    again=" (on a second start: the first ended with 1 and no output)"
  fi
  if [ $code = 0 ] && grep -q "ftd2xx" "$work/help.out"; then
    pass "--help ends with the bridges: $(grep -m1 "D2XX library:" "$work/help.out" | tr -d '\r' | sed 's/^ *//')$again"
  else
    fail "--help" "exit $code"
  fi
fi

if want status; then
  # The service report: harlix-cli.exe writes the PDF the Linux build writes for the same
  # controller. Read back with the Linux pdftotext, its text is Linux's but for the times
  # of the run, and its Cyrillic comes back as text.
  report_text() {
    pdftotext -layout "$1" - | tr -s ' ' | grep -v -e "Computer's clock" -e "^ *Difference" |
      sed -E 's/Made [0-9]{4}-[0-9]{2}-[0-9]{2} [0-9:]{8}( \(UTC[^)]*\))?/Made/'
  }
  report_scenario=(--simulate --live off --devices 3 --modules 9 --mode 4 --clock 2026-12-14T09:30:00 --journal 30)
  mkdir -p "$work/report-linux" "$work/report-windows"
  (cd "$work/report-linux" && "$linux_build/bin/harlix" --report report.pdf "${report_scenario[@]}" 2>report.err)
  linux_code=$?
  (cd "$work/report-windows" && cli --report report.pdf "${report_scenario[@]}" 2>report.err)
  code=$?
  if [ $code = 0 ] && [ $linux_code = 0 ] &&
     diff <(report_text "$work/report-windows/report.pdf") <(report_text "$work/report-linux/report.pdf") \
       >"$work/report.diff" &&
     grep -q "Дверь стойки" <(report_text "$work/report-windows/report.pdf"); then
    pass "--report: the PDF's text equals Linux's, Cyrillic included ($(pdfinfo "$work/report-windows/report.pdf" | sed -n 's/^Pages: *//p') pages)"
  else
    fail "--report" "exit $code (Linux $linux_code); $work/report.diff, $work/report-windows/report.err"
  fi
fi

# Starts harlix-sim with its options; sets sim_pid and sim_path.
start_sim() {
  local out=$work/sim-$RANDOM.out
  "$linux_build/bin/harlix-sim" "$@" >"$out" 2>"$out.err" &
  sim_pid=$!
  children+=("$sim_pid")
  sim_path=""
  for _ in $(seq 50); do
    sim_path=$(head -1 "$out" 2>/dev/null)
    [ -n "$sim_path" ] && break
    sleep 0.1
  done
}

if want com; then
  echo "== 3. --port COM7 on a pseudo-terminal served by harlix-sim"
  sim_options=(--live off --devices 1 --modules 2 --mode 4 --clock 2026-12-14T09:30:00)
  start_sim "${sim_options[@]}"
  linux_pty=$sim_path
  (cd "$work" && timeout 60 "$linux_build/bin/harlix" --port "$linux_pty" --show-status >com-linux.json 2>com-linux.err)
  kill "$sim_pid" 2>/dev/null; wait "$sim_pid" 2>/dev/null
  start_sim "${sim_options[@]}"
  ln -sfn "$sim_path" "$WINEPREFIX/dosdevices/com7"
  mkdir -p "$work/com"
  (cd "$work/com" && timeout 120 "$WINE" "$dist/harlix-cli.exe" --port COM7 --show-status >../com-windows.json 2>../com-windows.err)
  code=$?
  facts() {
    python3 -c "import json,sys; d=json.load(open(sys.argv[1])); print(d['identity']['firmware'], d['battery_volts'])" "$1" 2>/dev/null
  }
  linux_facts=$(facts "$work/com-linux.json")
  windows_facts=$(facts "$work/com-windows.json")
  if [ $code = 0 ] && [ -n "$windows_facts" ] && [ "$windows_facts" = "$linux_facts" ]; then
    pass "COM7: firmware and battery volts as on Linux ($windows_facts)"
  else
    fail "COM7" "exit $code, '$windows_facts' against Linux '$linux_facts'; $work/com-windows.err"
  fi
  if [ $code = 0 ] && same_json "$work/com-windows.json" "$work/com-linux.json" clock read_at port; then
    pass "COM7: the whole JSON as on Linux (but the running clock, the time of the read and the port's name)"
  else
    fail "COM7: the whole JSON as on Linux"
  fi

  # One holder: while harlix.exe has COM7, a second harlix is told it is in use.
  mkdir -p "$work/holder"
  (cd "$work/holder" && exec "$WINE" "$dist/harlix.exe" --port COM7 >holder.out 2>holder.err) &
  holder=$!
  children+=("$holder")
  for _ in $(seq 60); do grep -q "" "$work/holder/kv_data.kvf" 2>/dev/null && break; sleep 0.5; done
  sleep 3
  (cd "$work/com" && timeout 60 "$WINE" "$dist/harlix-cli.exe" --port COM7 --show-status >/dev/null 2>../busy.err)
  code=$?
  if [ $code = 6 ] && grep -q "COM7 is in use by another program" "$work/busy.err"; then
    pass "a busy COM7: exit 6, $(tr -d '\r' <"$work/busy.err" | head -1)"
  else
    fail "a busy COM7" "exit $code: $(tr -d '\r' <"$work/busy.err" | head -2)"
  fi
  # One journal file: a second harlix in the same folder shows it, never writes it.
  (cd "$work/holder" && timeout 20 "$WINE" "$dist/harlix.exe" --simulate >/dev/null 2>../second.err)
  if grep -q "kv_data.kvf is in use by another harlix" "$work/second.err"; then
    pass "a second harlix in the folder: $(grep -m1 kv_data.kvf "$work/second.err" | tr -d '\r' | sed 's/^harlix: //')"
  else
    fail "a second harlix in the folder" "$(tr -d '\r' <"$work/second.err" | head -3)"
  fi
  kill "$holder" 2>/dev/null; wait "$holder" 2>/dev/null
  "$WINE" taskkill /f /im harlix.exe >/dev/null 2>&1
  kill "$sim_pid" 2>/dev/null; wait "$sim_pid" 2>/dev/null

  cli --port COM9 --show-status >/dev/null 2>"$work/missing.err"
  code=$?
  if [ $code = 3 ] && grep -q "No such device: COM9" "$work/missing.err"; then
    pass "a missing COM9: exit 3, $(tr -d '\r' <"$work/missing.err" | head -1)"
  else
    fail "a missing COM9" "exit $code: $(tr -d '\r' <"$work/missing.err" | head -2)"
  fi
fi

if want window; then
  echo "== 4. the window on a virtual screen, at 100 % and 150 % (144 dpi)"
  screen
  wine_env QT_QPA_PLATFORM
  scenario=(--simulate --live off --devices 3 --modules 9 --journal 30)
  declare -A width=()
  for scale in 100 150; do
    dpi=$((96 * scale / 100))
    "$WINE" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d $dpi /f >/dev/null 2>&1
    "$WINESERVER" -w
    mkdir -p "$work/window-$scale"
    # Without a desktop window Wine gives each window an X window of its own,
    # named by its title and as large as the window is on the Windows side.
    (cd "$work/window-$scale" && exec "$WINE" "$dist/harlix.exe" "${scenario[@]}" >window.out 2>window.err) &
    app=$!
    children+=("$app")
    line=""
    for _ in $(seq 90); do
      sleep 1
      line=$(xwininfo -root -tree 2>/dev/null | grep '"Vantrel dev tools"' | head -1)
      [ -n "$line" ] && break
    done
    sleep 3
    line=$(xwininfo -root -tree 2>/dev/null | grep '"Vantrel dev tools"' | head -1)
    width[$scale]=$(sed -n 's/.*: ([^)]*) *\([0-9]*\)x\([0-9]*\)+.*/\1/p' <<<"$line")
    if [ -n "$line" ]; then
      pass "window at $scale % ($dpi dpi): \"Vantrel dev tools\", $(sed -n 's/.*) *\([0-9]*x[0-9]*\)+.*/\1/p' <<<"$line") pixels"
    else
      fail "window at $scale %" "no window titled 'Vantrel dev tools'; $work/window-$scale/window.err"
    fi
    "$WINESERVER" -k; wait "$app" 2>/dev/null; "$WINESERVER" -w
    # The same inside Wine's desktop window, which draws the frames and
    # title bars, for a picture.
    (cd "$work/window-$scale" &&
      exec "$WINE" explorer /desktop=harlix,1920x1200 "$dist/harlix.exe" "${scenario[@]}" >desktop.out 2>desktop.err) &
    app=$!
    children+=("$app")
    sleep 25
    import -display "$display" -window root "$shots/main-$scale.png" 2>/dev/null
    echo "          picture: $shots/main-$scale.png"
    "$WINESERVER" -k; wait "$app" 2>/dev/null; "$WINESERVER" -w
  done
  if [ -n "${width[100]}" ] && [ -n "${width[150]}" ] &&
     python3 -c "import sys; r = int(sys.argv[2]) / int(sys.argv[1]); sys.exit(0 if 1.45 <= r <= 1.55 else 1)" "${width[100]}" "${width[150]}"; then
    pass "per-monitor DPI awareness: ${width[100]} pixels wide at 96 dpi, ${width[150]} at 144 dpi"
  else
    fail "per-monitor DPI awareness" "widths ${width[100]:-?} and ${width[150]:-?}"
  fi
  "$WINE" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f >/dev/null 2>&1
  "$WINESERVER" -w
  # On a Russian system the windows speak Russian (Wine takes the system's
  # language from LANG), elsewhere English; the trace says which.
  for lang in ru_RU.UTF-8 en_US.UTF-8; do
    short=${lang%%_*}
    mkdir -p "$work/window-$short"
    (cd "$work/window-$short" && exec env -u LC_ALL -u LC_MESSAGES LANG=$lang "$WINE" explorer /desktop=harlix,1920x1200 \
      "$dist/harlix.exe" "${scenario[@]}" --trace window.trace >desktop.out 2>desktop.err) &
    app=$!
    children+=("$app")
    sleep 25
    picture=""
    if [ "$short" = ru ]; then
      import -display "$display" -window root "$shots/main-ru.png" 2>/dev/null
      picture=" ($shots/main-ru.png)"
    fi
    "$WINESERVER" -k; wait "$app" 2>/dev/null; "$WINESERVER" -w
    spoken=$(sed -n 's/.*start-up: the windows speak \([a-z]*\).*/\1/p' "$work/window-$short/window.trace" | head -1)
    if [ "$spoken" = "$short" ]; then
      pass "LANG=$lang: the windows speak $spoken$picture"
    else
      fail "LANG=$lang" "the trace says the windows speak '${spoken:-?}': $work/window-$short/window.trace"
    fi
  done
  # The end of the Windows session ends harlix as "Exit" does.
  mkdir -p "$work/session-end"
  (cd "$work/session-end" && exec "$WINE" "$dist/harlix.exe" --simulate >out 2>err) &
  app=$!
  children+=("$app")
  for _ in $(seq 60); do sleep 1; [ -s "$work/session-end/kv_data.kvf" ] && break; done
  sleep 5
  timeout 60 "$WINE" wineboot --end-session --force >/dev/null 2>&1
  wait "$app" 2>/dev/null
  if grep -q "end of the Windows session received, ending" "$work/session-end/err"; then
    pass "WM_ENDSESSION: $(grep -m1 "end of the Windows session" "$work/session-end/err" | tr -d '\r')"
  else
    fail "WM_ENDSESSION" "$(tr -d '\r' <"$work/session-end/err" | head -3)"
  fi
  "$WINESERVER" -w
  # No bridge and no vendor library: the start-up message says what to install.
  mkdir -p "$work/no-bridge"
  (cd "$work/no-bridge" && exec "$WINE" explorer /desktop=harlix,1920x1200 "$dist/harlix.exe" >out 2>err) &
  app=$!
  children+=("$app")
  sleep 20
  import -display "$display" -window root "$shots/no-bridge.png" 2>/dev/null
  "$WINESERVER" -k; wait "$app" 2>/dev/null; "$WINESERVER" -w
  if grep -q "ftd2xx.dll is not installed" "$work/no-bridge/err"; then
    pass "no bridge, no D2XX library: said at start-up ($shots/no-bridge.png)"
  else
    fail "no bridge, no D2XX library" "$(tr -d '\r' <"$work/no-bridge/err" | head -3)"
  fi
  wine_env QT_QPA_PLATFORM offscreen
fi

if want installer; then
  echo "== 5. the installer, silently"
  setup=$(ls "$build"/dist/harlix-*-setup.exe 2>/dev/null | head -1)
  installed="$WINEPREFIX/drive_c/Program Files/harlix"
  menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/harlix.lnk"
  if [ -z "$setup" ]; then
    fail "installer" "none in $build/dist: run scripts/windows/package.sh"
  else
    "$WINE" "$setup" /S; "$WINESERVER" -w
    if [ -f "$installed/harlix.exe" ] && [ -f "$installed/platforms/qwindows.dll" ] && [ -f "$installed/uninstall.exe" ] && [ -f "$menu" ]; then
      pass "silent install: $(cd "$installed" && find . -type f | wc -l) files in C:\\Program Files\\harlix, the Start-menu entry"
    else
      fail "silent install" "$(ls "$installed" 2>&1 | head -3)"
    fi
    out=$( (cd "$installed" && "$WINE" "C:\\Program Files\\harlix\\harlix-cli.exe" --version) 2>&1 | tr -d '\r')
    if [ "$out" = "harlix $HARLIX_VERSION" ]; then pass "the installed harlix-cli.exe runs: $out"; else fail "the installed harlix-cli.exe" "$out"; fi
    "$WINE" "C:\\Program Files\\harlix\\uninstall.exe" /S; "$WINESERVER" -w
    if [ ! -e "$installed" ] && [ ! -e "$menu" ]; then
      pass "silent uninstall: the folder and the Start-menu entry are gone"
    else
      fail "silent uninstall" "left: $(ls -A "$installed" 2>/dev/null | head -5 | tr '\n' ' ') $( [ -e "$menu" ] && echo "$menu")"
    fi

    # With its pages, as an engineer installs it: Install, then the finish
    # page (a picture), whose "Start harlix" starts harlix in the install
    # folder, which keeps its journal in the user's own folder.
    screen
    wine_env QT_QPA_PLATFORM
    # Wine names the user's folder after the Unix user.
    user_journal="$WINEPREFIX/drive_c/users/$(id -un)/AppData/Local/harlix/kv_data.kvf"
    rm -f "$user_journal"
    (cd "$work" && exec "$WINE" explorer /desktop=setup,1024x768 "$setup" >setup.out 2>&1) &
    app=$!
    children+=("$app")
    # The installer's dialog inside Wine's desktop window: where it lies.
    setup_at() { xwininfo -root -tree 2>/dev/null | grep '"harlix .* Setup *"' | head -1 | sed -n 's/.* +\([0-9]*\)+\([0-9]*\)$/\1 \2/p'; }
    # Clicks the dialog's lower right button (Install, then Finish), where
    # NSIS puts it at 96 dpi; Wine takes a real click where a key may miss
    # a window it has not made active.
    click_next() {
      local at
      at=$(setup_at)
      [ -n "$at" ] || return 1
      xdotool mousemove $(( ${at% *} + 364 )) $(( ${at#* } + 334 )) click 1 >/dev/null 2>&1
    }
    for _ in $(seq 60); do [ -n "$(setup_at)" ] && break; sleep 0.5; done
    sleep 2
    click_next
    for _ in $(seq 120); do [ -f "$installed/uninstall.exe" ] && break; sleep 0.5; done
    sleep 5
    import -display "$display" -window root -crop 1024x768+0+0 "$shots/installer-finish.png" 2>/dev/null
    click_next
    for _ in $(seq 60); do [ -s "$user_journal" ] && break; sleep 0.5; done
    if [ -s "$user_journal" ] && [ ! -e "$installed/kv_data.kvf" ]; then
      pass "with its pages: the finish page ($shots/installer-finish.png), Start harlix runs it in the install folder with its journal in %LOCALAPPDATA%\\harlix"
    else
      fail "installer with its pages" "journal in %LOCALAPPDATA%: $( [ -s "$user_journal" ] && echo yes || echo no), in the install folder: $( [ -e "$installed/kv_data.kvf" ] && echo yes || echo no)"
    fi
    "$WINESERVER" -k; wait "$app" 2>/dev/null; "$WINESERVER" -w
    wine_env QT_QPA_PLATFORM offscreen
    # A file the installer did not put there stays, and so does its folder.
    printf 'kept\n' >"$installed/kv_data.kvf"
    "$WINE" "C:\\Program Files\\harlix\\uninstall.exe" /S; "$WINESERVER" -w
    if [ "$(ls -A "$installed" 2>/dev/null)" = kv_data.kvf ] && [ ! -e "$menu" ]; then
      pass "uninstall with a journal in the install folder: only kv_data.kvf stays"
    else
      fail "uninstall with a journal in the install folder" "left: $(ls -A "$installed" 2>/dev/null | head -5 | tr '\n' ' ')"
    fi
    rm -rf "$installed"
  fi
fi

if want d2xx; then
  echo "== 6. the vendor library's path: a stand-in ftd2xx.dll that forwards to COM7"
  standin=$build/ftd2xx-standin
  control=$system32/ftd2xx-standin.txt
  record=$system32/ftd2xx-standin.log
  d2xx=$work/d2xx
  mkdir -p "$d2xx"
  # Control lines for the stand-in, one argument each.
  steer() { printf '%s\n' "$@" >"$control"; sleep 0.2; }
  cp "$standin/complete/ftd2xx.dll" "$system32/ftd2xx.dll"
  rm -f "$record"
  steer ports=COM7
  # The controller of check 3's COM7, with a journal of 500 records at the
  # line's real pace.
  start_sim --live off --devices 1 --modules 2 --mode 4 --clock 2026-12-14T09:30:00 --journal 500 --pace
  ln -sfn "$sim_path" "$WINEPREFIX/dosdevices/com7"

  # Once in a while Wine ends a start with 1 before the program printed a
  # line (as in check 2): one more start then.
  help_to() { cli --help >"$1" 2>&1; [ -s "$1" ] || cli --help >"$1" 2>&1; }
  help_to "$d2xx/help.out"
  uses=$(grep -m1 "harlix would use:" "$d2xx/help.out" | tr -d '\r' | sed 's/^ *//')
  if grep -Eq "D2XX library ftd2xx(.dll)?: 1 bridge\(s\)" "$d2xx/help.out" && [[ "$uses" == *"D2XX library"* ]]; then
    pass "--help: the library's bridge, $uses"
  else
    fail "--help with the library" "$(tr -d '\r' <"$d2xx/help.out" | tail -4 | tr '\n' ' ')"
  fi

  # The journal read through the library, its CSV on standard output byte
  # for byte as in the file.
  (cd "$d2xx" && timeout 120 "$WINE" "$dist/harlix-cli.exe" --read-journal journal.csv --trace read.trace >/dev/null 2>read.err)
  code=$?
  records=$(grep -c . "$d2xx/journal.csv" 2>/dev/null)
  read_ms=$(python3 - "$d2xx/read.trace" <<'PY'
import re, sys
ms = [int(m.group(1)) for line in open(sys.argv[1], errors="replace")
      if (m := re.search(r" (\d+) ms  (?:sent|received) 0x25", line))]
print(ms[-1] - ms[0] if len(ms) > 1 else "?")
PY
)
  if [ $code = 0 ] && [ "$records" = 501 ] && grep -q "device: the FTDI bridges through D2XX library ftd2xx" "$d2xx/read.trace"; then
    pass "--read-journal through the library: 500 records in $read_ms ms on the wire, $(tr -d '\r' <"$d2xx/read.err" | head -1 | cut -c1-60)..."
  else
    fail "--read-journal through the library" "exit $code, $records lines; $(tr -d '\r' <"$d2xx/read.err" | head -2)"
  fi
  (cd "$d2xx" && timeout 60 "$WINE" "$dist/harlix-cli.exe" --export-journal - >exported.csv 2>export.err)
  code=$?
  if [ $code = 0 ] && cmp -s "$d2xx/exported.csv" "$d2xx/journal.csv"; then
    pass "--export-journal -: standard output holds the file's bytes ($(stat -c %s "$d2xx/exported.csv") bytes, CR LF line ends)"
  else
    fail "--export-journal -" "exit $code; $(cmp "$d2xx/exported.csv" "$d2xx/journal.csv" 2>&1 | head -1); CR CR LF: $(grep -c $'\r\r' "$d2xx/exported.csv")"
  fi
  (cd "$d2xx" && timeout 60 "$WINE" "$dist/harlix-cli.exe" --show-status >status.json 2>status.err)
  code=$?
  if [ $code = 0 ] && ! grep -q $'\r' "$d2xx/status.json" && python3 -m json.tool "$d2xx/status.json" >/dev/null; then
    pass "--show-status through the library: its JSON on standard output with the file's line ends (LF)"
  else
    fail "--show-status through the library" "exit $code; $(tr -d '\r' <"$d2xx/status.err" | head -2)"
  fi

  # Unplugged in the middle of a read, without a window: said, exit 1.
  steer ports=COM7 unplug-after=2500
  (cd "$d2xx" && timeout 120 "$WINE" "$dist/harlix-cli.exe" --read-journal unplugged.csv --trace unplugged.trace >/dev/null 2>unplugged.err)
  code=$?
  if [ $code = 1 ] && grep -q "The journal read broke off: .* of 500 records arrived" "$d2xx/unplugged.err" &&
     grep -q "the bridge read failed: FT_[A-Za-z]* status 4" "$d2xx/unplugged.trace" &&
     ! grep -q "time-out" "$d2xx/unplugged.trace"; then
    pass "unplugged in the middle of --read-journal: exit 1, $(grep -o "The journal read broke off: [^;]*" "$d2xx/unplugged.err"); the trace: $(grep -m1 -o "the bridge read failed: .*" "$d2xx/unplugged.trace" | tr -d '\r')"
  else
    fail "unplugged in the middle of --read-journal" "exit $code: $(tr -d '\r' <"$d2xx/unplugged.err" | head -2); $(grep -m2 "read failed\|time-out" "$d2xx/unplugged.trace" | tr '\n' ' ')"
  fi

  # The window: started as an engineer starts it, on a controller of its
  # own (the one before may still be sending the rest of a broken-off
  # journal); unplugged in the middle of its first journal read, then
  # plugged in again and Rescan pressed.
  kill "$sim_pid" 2>/dev/null; wait "$sim_pid" 2>/dev/null
  start_sim --live off --devices 1 --modules 2 --mode 4 --clock 2026-12-14T09:30:00 --journal 500 --pace
  ln -sfn "$sim_path" "$WINEPREFIX/dosdevices/com7"
  screen
  wine_env QT_QPA_PLATFORM
  mkdir -p "$d2xx/window"
  steer ports=COM7 unplug-after=2500
  trace=$d2xx/window/window.trace
  launched=$(date +%s%N)
  (cd "$d2xx/window" && exec "$WINE" "$dist/harlix.exe" --trace window.trace >out 2>err) &
  app=$!
  children+=("$app")
  wait_for 60 "$trace" "sent 0x11 Identify"
  identified=$(date +%s%N)
  start_ms=$(sed -n 's/^[0-9a-f]* \([0-9]*\) ms  sent 0x11 Identify.*/\1/p' "$trace" | head -1)
  wall_ms=$(( (identified - launched) / 1000000 ))
  if [ -n "$start_ms" ]; then
    # Where the time went, by the program's own notes in its trace.
    steps=$(sed -n 's/^[0-9a-f]* \([0-9]*\) ms  start-up: \(.*\)/\2 at \1/p' "$trace" | head -6 | paste -sd ';' | sed 's/;/; /g')
    pass "start to the first identity request: $start_ms ms in the program (from its first trace line), $wall_ms ms from the wine command; $steps"
  else
    fail "start of the window with the library" "$(tr -d '\r' <"$d2xx/window/err" | head -2)"
  fi
  if wait_for 60 "$trace" "the bridge read failed: FT_"; then
    # What the engineer sees: the read's message box, then the
    # device-not-found window.
    said=""
    for _ in $(seq 60); do
      sleep 0.5
      [ -n "$(x_window "DEVICE NOT FOUND")" ] && break
      box=$(xwininfo -root -children 2>/dev/null | sed -n 's/^ *\(0x[0-9a-f]*\) "\([^"]*\)".*/\1 \2/p' |
            grep -v -e ' Vantrel dev tools$' -e ' harlix$' -e ' Wine' | head -1)
      if [ -n "$box" ] && [ -z "$said" ]; then
        import -display "$display" -window root "$shots/d2xx-unplugged-message.png" 2>/dev/null
        said=${box#* }
        press_return_in "${box%% *}"
      fi
    done
    sleep 1
    import -display "$display" -window root "$shots/d2xx-device-not-found.png" 2>/dev/null
    # Said: the read's message box and the device-not-found window with the
    # library's status in Windows' terms.
    if [ -n "$said" ] && grep -q "status 2, not found): it was unplugged" "$d2xx/window/err"; then
      pass "unplugged in the middle of the window's journal read: a message box ($shots/d2xx-unplugged-message.png), then DEVICE NOT FOUND saying $(grep -m1 -o "(status 2, not found): it was unplugged[^;]*" "$d2xx/window/err")"
    else
      fail "unplug in the window" "message box: '${said}'; $(tr -d '\r' <"$d2xx/window/err" | head -2)"
    fi
    # Plugged in again, then Rescan clicked (a real click: Wine takes no
    # synthetic events): the window connects again and reads the journal
    # through the library. The window (Form5, titled "Error") has no frame
    # on this bare X server; Rescan stands 40 pixels above its bottom.
    steer ports=COM7
    form5=$(x_window Error)
    if [ -n "$form5" ]; then
      height=$(xwininfo -id "$form5" | sed -n 's/^ *Height: *//p')
      xdotool mousemove --window "$form5" 343 $((height - 40)) click 1 >/dev/null 2>&1
    fi
    blocks_after_rescan() {
      awk '/connected on bridge 0/ { n++; b = 0 } n >= 2 && /received 0x25 JournalStream/ { b++ } END { print b + 0 }' "$trace"
    }
    for _ in $(seq 60); do [ "$(blocks_after_rescan)" -ge 20 ] && break; sleep 0.5; done
    sleep 2
    import -display "$display" -window root "$shots/d2xx-rescanned.png" 2>/dev/null
    if [ -n "$form5" ] && [ "$(blocks_after_rescan)" -ge 20 ] && [ -z "$(x_window Error)" ]; then
      pass "plugged in again, Rescan: connected again, the journal's 20 blocks read through the library ($shots/d2xx-rescanned.png)"
    else
      fail "Rescan after plugging in again" "window: '${form5}', blocks after it: $(blocks_after_rescan); $(grep -c "connected on bridge 0" "$trace") connections in $trace"
    fi
  else
    fail "unplug in the window" "no failed read in the trace; $(tr -d '\r' <"$d2xx/window/err" | head -3)"
  fi
  "$WINESERVER" -k; wait "$app" 2>/dev/null; "$WINESERVER" -w

  # A window that has the bridge, on a controller of its own.
  kill "$sim_pid" 2>/dev/null; wait "$sim_pid" 2>/dev/null
  start_sim --live off --devices 1 --modules 2 --mode 4 --clock 2026-12-14T09:30:00 --journal 30
  ln -sfn "$sim_path" "$WINEPREFIX/dosdevices/com7"
  steer ports=COM7
  mkdir -p "$d2xx/holder"
  (cd "$d2xx/holder" && exec "$WINE" "$dist/harlix.exe" --trace holder.trace >out 2>err) &
  app=$!
  children+=("$app")
  wait_for 60 "$d2xx/holder/holder.trace" "connected on bridge 0"
  sleep 2

  # While the window has the bridge, another harlix is told it is busy.
  (cd "$d2xx" && timeout 60 "$WINE" "$dist/harlix-cli.exe" --show-status >/dev/null 2>busy.err)
  code=$?
  if [ $code = 6 ] && grep -q "another program holds it" "$d2xx/busy.err"; then
    pass "a bridge another harlix has: exit 6, $(tr -d '\r' <"$d2xx/busy.err" | head -1 | cut -c1-150)"
  else
    fail "a busy bridge through the library" "exit $code: $(tr -d '\r' <"$d2xx/busy.err" | head -2)"
  fi
  "$WINESERVER" -k; wait "$app" 2>/dev/null; "$WINESERVER" -w
  wine_env QT_QPA_PLATFORM offscreen

  # No bridge listed.
  steer ports=
  (cd "$d2xx" && timeout 60 "$WINE" "$dist/harlix-cli.exe" --show-status >/dev/null 2>missing.err)
  code=$?
  if [ $code = 3 ] && grep -q "no FTDI bridge found" "$d2xx/missing.err"; then
    pass "no bridge through the library: exit 3, $(tr -d '\r' <"$d2xx/missing.err" | head -1 | cut -c1-150)"
  else
    fail "no bridge through the library" "exit $code: $(tr -d '\r' <"$d2xx/missing.err" | head -2)"
  fi

  # Every handle the library gave was closed once, and nothing else.
  opens=$(grep -c "FT_Open([0-9]*) = 0" "$record")
  closes=$(grep -c "FT_Close(.*) = 0 " "$record")
  if [ "$opens" -gt 0 ] && ! grep -q "closed twice\|close of NULL\|never a handle" "$record"; then
    pass "the library's record: $opens opens, $closes closes, no handle closed twice, no close of NULL"
  else
    fail "the library's record" "$(grep "closed twice\|close of NULL\|never a handle" "$record" | head -3 | tr '\n' ' ')"
  fi

  # A library that lacks a function: named as such, the COM ports used instead.
  cp "$standin/incomplete/ftd2xx.dll" "$system32/ftd2xx.dll"
  steer ports=COM7
  help_to "$d2xx/incomplete-help.out"
  (cd "$d2xx" && timeout 60 "$WINE" "$dist/harlix-cli.exe" --show-status >/dev/null 2>incomplete.err)
  code=$?
  (cd "$d2xx" && timeout 60 "$WINE" "$dist/harlix-cli.exe" --port COM7 --show-status >incomplete-com7.json 2>incomplete-com7.err)
  com_code=$?
  if grep -q "ftd2xx.dll is incomplete or of another version (.*lacks FT_SetTimeouts)" "$d2xx/incomplete-help.out" &&
     grep -q "harlix would use: COM ports of FTDI bridges" "$d2xx/incomplete-help.out" &&
     [ $code = 3 ] && grep -q "ftd2xx.dll is incomplete or of another version" "$d2xx/incomplete.err" &&
     [ $com_code = 0 ]; then
    pass "a library without FT_SetTimeouts: 'incomplete or of another version', the COM ports used (--port COM7 reads the controller)"
  else
    fail "a library without FT_SetTimeouts" "exit $code, --port COM7 exit $com_code: $(tr -d '\r' <"$d2xx/incomplete.err" | head -1)"
  fi
  kill "$sim_pid" 2>/dev/null; wait "$sim_pid" 2>/dev/null
  rm -f "$system32/ftd2xx.dll" "$control"
  echo "          the library's record: $d2xx/ftd2xx-standin.log"
  cp "$record" "$d2xx/ftd2xx-standin.log" 2>/dev/null
fi

echo
total=$((passed + failed))
if [ $failed = 0 ]; then
  echo "100% tests passed, 0 tests failed out of $total"
else
  echo "$((100 * passed / total))% tests passed, $failed tests failed out of $total"
  printf '  failed: %s\n' "${failures[@]}"
fi
echo "$passed passed, $failed failed"
[ $failed = 0 ]
