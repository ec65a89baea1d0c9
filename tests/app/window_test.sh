#!/usr/bin/env bash
# Plays the real executable as a player would.
#   window_test.sh GAME window     in a virtual display: F11 changes the window's mode, Escape asks whether to leave
#                                  and Enter says yes; the game must reach its first scene and end cleanly.
#   window_test.sh GAME nodisplay  with no display at all: one line on the error stream and a failure code.
set -euo pipefail
game=$1
scenario=$2

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data
unset DRUNVALD_SETTINGS
# In a build with the sanitizers: the display's drivers and D-Bus keep some memory until the process ends, in modules
# that are unloaded by then. Our own code is checked for leaks by the other tests.
export LSAN_OPTIONS=detect_leaks=0

fail() {
    echo "FAILED: $*"
    echo "--- what the game printed:"
    cat "$home/out" 2>/dev/null || true
    exit 1
}

no_display() {
    local status=0
    env -u DISPLAY -u WAYLAND_DISPLAY "$game" >"$home/stdout" 2>"$home/out" || status=$?
    ((status != 0)) || fail "the game exited with 0 without a display"
    [[ $(wc -l <"$home/out") -eq 1 ]] || fail "expected one line on the error stream"
    grep -q "display" "$home/out" || fail "the line does not speak of the display"
    [[ ! -s $home/stdout ]] || fail "the game wrote to its standard output"
}

# Runs inside the virtual display.
play_in_window() {
    # The terms are accepted already: over their question, which must be answered, Escape does nothing.
    mkdir -p "$home/data/drunvald"
    echo '{"termsOfUse":true}' >"$home/data/drunvald/databox.json"
    "$game" >"$home/out" 2>&1 &
    local pid=$!
    local window
    window=$(timeout 30 xdotool search --sync --name '^Drunvald$' | head -n 1) || fail "no window came up"
    sleep 1
    xdotool key --window "$window" F11
    sleep 0.5
    xdotool key --window "$window" Escape
    sleep 0.5
    xdotool key --window "$window" Return
    local status=0
    timeout 30 tail --pid="$pid" -f /dev/null || fail "the game did not end after the quit question"
    wait "$pid" || status=$?
    ((status == 0)) || fail "the game ended with status $status"
    grep -q "The game has started" "$home/out" || fail "the game did not start"
    grep -q "There is no scene login_screen\|ended in the scene 'login_screen'" "$home/out" ||
        fail "the first scene was not gone to"
    grep -q "Window mode: maximized" "$home/out" || fail "F11 did not change the window's mode"
    grep -q "The game has ended" "$home/out" || fail "the game did not end through its loop"
    grep -q '"windowMode"' "$home/data/drunvald/databox.json" || fail "the settings box was not written"
}

case $scenario in
    nodisplay) no_display ;;
    window) timeout 120 xvfb-run -a -s "-screen 0 1280x720x24" "$0" "$game" inside ;;
    inside) play_in_window ;;
    *) fail "unknown scenario $scenario" ;;
esac
echo "passed: $scenario"
