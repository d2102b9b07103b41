#!/bin/sh
# Start-up as a user sees it: from starting the process to its first frame on a real X
# server, the main program against a minimal Qt Widgets program, whole processes, runs
# alternating between the two.
#
#   bench/startup_under_xvfb.sh [BUILD_DIR]
#
# BUILD_DIR (default build/ of this checkout) holds stage/bin/picorra and
# bench/startup/{first_frame_probe,minimal_window}. Uses $DISPLAY when set, else starts an
# Xvfb of its own. Prints the median first frames, their ratio and the target, then where
# the time goes: startup_bench's phases from main() to the first paint event on the same
# server, each next to the minimal window's.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
probe=$build/bench/startup/first_frame_probe
minimal=$build/bench/startup/minimal_window
phases=$build/bench/startup/startup_bench
main=$build/stage/bin/picorra
runs=${STARTUP_RUNS:-21}

for f in "$probe" "$minimal" "$main" "$phases"; do
    [ -x "$f" ] || { echo "not built: $f" >&2; exit 2; }
done

scratch=$(mktemp -d)
xvfb_pid=
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ]; then
    command -v Xvfb >/dev/null || { echo "Xvfb is not installed" >&2; exit 2; }
    # The server picks a free display and writes its number once it accepts clients.
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$scratch/display" >/dev/null 2>&1 &
    xvfb_pid=$!
    tries=0
    until [ -s "$scratch/display" ]; do
        tries=$((tries + 1))
        [ $tries -le 100 ] && kill -0 "$xvfb_pid" 2>/dev/null || { echo "Xvfb did not start" >&2; exit 2; }
        sleep 0.1
    done
    export DISPLAY=:$(cat "$scratch/display")
fi
# A fresh user: no settings, no registered installation, a private runtime directory.
export HOME=$scratch/home XDG_CONFIG_HOME=$scratch/home/.config XDG_RUNTIME_DIR=$scratch/run
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM

. "$here/timing.sh"

i=0
while [ $i -lt "$runs" ]; do
    "$probe" "$minimal" >"$scratch/probe" && awk '{ print $2 }' "$scratch/probe" >>"$scratch/minimal"
    "$probe" "$main" >"$scratch/probe" && awk '{ print $2 }' "$scratch/probe" >>"$scratch/main"
    i=$((i + 1))
done
minimal_ms=$(median <"$scratch/minimal")
main_ms=$(median <"$scratch/main")
awk -v main="$main_ms" -v minimal="$minimal_ms" 'BEGIN {
    printf "process_first_frame_ms %.2f\n", main
    printf "minimal_process_first_frame_ms %.2f\n", minimal
    printf "startup_ratio %.2f (target <= 1.25)\n", main / minimal
}'
# Each run against the minimal window's run beside it: how many keep to the target.
paste "$scratch/main" "$scratch/minimal" | awk '{ n++; if ($1 <= 1.25 * $2) k++ }
    END { printf "startup_runs_within_target %d of %d\n", k, n }'
breakdown=$(QT_QPA_PLATFORM=xcb "$phases" 2>/dev/null)
echo "$breakdown" | sed -n 's/^phase_/in_process_phase_/p'
