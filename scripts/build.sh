#!/usr/bin/env bash
# Configures and builds the project into build/ (or the folder given as $1), passing the further
# arguments to CMake's configure step. BUILD_TARGET names one target to build instead of all.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
shift || true
cmake -S "$top" -B "$build" "$@" >/dev/null
cmake --build "$build" -j "$(nproc)" ${BUILD_TARGET:+--target "$BUILD_TARGET"}
