#!/usr/bin/env bash
# Makes the loader's test programs with the platform's own compiler, against the SDK's headers as
# the editor is made, but with a start-up code and C library stubs of their own (start.c, end.c,
# stubs.c) in place of the SDK's: nothing of the SDK's object code is in them, so they may be
# kept in the tree, in bin/, and run wherever amiga-run runs.
#
#   bash tests/host/amiga_run/programs/build.sh TOOLCHAIN_PREFIX          # makes bin/ anew
#   bash tests/host/amiga_run/programs/build.sh TOOLCHAIN_PREFIX --check  # bin/ is what it makes
#
# TOOLCHAIN_PREFIX is the folder holding bin/ppc-amigaos-gcc. What the compiler makes depends on
# the sources alone: no date, and no path of the machine that made it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
prefix=${1:?usage: build.sh TOOLCHAIN_PREFIX [--check]}
check=${2:-}
cc=$prefix/bin/ppc-amigaos-gcc
[ -x "$cc" ] || { echo "no $cc"; exit 2; }
programs=(arguments constructors crossings errno files missing printf saves tags workbench)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$here"
# The sources include the loader's tables of calls by their place in the tree.
# -fno-builtin: each program calls what its source calls, no other C library call for it;
# -std=gnu11: with the POSIX calls newlib declares beside the C standard's (fileno, fchmod, ...).
flags=(-std=gnu11 -O2 -fno-builtin -Wall -Wextra -Werror -I../../../..)
for part in start stubs end; do
    "$cc" "${flags[@]}" -c "$part.c" -o "$work/$part.o"
done
mkdir -p "$work/bin"
for program in "${programs[@]}"; do
    "$cc" "${flags[@]}" -c "$program.c" -o "$work/$program.o"
    # The platform's linker keeps the relocations (-q) by itself; pages of 4 KB keep the files
    # small, and unused stubs are left out.
    "$cc" -nostdlib -nostartfiles -Wl,--gc-sections -Wl,-z,max-page-size=4096 \
        "$work/start.o" "$work/$program.o" "$work/stubs.o" "$work/end.o" -o "$work/bin/$program"
done

if [ "$check" != --check ]; then
    mkdir -p "$here/bin"
    cp "${programs[@]/#/$work/bin/}" "$here/bin/"
    echo "made ${programs[*]} in ${here#"$(cd "$here/../../../.." && pwd)"/}/bin"
    exit 0
fi
failed=0
for program in "${programs[@]}"; do
    if ! cmp -s "$work/bin/$program" "$here/bin/$program"; then
        echo "FAIL: bin/$program is not what $program.c makes now (run build.sh to make it anew)"
        failed=1
    fi
done
[ $failed -eq 0 ] || exit 1
echo "each of the ${#programs[@]} test programs in bin/ is what its source makes"
