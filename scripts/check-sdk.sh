#!/usr/bin/env bash
# Compiles the program's own code (settings/, editor/, toolkit/) against the platform's real SDK
# headers in place of platform/, with the 32-bit big-endian PowerPC cross compiler, syntax only,
# and names each file that does not compile.
#
#   bash scripts/check-sdk.sh SDK_INCLUDE_DIR
#
# SDK_INCLUDE_DIR is the AmigaOS 4 SDK's include_h folder (the one holding exec/, intuition/,
# proto/, interfaces/). The SDK stays outside the project; it is only read here.
#
# The platform's compiler hands every interface call its interface by itself and a plain g++
# does not, so the copy compiled here spells IFoo->Bar(args) as IFoo->Bar(IFoo, args).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
sdk=${1:?usage: check-sdk.sh SDK_INCLUDE_DIR}
cxx=${BRINDMARK_SDK_CXX:-powerpc-linux-gnu-g++}
[ -f "$sdk/exec/types.h" ] || { echo "no exec/types.h in $sdk"; exit 2; }
command -v "$cxx" >/dev/null || { echo "no $cxx (Debian: g++-powerpc-linux-gnu)"; exit 2; }

copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
cp -r "$top/settings" "$top/editor" "$top/toolkit" "$copy/"
find "$copy" \( -name '*.cpp' -o -name '*.h' \) -exec perl -pi -e \
    's{\b(I[A-Z]\w*)->(\w+)\(\s*(\))?}{"$1->$2($1" . (defined $3 ? ")" : ", ")}ge' {} +

failed=0
cd "$copy"
for file in settings/*.cpp editor/*.cpp toolkit/*.cpp; do
    if ! output=$("$cxx" -std=c++20 -fsyntax-only -Wall -Wextra -D__amigaos4__ -isystem "$sdk" -I. \
        "$file" 2>&1) || [ -n "$output" ]; then
        failed=$((failed + 1))
        echo "== $file"
        grep -E 'error|warning' <<<"$output" | head -n 5 || true
    fi
done
if [ "$failed" -ne 0 ]; then
    echo "$failed file(s) do not compile cleanly against the SDK headers"
    exit 1
fi
echo "every file of settings/, editor/ and toolkit/ compiles against the SDK headers"
