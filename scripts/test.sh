#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors and runs every test.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh" "$top/build" -DBRINDMARK_WERROR=ON
cd "$top/build"
ctest --output-on-failure -j "$(nproc)" </dev/null
