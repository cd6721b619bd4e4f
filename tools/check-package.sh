#!/usr/bin/env bash
# Builds the Debian package and checks it as a player's machine meets it: lintian finds no error
# or warning, the desktop entry and the AppStream file validate, and once installed with apt-get
# the desktop entry's command starts /usr/games/lovec in the player's data folder and its window shows.
# Removes the package again. Needs root (or sudo) for apt-get, and Xvfb and xdotool.
set -euo pipefail
cd "$(dirname "$0")/.."

# Inside a private X server: start the game as the desktop entry does, wait for its window.
if [ "${1:-}" = --in-x ]; then
  data=$2
  XDG_DATA_HOME=$data /usr/games/lovec --data-home </dev/null &
  game=$!
  trap 'kill "$game" 2>/dev/null || true; wait "$game" 2>/dev/null || true' EXIT
  # One generous wait for the window, for a loaded machine.
  timeout 120 xdotool search --sync --onlyvisible --name '^Form1$' >/dev/null
  [ "$(readlink "/proc/$game/exe")" = /usr/games/lovec ] || { echo "the window is not /usr/games/lovec's" >&2; exit 1; }
  [ "$(readlink "/proc/$game/cwd")" = "$data/lovec" ] || { echo "the game does not run in $data/lovec" >&2; exit 1; }
  [ "$(stat -c %a "$data/lovec")" = 700 ] || { echo "$data/lovec is not private" >&2; exit 1; }
  echo "The installed game's window shows, in $data/lovec."
  exit 0
fi

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
deb=$(tools/package.sh | tail -n 1)
echo "Checking $deb"
lintian --fail-on error,warning "$deb" 2> >(grep -v "running with root privileges" >&2)

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
desktop-file-validate "$unpacked"/usr/share/applications/lovec.desktop
appstreamcli validate --no-net "$unpacked"/usr/share/metainfo/*.metainfo.xml

trap 'rm -rf "$unpacked"; $sudo env DEBIAN_FRONTEND=noninteractive apt-get purge -y lovec >/dev/null 2>&1 || true' EXIT
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "./$deb"
mkdir "$unpacked/data home"  # a space in the folder's name, as a player may have
xvfb-run -a -s "-screen 0 1280x1024x24" "$0" --in-x "$unpacked/data home"
$sudo env DEBIAN_FRONTEND=noninteractive apt-get purge -y -q lovec
[ ! -e /usr/games/lovec ] || { echo "/usr/games/lovec is still there after removal" >&2; exit 1; }
echo "The package installs, runs and goes again."
