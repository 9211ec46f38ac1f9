#!/usr/bin/env bash
# The real program from the keyboard alone, with real key events (xdotool) under a window
# manager: Video Player tab, link, Enter for Go, the output saved through the Tab order,
# Ctrl+Enter for Go from the clear button, Ctrl+S for the project, Ctrl+Q to close.
# Run under xvfb-run; the program is the first argument.
set -euo pipefail
program=$1
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; tail -n 20 "$work/log" >&2 2>/dev/null || true; exit 1; }

# A copy of the program in a folder of its own keeps its settings file out of the build.
cp "$program" "$work/clipwright"
openbox >/dev/null 2>&1 & pids+=($!)
sleep 1
[ "$(id -u)" = 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
# Under AddressSanitizer: libxkbcommon-x11 (not ours) reads the X server's keymap names with
# strndup on buffers that have no terminating NUL, which the strict string check reports.
[ -n "${ASAN_OPTIONS:-}" ] && export ASAN_OPTIONS="$ASAN_OPTIONS:intercept_strndup=0"
"$work/clipwright" >"$work/log" 2>&1 & app=$!; pids+=($app)
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Clipwright$' | head -1) || true
[ -n "$window" ] || fail "the window did not appear"
xdotool windowactivate --sync "$window"
sleep 1

keys() { xdotool key --delay 80 "$@"; sleep 0.4; }
type_text() { xdotool type --delay 20 "$1"; sleep 0.3; }
# A file dialog: wait for it, type the whole path, Enter, and wait for the file to be written
# (keys typed before the dialog is up would go to the window).
save_as() {
    local dialog
    dialog=$(timeout 30 xdotool search --sync --onlyvisible --name '^Save As$' | head -1) || true
    [ -n "$dialog" ] || fail "no save dialog for $1"
    xdotool windowactivate --sync "$dialog" 2>/dev/null || true
    sleep 0.5
    keys ctrl+a
    type_text "$1"
    keys Return
    for _ in $(seq 100); do
        xdotool search --onlyvisible --name '^Save As$' >/dev/null 2>&1 || break
        sleep 0.2
    done
    for _ in $(seq 50); do compgen -G "$1*" >/dev/null && break; sleep 0.2; done
    sleep 0.3
}

keys Right                                  # the page tabs have the focus: Video Player
keys alt+y                                  # the link field
type_text "https://youtu.be/AbCdEfGhIjK"
keys Return                                 # Go
keys alt+o Tab Tab space                    # output, Preview, Save: the save dialog
save_as "$work/first.txt"
grep -q 'embed/AbCdEfGhIjK?' "$work/first.txt" || fail "Enter in the link field did not run Go"

keys alt+y ctrl+a
type_text "https://youtu.be/ZyXwVuTsRqP"
keys Tab                                    # the clear button, right after the link
keys ctrl+Return                            # Go from anywhere on the tab
keys alt+o Tab Tab space
save_as "$work/second.txt"
grep -q 'embed/ZyXwVuTsRqP?' "$work/second.txt" || fail "Ctrl+Enter did not run Go"

keys ctrl+s
save_as "$work/project"
grep -q '^YouTubeEdit=https://youtu.be/ZyXwVuTsRqP' "$work/project.cwpf" ||
    fail "Ctrl+S did not save the project"

keys ctrl+q
for _ in $(seq 50); do kill -0 "$app" 2>/dev/null || break; sleep 0.2; done
kill -0 "$app" 2>/dev/null && fail "Ctrl+Q did not close the program"
[ -f "$work/clipwright.ini" ] || fail "closing did not write the settings file"
echo "PASS: the window from the keyboard"
