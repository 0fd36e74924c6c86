#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: the suite with warnings as errors,
# the same suite under AddressSanitizer and UndefinedBehaviorSanitizer, bounded runs of the
# settings reader's fuzzer and of amiga-run's reader of executables, and the suite built for the
# editor's own CPU, 32-bit big-endian PowerPC, run under qemu; with BRINDMARK_SDK_INCLUDE set,
# also scripts/check-sdk.sh, scripts/check-layouts.sh and scripts/check-loader-calls.py, and with
# BRINDMARK_PLATFORM_TOOLCHAIN set, scripts/check-platform.sh and the editor's end-to-end tests
# against the program it makes, run by amiga-run.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
"$top/scripts/install-deps.sh" packages.txt packages-test.txt

# build/ is the run command's too, which builds the editor alone there.
"$top/scripts/build.sh" "$top/build" -DBRINDMARK_WERROR=ON -DBUILD_TESTING=ON
"$top/scripts/build.sh" "$top/build-sanitize" -DBRINDMARK_WERROR=ON -DBRINDMARK_SANITIZE=ON
CXX=clang++ cmake -S "$top" -B "$top/build-fuzz" -DBRINDMARK_FUZZ=ON -DBRINDMARK_WERROR=OFF >/dev/null
cmake --build "$top/build-fuzz" -j "$jobs" --target settings_reader_fuzz elf_reader_fuzz elf_seeds

echo "== fuzzing the settings reader for ${BRINDMARK_FUZZ_SECONDS:-60} s"
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
mkdir "$corpus/settings" "$corpus/elf"
cp "$top/fuzz/corpus/settings/"* "$corpus/settings/"
"$top/build-fuzz/fuzz/settings_reader_fuzz" -max_total_time="${BRINDMARK_FUZZ_SECONDS:-60}" \
    -max_len=4096 -print_final_stats=1 "$corpus/settings" 2>&1 | tail -n 12

echo "== fuzzing amiga-run's reading of executables for ${BRINDMARK_FUZZ_SECONDS:-60} s"
"$top/build-fuzz/fuzz/elf_seeds" "$corpus/elf"
"$top/build-fuzz/fuzz/elf_reader_fuzz" -max_total_time="${BRINDMARK_FUZZ_SECONDS:-60}" \
    -max_len=4096 -print_final_stats=1 "$corpus/elf" 2>&1 | tail -n 6

echo "== the suite under the sanitizers"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS=suppressions=$top/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
(cd "$top/build-sanitize" && ctest --output-on-failure -j "$jobs" </dev/null)
unset ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS

echo "== the suite"
(cd "$top/build" && ctest --output-on-failure -j "$jobs" </dev/null)

# With the platform's toolchain named, this also runs the editor's end-to-end tests twice more
# against the program that toolchain makes, under amiga-run: as from a shell (platform.*) and from
# its icon (workbench.*).
echo "== the suite on 32-bit PowerPC, under qemu"
"$top/scripts/build.sh" "$top/build-ppc" -DBRINDMARK_WERROR=ON \
    -DCMAKE_TOOLCHAIN_FILE="$top/cmake/powerpc-linux-gnu.cmake" \
    -DBRINDMARK_PLATFORM_TOOLCHAIN="${BRINDMARK_PLATFORM_TOOLCHAIN:-}"
(cd "$top/build-ppc" && ctest --output-on-failure -j "$jobs" </dev/null)

# Only where the platform's SDK is at hand (never in CI): the program's own code against it.
if [ -n "${BRINDMARK_SDK_INCLUDE:-}" ]; then
    echo "== the program's own code against the SDK headers"
    bash "$top/scripts/check-sdk.sh" "$BRINDMARK_SDK_INCLUDE"
    echo "== the structures' layouts against the SDK headers"
    bash "$top/scripts/check-layouts.sh" "$BRINDMARK_SDK_INCLUDE"
    echo "== amiga-run's tables of the platform's calls against the SDK"
    # Where the PowerPC build made the editor with the platform's compiler, the C library calls
    # it and the loader's test programs forward between them are the ones served.
    programs=()
    if [ -f "$top/build-ppc/tests/amigaos/editor/brindmark-setup" ]; then
        programs=("$top/build-ppc/tests/amigaos/editor/brindmark-setup"
                  "$top"/tests/host/amiga_run/programs/bin/*)
    fi
    python3 "$top/scripts/check-loader-calls.py" "$BRINDMARK_SDK_INCLUDE" "${programs[@]}"
fi

# Only where the platform's cross compiler is at hand (never in CI): the program built for it.
if [ -n "${BRINDMARK_PLATFORM_TOOLCHAIN:-}" ]; then
    echo "== the program built for AmigaOS 4 by the platform's compiler"
    bash "$top/scripts/check-platform.sh" "$BRINDMARK_PLATFORM_TOOLCHAIN"
fi
