#!/usr/bin/env bash
# Holds amiga-run's own tables of the platform's layouts -- each interface call's offset, each
# interface's size, the library base and exec base members it fills in -- to the SDK's headers,
# and, with the platform's toolchain, the C library calls it serves to the stubs of the SDK's
# libc.a (each stub loads its call's offset in newlib's interface into r12) and newlib's
# start-up to the slot crtbegin.o calls; where the tree holds the program built for the platform,
# also that amiga-run serves exactly the calls it forwards.
#
#   bash scripts/check-loader-slots.sh BUILD_PPC SDK_INCLUDE [TOOLCHAIN_PREFIX]
#
# BUILD_PPC is a PowerPC build of the tree (cmake/powerpc-linux-gnu.cmake), SDK_INCLUDE the SDK's
# include_h folder, TOOLCHAIN_PREFIX the folder holding bin/ppc-amigaos-objdump.
set -euo pipefail
build=${1:?usage: check-loader-slots.sh BUILD_PPC SDK_INCLUDE [TOOLCHAIN_PREFIX]}
sdk=${2:?usage: check-loader-slots.sh BUILD_PPC SDK_INCLUDE [TOOLCHAIN_PREFIX]}
prefix=${3:-}
probe=$build/tests/host/loader_slots_probe
[ -x "$probe" ] || { echo "no $probe: build the PowerPC tree first"; exit 2; }
run=(qemu-ppc -L /usr/powerpc-linux-gnu "$probe")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"${run[@]}" >"$work/probe.cpp"
if ! powerpc-linux-gnu-g++ -std=c++20 -fsyntax-only -Wno-deprecated-declarations \
    -D__amigaos4__ -isystem "$sdk" "$work/probe.cpp" 2>"$work/errors"; then
    grep -o 'static assertion failed: .*' "$work/errors" | sed 's/^/FAIL: the SDK differs: /' ||
        cat "$work/errors"
    exit 1
fi
checks=$(grep -c '^static_assert' "$work/probe.cpp")
echo "amiga-run's layouts hold against the SDK's headers: $checks offsets and sizes"

[ -n "$prefix" ] || exit 0
objdump=$prefix/bin/ppc-amigaos-objdump
lib=$(ls -d "$prefix"/ppc-amigaos/SDK/newlib/lib 2>/dev/null || true)
[ -x "$objdump" ] && [ -f "$lib/libc.a" ] || { echo "no $objdump or newlib under $prefix"; exit 2; }
"$objdump" -d "$lib/libc.a" 2>/dev/null | awk '
    /^[0-9a-f]+ <[^>]+>:/ { name = $2; gsub(/[<>:]/, "", name) }
    /li +r12,/ { split($0, a, ","); print name, a[2] }' >"$work/stubs"
failed=0
while read -r name offset; do
    if [ "$name" = start-up ]; then
        "$objdump" -d "$lib/crtbegin.o" | grep -Eq "lwz +r11,$offset\(r28\)" ||
            { echo "FAIL: crtbegin.o does not call newlib's start-up at $offset"; failed=1; }
    elif ! grep -qx "$name $offset" "$work/stubs"; then
        echo "FAIL: libc.a's stub of $name is not at $offset: $(grep "^$name " "$work/stubs" || echo none)"
        failed=1
    fi
done < <("${run[@]}" newlib)
[ $failed -eq 0 ] || exit 1
echo "amiga-run's C library calls hold against libc.a's stubs and crtbegin.o"

# The program built for the platform in that tree forwards exactly the calls amiga-run serves: a
# stub it links that has no row would end it at run time, a row it does not link is a call served
# to nobody.
program=$build/tests/amigaos/editor/brindmark-setup
[ -f "$program" ] || exit 0
"$prefix/bin/ppc-amigaos-nm" "$program" | awk '{ print $NF }' | sort -u >"$work/symbols"
sort "$work/stubs" | join - "$work/symbols" | cut -d' ' -f1 | sort >"$work/linked"
"${run[@]}" newlib | cut -d' ' -f1 | grep -vx start-up | sort >"$work/served"
if ! diff "$work/linked" "$work/served" >"$work/difference"; then
    sed -n 's/^< /FAIL: the program forwards a call amiga-run does not serve: /p;
            s/^> /FAIL: amiga-run serves a call the program does not forward: /p' "$work/difference"
    exit 1
fi
echo "amiga-run serves exactly the $(wc -l <"$work/served") C library calls the program forwards"
