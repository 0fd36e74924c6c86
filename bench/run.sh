#!/usr/bin/env bash
# Measures the editor against its yardsticks, in one run, and prints each figure beside its
# yardstick and as a ratio:
#   start-up to the first frame and back out, under Xvfb with the SDL presenter, against a bare
#   SDL2 program opening a window of the same size; CPU used idling ten seconds and peak memory,
#   against the same program; reading a 100 MB settings file against wc -l; and the headless
#   presenter's full redraw of the screen.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
build=$top/build-bench
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc)" --target brindmark-setup bare_sdl read_settings redraw_screen >/dev/null
editor=$build/editor/brindmark-setup
bare=$build/bench/bare_sdl
runs=${BENCH_RUNS:-20}

work=$(mktemp -d)
xvfb=
cleanup() {
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
export AMIGA_HOST_ROOT=$work/root
mkdir -p "$work/root/ENV/Brindmark" "$work/root/ENVARC/Brindmark"

# A display of our own.
for n in $(seq 90 140); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || break
done
Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do
    [ -e "/tmp/.X11-unix/X$n" ] && break
    sleep 0.05
done
export DISPLAY=":$n" AMIGA_HOST_SCALE=1
unset WAYLAND_DISPLAY

# Where the editor's "Cancell" button is, from a headless dump.
echo "dump $work/dump.json" >"$work/dump.txt"
AMIGA_HOST_DISPLAY=headless AMIGA_HOST_INPUT=$work/dump.txt "$editor" >/dev/null 2>&1 || true
read -r cancelX cancelY < <(python3 -c '
import json, sys
for g in json.load(open(sys.argv[1]))["windows"][0]["gadgets"]:
    if g["label"] == "Cancell":
        print(g["left"] + g["width"] // 2, g["top"] + g["height"] // 2)
' "$work/dump.json")
echo "click $cancelX $cancelY" >"$work/cancel.txt"
read -r width height < <(python3 -c '
import json, sys
s = json.load(open(sys.argv[1]))["screen"]; print(s["width"], s["height"])' "$work/dump.json")

# Median wall time of one run, in milliseconds: the machine's other work moves the mean.
median_ms() {
    local start end times=()
    for _ in $(seq "$runs"); do
        start=$(date +%s%N)
        "$@" >/dev/null 2>&1
        end=$(date +%s%N)
        times+=($(((end - start) / 1000)))
    done
    printf '%s\n' "${times[@]}" | sort -n | awk '{t[NR] = $1} END {printf "%.2f\n", t[int((NR + 1) / 2)] / 1000}'
}
ratio() { echo "scale=2; $1 / $2" | bc; }

editorStart=$(median_ms env AMIGA_HOST_DISPLAY=sdl AMIGA_HOST_INPUT="$work/cancel.txt" "$editor")
bareStart=$(median_ms "$bare" quit "$width" "$height")

# CPU time (clock ticks) a program uses sitting idle for ten seconds once it is up, and its
# peak memory (KiB).
cpu_ticks() {
    local stat
    stat=$(cut -d' ' -f14,15 "/proc/$1/stat")
    echo $((${stat% *} + ${stat#* }))
}
idle() {
    "$@" >/dev/null 2>&1 &
    local pid=$! before
    sleep 2
    before=$(cpu_ticks "$pid")
    sleep 10
    echo "$(($(cpu_ticks "$pid") - before)) $(awk '/VmHWM/ {print $2}' "/proc/$pid/status")"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
}
read -r editorCpu editorPeak < <(AMIGA_HOST_DISPLAY=sdl idle "$editor")
read -r bareCpu barePeak < <(idle "$bare" idle "$width" "$height")

# A 100 MB settings file of long lines and keys repeated many times.
python3 - "$work/big.prefs" <<'PY'
import sys
line = "LOGO=" + "x" * 4000 + "\n"
block = (line * 20 + "Time=On\nSTACK=4096\nMemory=RGB\n" * 1000).encode()
with open(sys.argv[1], "wb") as f:
    for _ in range(100 * 1024 * 1024 // len(block)):
        f.write(block)
PY
cat "$work/big.prefs" >/dev/null
readSeconds=$("$build/bench/read_settings" "$work/big.prefs")
start=$(date +%s%N)
wc -l "$work/big.prefs" >/dev/null
wcSeconds=$(echo "scale=3; ($(date +%s%N) - $start) / 1000000000" | bc)

redraw=$("$build/bench/redraw_screen")

printf '%-44s %12s %12s %8s\n' "figure" "editor" "yardstick" "ratio"
printf '%-44s %10s ms %10s ms %8s\n' "start-up to first frame and out (SDL, Xvfb)" \
    "$editorStart" "$bareStart" "$(ratio "$editorStart" "$bareStart")"
printf '%-44s %9s tk %9s tk %8s\n' "CPU while idle for 10 s (1 tk = 10 ms)" "$editorCpu" "$bareCpu" "-"
printf '%-44s %8s KiB %8s KiB %8s\n' "peak memory" "$editorPeak" "$barePeak" \
    "+$(((editorPeak - barePeak) / 1024)) MiB"
printf '%-44s %11s s %11s s %8s\n' "reading a 100 MB settings file (vs wc -l)" \
    "$readSeconds" "$wcSeconds" "$(ratio "$readSeconds" "$wcSeconds")"
printf '%-44s %s\n' "headless full redraw of the screen" "$redraw"
