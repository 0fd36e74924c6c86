#!/usr/bin/env bash
# Builds the program for AmigaOS 4 with the platform's own cross compiler (cmake/ppc-amigaos.cmake,
# a Release build with warnings as errors) and checks the file a user copies to the platform: an
# ELF 32-bit big-endian PowerPC executable, nothing left undefined, its relocations kept for the
# platform's loader, no part of the C++ runtime linked in, and the version tag the build declares.
#
#   bash scripts/check-platform.sh TOOLCHAIN_PREFIX [BUILD_DIR]
#
# TOOLCHAIN_PREFIX is the folder holding bin/ppc-amigaos-gcc, -g++, -readelf and -nm; BUILD_DIR
# is build-amigaos/ by default. The toolchain stays outside the project; it is only used here.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
prefix=${1:?usage: check-platform.sh TOOLCHAIN_PREFIX [BUILD_DIR]}
build=${2:-$top/build-amigaos}
tools=$prefix/bin/ppc-amigaos
for tool in gcc g++ readelf nm; do
    [ -x "$tools-$tool" ] || { echo "no $tools-$tool"; exit 2; }
done

cmake -S "$top" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$top/cmake/ppc-amigaos.cmake" \
    -DPPC_AMIGAOS_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release -DBRINDMARK_WERROR=ON >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null
program=$build/editor/brindmark-setup

# The tag as the top of CMakeLists.txt declares the version and its date.
version=$(sed -n 's/^project(BrindmarkSetup VERSION \([0-9.]*\).*/\1/p' "$top/CMakeLists.txt")
date=$(sed -n 's/^set(BRINDMARK_DATE \([0-9.]*\))/\1/p' "$top/CMakeLists.txt")
want_tag="\$VER: Brindmark Setup $version ($date)"

failed=0
fail() {
    echo "FAIL: $*"
    failed=1
}
header=$("$tools-readelf" -h "$program")
for field in 'Class: *ELF32' 'Data: .*big endian' 'Type: *EXEC' 'Machine: *PowerPC'; do
    grep -q "$field" <<<"$header" || fail "not an ELF32 big-endian PowerPC executable (no '$field')"
done
undefined=$("$tools-nm" -u "$program")
[ -z "$undefined" ] || fail "undefined symbols: $(tr '\n' ' ' <<<"$undefined")"
relocations=$("$tools-readelf" -r "$program" | grep -c 'R_PPC_' || true)
[ "$relocations" -gt 0 ] || fail "no relocations kept: the platform's loader cannot place it"
runtime=$("$tools-nm" "$program" | grep -E ' (_ZN?K?St|__cxa_|__gxx_|_ZTI|_ZTV)' || true)
[ -z "$runtime" ] || fail "C++ runtime linked in: $(awk '{print $NF}' <<<"$runtime" | tr '\n' ' ')"
tags=$(grep -ao '\$VER:[^[:cntrl:]]*' "$program" || true)
[ "$tags" = "$want_tag" ] || fail "version tag '${tags//$'\n'/' and '}', not '$want_tag'"

[ $failed -eq 0 ] || exit 1
echo "the AmigaOS 4 program ${program#"$top"/}: $(stat -c %s "$program") bytes, ELF32 big-endian" \
    "PowerPC executable, $relocations relocations kept, nothing undefined, no C++ runtime," \
    "tagged '$want_tag'"
