#!/usr/bin/env bash
# Holds the platform's own SDK headers to the table of structure layouts in
# tests/platform/layouts.cpp: compiles that table against them, in place of platform/, with the
# 32-bit big-endian PowerPC cross compiler. The build for that CPU holds platform/ to the same
# table, so where both pass, platform/ lays the structures out as the SDK does.
#
#   bash scripts/check-layouts.sh SDK_INCLUDE_DIR
#
# SDK_INCLUDE_DIR is the AmigaOS 4 SDK's include_h folder; it is only read here.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
sdk=${1:?usage: check-layouts.sh SDK_INCLUDE_DIR}
cxx=${BRINDMARK_SDK_CXX:-powerpc-linux-gnu-g++}
[ -f "$sdk/exec/types.h" ] || { echo "no exec/types.h in $sdk"; exit 2; }
command -v "$cxx" >/dev/null || { echo "no $cxx (Debian: g++-powerpc-linux-gnu)"; exit 2; }

if ! output=$("$cxx" -std=c++20 -fsyntax-only -D__amigaos4__ -isystem "$sdk" \
    "$top/tests/platform/layouts.cpp" 2>&1); then
    grep -E 'error' <<<"$output" || echo "$output"
    echo "the SDK headers do not lay the structures out as tests/platform/layouts.cpp says"
    exit 1
fi
count=$(grep -v '^#define' "$top/tests/platform/layouts.cpp" | grep -oE '\b(SIZE|AT)\(' | wc -l)
echo "the SDK headers lay the structures out as the table says ($count sizes and offsets)"
