#!/usr/bin/env bash
# Prepares the host root for the editor: makes ENV:Brindmark/ and ENVARC:Brindmark/, and, as the
# platform copies ENVARC: into ENV: when it starts, copies the persistent settings file into
# ENV: when only that copy exists (an emulator's shared folder often holds ENVARC: alone). The
# root is the one the editor uses: $AMIGA_HOST_ROOT, else $XDG_DATA_HOME/amiga-host, else
# ~/.local/share/amiga-host. Called by run.sh.
set -euo pipefail
root=${AMIGA_HOST_ROOT:-${XDG_DATA_HOME:-$HOME/.local/share}/amiga-host}
mkdir -p "$root"

# The folder of a volume: the host matches volume names without regard to letter case, so an
# existing folder of another case is the volume, else one of the name as written is made.
volume() {
    local found
    found=$(find "$root" -mindepth 1 -maxdepth 1 -type d -iname "$1" -print -quit)
    echo "${found:-$root/$1}"
}
env=$(volume ENV)
envarc=$(volume ENVARC)
mkdir -p "$env/Brindmark" "$envarc/Brindmark"
echo "ENV: is $env, ENVARC: is $envarc"

prefs=Brindmark/BrindmarkSetup.prefs
if [ -f "$envarc/$prefs" ] && [ ! -e "$env/$prefs" ] && [ ! -L "$env/$prefs" ]; then
    cp -p "$envarc/$prefs" "$env/$prefs"
    echo "ENV: had no $prefs: copied the one of ENVARC:, as the platform does when it starts"
fi
