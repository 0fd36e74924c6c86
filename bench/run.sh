#!/usr/bin/env bash
# Measures the editor against its yardsticks, in one run, and prints each figure beside its
# yardstick and as a ratio:
#   the start-up to the first frame and back out, under Xvfb with the SDL presenter, against a
#   bare SDL2 program showing one frame of a window of the same size: wall time (against the
#   bare program plus the editor's one-tick pause), CPU time and peak memory, each the median of
#   the ratios of pairs run one after the other (BENCH_RUNS pairs); CPU used idling ten
#   seconds, against the same program; reading a 100 MB settings file against wc -l (and 10 MB
#   of it in instructions); and the headless presenter's full redraw of the screen.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
build=$top/build-bench
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc)" --target brindmark-setup bare_sdl launch read_settings redraw_screen >/dev/null
editor=$build/editor/brindmark-setup
bare=$build/bench/bare_sdl
runs=${BENCH_RUNS:-40}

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

# The start-up, in pairs: the editor and the bare program one after the other, each pair's
# ratios taken at once, so that the machine's drift over the run moves both sides alike. The
# launcher gives each run's wall and CPU time (µs) and peak memory (KiB).
launch=$build/bench/launch
tick=20000 # the editor's one-tick pause after its last event, in µs
for _ in $(seq "$runs"); do
    AMIGA_HOST_DISPLAY=sdl AMIGA_HOST_INPUT="$work/cancel.txt" "$launch" "$editor" | tr '\n' ' '
    "$launch" "$bare" quit "$width" "$height"
done >"$work/pairs.txt"
# Medians of the per-pair figures: wall ratio against the bare program plus one tick, CPU
# ratio, memory difference (KiB), and each side's own wall, CPU and peak.
read -r wallRatio cpuRatio memoryMore editorWall bareWall editorCpu bareCpu editorPeak barePeak < <(
    awk -v tick="$tick" '
    function median(list, n,    sorted, i, j, t) {
        for (i = 1; i <= n; i++) sorted[i] = list[i]
        for (i = 2; i <= n; i++) for (j = i; j > 1 && sorted[j - 1] > sorted[j]; j--) {
            t = sorted[j]; sorted[j] = sorted[j - 1]; sorted[j - 1] = t
        }
        return n % 2 ? sorted[(n + 1) / 2] : (sorted[n / 2] + sorted[n / 2 + 1]) / 2
    }
    $4 == 0 && $8 == 0 {
        n++
        wall[n] = $1 / ($5 + tick); cpu[n] = $2 / $6; mem[n] = $3 - $7
        ew[n] = $1; bw[n] = $5; ec[n] = $2; bc[n] = $6; em[n] = $3; bm[n] = $7
    }
    END {
        if (n == 0) { print "no run ended well" > "/dev/stderr"; exit 1 }
        printf "%.3f %.3f %d %.1f %.1f %.1f %.1f %d %d\n", median(wall, n), median(cpu, n),
            median(mem, n), median(ew, n) / 1000, median(bw, n) / 1000, median(ec, n) / 1000,
            median(bc, n) / 1000, median(em, n), median(bm, n)
    }' "$work/pairs.txt")
ratio() { echo "scale=2; $1 / $2" | bc; }

# CPU time (clock ticks) a program uses sitting idle for ten seconds once it is up.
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
    echo "$(($(cpu_ticks "$pid") - before))"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
}
editorIdle=$(AMIGA_HOST_DISPLAY=sdl idle "$editor")
bareIdle=$(idle "$bare" idle "$width" "$height")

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
# The same reading counted in instructions (callgrind), on the first 10 MB of that file.
head -c $((10 * 1024 * 1024)) "$work/big.prefs" >"$work/big10.prefs"
instructions() {
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null |
        sed -n 's/.*refs: *//p' | tr -d ,
}
readInstructions=$(instructions "$build/bench/read_settings" "$work/big10.prefs")
wcInstructions=$(instructions wc -l "$work/big10.prefs")

redraw=$("$build/bench/redraw_screen")

printf '%-46s %12s %12s %8s\n' "figure (median of $runs pairs)" "editor" "yardstick" "ratio"
printf '%-46s %10s ms %10s ms %8s\n' "start-up to first frame and out (SDL, Xvfb)" \
    "$editorWall" "$bareWall + $((tick / 1000))" "$wallRatio"
printf '%-46s %10s ms %10s ms %8s\n' "CPU time of that start-up" "$editorCpu" "$bareCpu" "$cpuRatio"
printf '%-46s %8s KiB %8s KiB %8s\n' "peak memory of that start-up" "$editorPeak" "$barePeak" \
    "+$(echo "scale=1; $memoryMore / 1024" | bc) MiB"
printf '%-46s %9s tk %9s tk %8s\n' "CPU while idle for 10 s (1 tk = 10 ms)" "$editorIdle" "$bareIdle" "-"
printf '%-46s %11s s %11s s %8s\n' "reading a 100 MB settings file (vs wc -l)" \
    "$readSeconds" "$wcSeconds" "$(ratio "$readSeconds" "$wcSeconds")"
printf '%-46s %10s M %10s M %8s\n' "instructions reading 10 MB of it (vs wc -l)" \
    "$(echo "scale=1; $readInstructions / 1000000" | bc)" \
    "$(echo "scale=1; $wcInstructions / 1000000" | bc)" "$(ratio "$readInstructions" "$wcInstructions")"
printf '%-46s %s\n' "headless full redraw of the screen" "$redraw"
