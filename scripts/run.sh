#!/usr/bin/env bash
# Installs what is missing, builds and starts the settings editor, which makes ENV:Brindmark/ and
# ENVARC:Brindmark/ on the host at its first start.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
BUILD_TARGET=brindmark-setup "$top/scripts/build.sh" "$top/build"

if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${AMIGA_HOST_INPUT:-}" ]; then
    echo "No display here: the editor is built but not started. To look at it without one:"
    echo "  bash $top/docs/snapshot.sh editor.png    (a picture of the editor as it opens)"
    echo "  AMIGA_HOST_INPUT=script.txt $top/build/editor/brindmark-setup    (a script of input)"
    echo "$top/docs/host.md describes the script language and a run under Xvfb."
    exit 0
fi
exec "$top/build/editor/brindmark-setup"
