#!/usr/bin/env bash
# Installs the build into a scratch root and plays the installed command as a player would start it from a menu:
#   install_test.sh BUILD_FOLDER
set -euo pipefail
build=$1
here=$(dirname "$(readlink -f "$0")")
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

fail() {
    echo "FAILED: $*"
    exit 1
}

DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null
prefix=$root/usr

# The command that the desktop entry starts, and the icon that it names.
entry=$prefix/share/applications/drunvald.desktop
[[ -f $entry ]] || fail "no desktop entry"
command=$(sed -n 's/^Exec=//p' "$entry")
icon=$(sed -n 's/^Icon=//p' "$entry")
[[ -x $prefix/bin/$command ]] || fail "the desktop entry starts '$command', which is not installed"
[[ -f $prefix/share/icons/hicolor/256x256/apps/$icon.png ]] || fail "the desktop entry's icon '$icon' is not installed"
[[ $(file -b --mime-type "$prefix/share/icons/hicolor/256x256/apps/$icon.png") == image/png ]] || fail "the icon is no PNG"
grep -q '^Type=Application$' "$entry" || fail "the desktop entry is not an application"

# Both programs find their resources beside them.
game_folder=$(dirname "$(readlink -f "$prefix/bin/$command")")
for program in drunvald drunvald-standin; do
    [[ -x $game_folder/$program ]] || fail "$program is not installed beside the launcher"
done
[[ -f $game_folder/assets/images/logo/logo2.png && -d $game_folder/assets/levels ]] || fail "the resources are missing"

# The installed game starts its own stand-in, comes up in a window and ends cleanly.
"$here/window_test.sh" "$prefix/bin/$command" window
echo "passed: install"
