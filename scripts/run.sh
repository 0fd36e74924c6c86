#!/usr/bin/env bash
# Installs what building and running the editor needs and is missing, builds the editor alone
# (no tests) and starts it; it makes ENV:Brindmark/ and ENVARC:Brindmark/ on the host at its
# first start.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh" packages.txt
BUILD_TARGET=brindmark-setup "$top/scripts/build.sh" "$top/build" -DBUILD_TESTING=OFF

if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${AMIGA_HOST_INPUT:-}" ]; then
    echo "No display here: the editor is built but not started. To look at it without one:"
    echo "  bash $top/docs/snapshot.sh editor.png    (a picture of the editor as it opens)"
    echo "  AMIGA_HOST_INPUT=script.txt $top/build/editor/brindmark-setup    (a script of input)"
    echo "$top/docs/host.md describes the script language and a run under Xvfb."
    exit 0
fi
exec "$top/build/editor/brindmark-setup"
