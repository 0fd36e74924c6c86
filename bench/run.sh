#!/usr/bin/env bash
# Measures the editor against its yardsticks, in one run, and prints each figure beside its
# yardstick, as a ratio and with the goal it is held to:
#   the start-up to the first frame and back out, under Xvfb with the SDL presenter, against a
#   bare SDL2 program showing one frame of a window of the same size: wall time (against the
#   bare program plus the editor's one-tick pause), CPU time and peak memory, each the median of
#   the ratios of pairs run one after the other (BENCH_RUNS pairs), without a settings file and
#   with one; CPU used idling ten seconds, against the same program; counted where time is
#   noise, the instructions of a headless start to the first frame and out (callgrind), the
#   system calls of a Save against those of a Cancel (strace), and the instructions of reading
#   10 MB settings files, of some keys and of every key, against wc -l's on them; reading a
#   100 MB settings file against wc -l in time; and the headless presenter's full redraw of the
#   screen.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh" packages.txt packages-test.txt
build=$top/build-bench
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target brindmark-setup bare_sdl launch read_settings redraw_screen >/dev/null
editor=$build/editor/brindmark-setup
bare=$build/bench/bare_sdl
launch=$build/bench/launch
runs=${BENCH_RUNS:-40}

work=$(mktemp -d)
xvfb=
cleanup() {
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
# Two host roots, one without a settings file and one with the file a Save writes.
empty_root=$work/empty-root
file_root=$work/file-root
for root in "$empty_root" "$file_root"; do
    mkdir -p "$root/ENV/Brindmark" "$root/ENVARC/Brindmark"
done
export AMIGA_HOST_ROOT=$empty_root

# A display of our own, which does not reset when its last client leaves: the reset would fall
# on whichever side of a pair starts next.
for n in $(seq 90 140); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || break
done
Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do
    [ -e "/tmp/.X11-unix/X$n" ] && break
    sleep 0.05
done
export DISPLAY=":$n" AMIGA_HOST_SCALE=1
unset WAYLAND_DISPLAY

# Where the editor's buttons are, from a headless dump, as scripts that click them.
echo "dump $work/dump.json" >"$work/dump.txt"
AMIGA_HOST_DISPLAY=headless AMIGA_HOST_INPUT=$work/dump.txt "$editor" >/dev/null 2>&1 || true
click_script() {
    python3 -c '
import json, sys
for g in json.load(open(sys.argv[1]))["windows"][0]["gadgets"]:
    if g["label"] == sys.argv[2]:
        print("click", g["left"] + g["width"] // 2, g["top"] + g["height"] // 2)
' "$work/dump.json" "$1" >"$2"
}
click_script Cancell "$work/cancel.txt"
click_script Save "$work/save.txt"
read -r width height < <(python3 -c '
import json, sys
s = json.load(open(sys.argv[1]))["screen"]; print(s["width"], s["height"])' "$work/dump.json")
headless() {
    AMIGA_HOST_ROOT=$1 AMIGA_HOST_DISPLAY=headless AMIGA_HOST_INPUT=$work/$2.txt "${@:3}" "$editor"
}
headless "$file_root" save >/dev/null 2>&1
[ -s "$file_root/ENV/Brindmark/BrindmarkSetup.prefs" ] || { echo "Save wrote nothing" >&2; exit 1; }

# The start-up, in pairs: the editor and the bare program one after the other, each pair's
# ratios taken at once, so that the machine's drift over the run moves both sides alike; pairs
# without and with the settings file take turns. The launcher gives each run's wall and CPU
# time (µs) and peak memory (KiB).
tick=20000 # the editor's one-tick pause after its last event, in µs
for _ in $(seq "$runs"); do
    for side in empty file; do
        root=$empty_root
        [ "$side" = file ] && root=$file_root
        {
            AMIGA_HOST_ROOT=$root AMIGA_HOST_DISPLAY=sdl AMIGA_HOST_INPUT="$work/cancel.txt" \
                "$launch" "$editor" | tr '\n' ' '
            "$launch" "$bare" quit "$width" "$height"
        } >>"$work/pairs-$side.txt"
    done
done
# Medians of one side's per-pair figures: wall ratio against the bare program plus one tick,
# CPU ratio, memory difference (KiB), and each program's own wall, CPU (ms) and peak (KiB).
medians() {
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
    }' "$1"
}
read -r emptyWall emptyCpu emptyMore emptyEW emptyBW emptyEC emptyBC emptyEM emptyBM \
    < <(medians "$work/pairs-empty.txt")
read -r fileWall fileCpu fileMore fileEW fileBW fileEC fileBC fileEM fileBM \
    < <(medians "$work/pairs-file.txt")
ratio() { echo "scale=2; $1 / $2" | bc; }
mib() { echo "scale=1; $1 / 1024" | bc; }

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

# The instructions a whole run takes, by callgrind; its output goes nowhere.
instructions() {
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null |
        sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}
headlessEmpty=$(headless "$empty_root" cancel instructions)
headlessFile=$(headless "$file_root" cancel instructions)
millions() { echo "scale=2; $1 / 1000000" | bc; }

# The system calls of a whole run, children included, by strace.
system_calls() {
    strace -f -c -o "$work/calls.txt" "$@" >/dev/null 2>&1
    awk '$NF == "total" { print $4 }' "$work/calls.txt"
}
saveCalls=$(headless "$file_root" save system_calls)
cancelCalls=$(headless "$file_root" cancel system_calls)

# Settings files of long lines and keys repeated many times, of the given size in MB: some of
# the keys ("long"), or every key as the editor writes them ("every").
settings_file() {
    python3 - "$1" "$2" "$3" <<'PY'
import sys
line = "LOGO=" + "x" * 4000 + "\n"
keys = {
    "long": "Time=On\nSTACK=4096\nMemory=RGB\n",
    "every": "Bar size=Large\nTime=On\nMemory=RGB\nShow screens=On\nShow Quit=Off\n"
             "Show Icons=On\nOnly Icons=No\nAuto Close=Yes\nOpen Delay=25\nClose Delay=10\n"
             "STACK=4096\n",
}[sys.argv[3]]
block = (line * 20 + keys * (30000 // len(keys))).encode()
with open(sys.argv[1], "wb") as f:
    for _ in range(int(sys.argv[2]) * 1024 * 1024 // len(block)):
        f.write(block)
PY
}
# The instructions of reading the file, less those of reading an empty one: the reading alone.
reading_instructions() {
    echo $(($(instructions "$@") - $(instructions "${@:1:$#-1}" "$work/empty.prefs")))
}
settings_file "$work/10mb.prefs" 10 long
settings_file "$work/every.prefs" 10 every
: >"$work/empty.prefs"
readerInstructions=$(reading_instructions "$build/bench/read_settings" "$work/10mb.prefs")
wcInstructions=$(reading_instructions wc -l "$work/10mb.prefs")
everyInstructions=$(reading_instructions "$build/bench/read_settings" "$work/every.prefs")
everyWcInstructions=$(reading_instructions wc -l "$work/every.prefs")

settings_file "$work/big.prefs" 100 long
cat "$work/big.prefs" >/dev/null
readSeconds=$("$build/bench/read_settings" "$work/big.prefs")
start=$(date +%s%N)
wc -l "$work/big.prefs" >/dev/null
wcSeconds=$(echo "scale=3; ($(date +%s%N) - $start) / 1000000000" | bc)

redraw=$("$build/bench/redraw_screen")

row() { printf '%-48s %13s %19s %9s %8s\n' "$@"; }
row "figure (start-up: median of $runs pairs)" "editor" "yardstick" "ratio" "goal"
for side in empty file; do
    if [ "$side" = empty ]; then
        label="no settings file"
        set -- "$emptyWall" "$emptyCpu" "$emptyMore" "$emptyEW" "$emptyBW" "$emptyEC" "$emptyBC" \
            "$emptyEM" "$emptyBM"
    else
        label="a settings file"
        set -- "$fileWall" "$fileCpu" "$fileMore" "$fileEW" "$fileBW" "$fileEC" "$fileBC" \
            "$fileEM" "$fileBM"
    fi
    row "start-up to first frame and out, $label" "$4 ms" "$5 + $((tick / 1000)) ms" "$1" "1.05"
    row "  its CPU time" "$6 ms" "$7 ms" "$2" "1.10"
    row "  its peak memory" "$8 KiB" "$9 KiB" "+$(mib "$3") MiB" "+1 MiB"
done
row "CPU while idle for 10 s (1 tk = 10 ms)" "$editorIdle tk" "$bareIdle tk" "-" "-"
row "instructions of a headless start, no file" "$(millions "$headlessEmpty") M" "-" "-" "4.1 M"
row "  with a settings file" "$(millions "$headlessFile") M" "-" "-" "4.1 M"
row "system calls of a Save (vs a Cancel)" "$saveCalls" "$cancelCalls" \
    "+$((saveCalls - cancelCalls))" "+200"
row "instructions reading 10 MB (vs wc -l)" "$(millions "$readerInstructions") M" \
    "$(millions "$wcInstructions") M" "$(ratio "$readerInstructions" "$wcInstructions")" "6"
row "  of every key, as the editor writes them" "$(millions "$everyInstructions") M" \
    "$(millions "$everyWcInstructions") M" "$(ratio "$everyInstructions" "$everyWcInstructions")" "6"
row "seconds reading 100 MB (vs wc -l)" "$readSeconds s" "$wcSeconds s" \
    "$(ratio "$readSeconds" "$wcSeconds")" "-"
row "headless full redraw of the screen" "$redraw" "-" "-" "-"
