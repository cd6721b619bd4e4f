#!/usr/bin/env bash
# Checks the README's command for playing on this clone, as a new player runs it: inside a private
# X server, `tools/bootstrap.sh run` builds the game and starts it, and the game's window shows.
# Needs Xvfb and xdotool. Leaves `build/` configured without the tests, as that command does.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = --in-x ]; then
  tools/bootstrap.sh run </dev/null &
  game=$!
  # One generous wait, for the build it may make first and for a loaded machine; it ends early
  # when the command ends without a window.
  timeout 900 xdotool search --sync --onlyvisible --name '^Form1$' >/dev/null &
  window=$!
  trap 'kill "$game" "$window" 2>/dev/null || true; wait 2>/dev/null || true' EXIT
  wait -n "$game" "$window" || true
  if kill -0 "$window" 2>/dev/null || ! wait "$window"; then
    echo "tools/bootstrap.sh run showed no game window" >&2
    exit 1
  fi
  exe=$(readlink "/proc/$game/exe" || true)
  [ "$exe" = "$PWD/build/app/lovec" ] || { echo "the window is not the built game's (${exe:-gone})" >&2; exit 1; }
  echo "tools/bootstrap.sh run builds the game and its window shows."
  exit 0
fi

xvfb-run -a -s "-screen 0 1280x1024x24" "$0" --in-x
