#!/usr/bin/env bash
# Counts what amiga-run costs, in 32-bit PowerPC guest instructions from qemu's exec log with one
# instruction a block (a count, the same from run to run, where a time would be noise):
#   the editor's start to its first frame and back out, headless, through amiga-run running the
#   program the platform's compiler made, against the host's own PowerPC build of the same
#   editor (goal: within 1.25 times), and the same started from its icon, as the Workbench does;
#   one call of an interface through the crossing, from a test program that makes many
#   (tests/host/amiga_run/programs/crossings.c): Forbid or Permit, the crossing and the host's
#   call behind it.
#
#   BRINDMARK_PLATFORM_TOOLCHAIN=/path/to/ppc-amigaos bash bench/amiga_run.sh
#
# Both builds are Release builds in build-bench-ppc/, the program by the platform's compiler in it.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
toolchain=${BRINDMARK_PLATFORM_TOOLCHAIN:?name the platform toolchain in BRINDMARK_PLATFORM_TOOLCHAIN}
build=$top/build-bench-ppc
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$top/cmake/powerpc-linux-gnu.cmake" \
    -DBRINDMARK_PLATFORM_TOOLCHAIN="$toolchain" >/dev/null
cmake --build "$build" -j "${BENCH_JOBS:-6}" --target brindmark-setup amiga-run platform_program \
    workbench_program >/dev/null
editor=$build/editor/brindmark-setup
loader=$build/host/amiga-run
program=$build/tests/amigaos/editor/brindmark-setup
tool=$build/tests/workbench/BrindmarkSetup/BrindmarkSetup
crossings=$top/tests/host/amiga_run/programs/bin/crossings

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/root/ENV/Brindmark" "$work/root/ENVARC/Brindmark"
: >"$work/none.txt"
# With no input to come, the run ends where the editor, its first frame shown, waits for some.
export AMIGA_HOST_ROOT=$work/root AMIGA_HOST_DISPLAY=headless AMIGA_HOST_INPUT=$work/none.txt

instructions() {
    qemu-ppc -L /usr/powerpc-linux-gnu -singlestep -d exec,nochain -D "$work/exec.log" "$@" \
        >/dev/null 2>&1 || true
    grep -c '^Trace' "$work/exec.log"
}

own=$(instructions "$editor")
run=$(instructions "$loader" "$program")
workbench=$(instructions "$loader" --workbench "$tool")
pairs=10000
none=$(instructions "$loader" "$crossings" 0)
many=$(instructions "$loader" "$crossings" "$pairs")

printf '%-58s %12s\n' "guest instructions" "count"
printf '%-58s %12s\n' "start to first frame and out, the host's own PowerPC build" "$own"
printf '%-58s %12s\n' "the same through amiga-run" "$run"
printf '%-58s %12s   (goal 1.25)\n' "ratio" "$(echo "scale=2; $run / $own" | bc)"
printf '%-58s %12s\n' "the same started from its icon (--workbench)" "$workbench"
printf '%-58s %12s\n' "one interface call through the crossing (Forbid, Permit)" \
    "$(((many - none) / (2 * pairs)))"
