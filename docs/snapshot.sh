#!/usr/bin/env bash
# Looks at the editor without a desktop: runs it headless with a script of input that takes a
# snapshot of the screen as the editor opens, then closes its window by the close gadget, so
# nothing is written. docs/host.md describes the script language.
#   bash docs/snapshot.sh [PICTURE.png]        (default: editor.png in the current folder)
# BRINDMARK_SETUP names the editor (default: the tree's build, else brindmark-setup on the
# PATH); AMIGA_HOST_SCREEN is the editor's own. The editor runs on a host root of its own, with
# the settings drawers and no settings, removed afterwards, unless AMIGA_HOST_ROOT names one.
set -euo pipefail
picture=${1:-editor.png}
editor=${BRINDMARK_SETUP:-$(cd "$(dirname "$0")/.." && pwd)/build/editor/brindmark-setup}
[ -x "$editor" ] || editor=brindmark-setup
screen=${AMIGA_HOST_SCREEN:-640x480}
width=${screen%x*}
height=${screen#*x}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
script=$work/script.txt
if [ -z "${AMIGA_HOST_ROOT:-}" ]; then
    export AMIGA_HOST_ROOT=$work/root
    mkdir -p "$AMIGA_HOST_ROOT/ENV/Brindmark" "$AMIGA_HOST_ROOT/ENVARC/Brindmark"
fi
# The window opens at half the screen's width less 162 and half its height less 100; its close
# gadget is the box at its top left corner.
cat >"$script" <<SCRIPT
snapshot $picture
click $((width / 2 - 162 + 9)) $((height / 2 - 100 + 5))
SCRIPT
AMIGA_HOST_DISPLAY=headless AMIGA_HOST_INPUT=$script "$editor"
echo "The editor's screen is in $picture"
