#!/usr/bin/env bash
# Counts the PowerPC instructions of the editor's start, headless, to its first frame and out by
# Cancell, with a settings file in ENV: and ENVARC: and without one, and prints both and their
# ratio. The editor is the 32-bit PowerPC build (cmake/powerpc-linux-gnu.cmake), run under
# qemu-ppc with one instruction a block, each logged once it runs: time there is the emulator's,
# the count is the program's.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh" packages.txt packages-test.txt
build=$top/build-bench-ppc
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$top/cmake/powerpc-linux-gnu.cmake" >/dev/null
cmake --build "$build" -j "$(nproc)" --target brindmark-setup >/dev/null
editor=$build/editor/brindmark-setup
run=(qemu-ppc -L /usr/powerpc-linux-gnu)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export AMIGA_HOST_DISPLAY=headless
for root in with without; do
    mkdir -p "$work/$root/ENV/Brindmark" "$work/$root/ENVARC/Brindmark"
done

# Where the editor's "Cancell" button is, from a headless dump; the file a start without one
# would write.
echo "dump $work/dump.json" >"$work/dump.txt"
AMIGA_HOST_ROOT=$work/with AMIGA_HOST_INPUT=$work/dump.txt "${run[@]}" "$editor" >/dev/null 2>&1 || true
python3 - "$work/dump.json" >"$work/cancel.txt" <<'PY'
import json, sys
for g in json.load(open(sys.argv[1]))["windows"][0]["gadgets"]:
    if g["label"] == "Cancell":
        print("click", g["left"] + g["width"] // 2, g["top"] + g["height"] // 2)
PY
cat >"$work/with/ENV/Brindmark/BrindmarkSetup.prefs" <<'EOF'
Time=Off
Bar size=Large
Memory=Classic
Show screens=On
;------------------------------------------
Logo=gfx/logo.jpg
;------------------------------------------
Show Icons=Off
Only Icons=Only Icons
Auto Close=When you select
Show Quit=On
Open Delay=25
Close Delay=0
;------------------------------------------
Stack=30000
EOF
cp "$work/with/ENV/Brindmark/BrindmarkSetup.prefs" "$work/with/ENVARC/Brindmark/"

count() {
    AMIGA_HOST_ROOT=$work/$1 AMIGA_HOST_INPUT=$work/cancel.txt \
        "${run[@]}" -singlestep -d exec,nochain -D /dev/stderr "$editor" 2>&1 >/dev/null |
        grep -c '^Trace'
}
with=$(count with)
without=$(count without)
printf '%-52s %12s\n' "PowerPC instructions of a start with a settings file" "$with"
printf '%-52s %12s\n' "... and of one without" "$without"
printf '%-52s %12s\n' "ratio (goal: at most 1.10)" "$(echo "scale=3; $without / $with" | bc)"
