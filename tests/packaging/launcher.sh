#!/bin/sh
# The menu's launcher starts the game beside it in $XDG_DATA_HOME/lovec, or in
# ~/.local/share/lovec when that is unset, empty or relative, and makes the folder private.
# Usage: launcher.sh LAUNCHER
set -eu
launcher=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/bin" "$scratch/home"
cp "$launcher" "$scratch/bin/lovec-launcher"
chmod +x "$scratch/bin/lovec-launcher"
# A stand-in for the game: it tells where it runs and with what.
cat >"$scratch/bin/lovec" <<'GAME'
#!/bin/sh
pwd >"$REPORT"
printf '[%s]' "$@" >>"$REPORT"
GAME
chmod +x "$scratch/bin/lovec"
failures=0

# check WHAT EXPECTED-FOLDER [XDG_DATA_HOME]: with no third argument XDG_DATA_HOME is unset.
check() {
  what=$1 want=$2
  report="$scratch/report"
  rm -f "$report"
  if [ $# -ge 3 ]; then
    (cd "$scratch" && HOME="$scratch/home" XDG_DATA_HOME=$3 REPORT=$report "$scratch/bin/lovec-launcher" "a b" "") || true
  else
    (cd "$scratch" && unset XDG_DATA_HOME && HOME="$scratch/home" REPORT=$report "$scratch/bin/lovec-launcher" "a b" "") || true
  fi
  expected=$(printf '%s\n[a b][]' "$want")
  if [ "$(cat "$report" 2>/dev/null)" != "$expected" ]; then
    echo "FAIL $what: got '$(cat "$report" 2>/dev/null)', want '$expected'"
    failures=$((failures + 1))
  elif [ "$(stat -c %a "$want")" != 700 ]; then
    echo "FAIL $what: $want has mode $(stat -c %a "$want")"
    failures=$((failures + 1))
  else
    echo "ok   $what"
  fi
}

default="$scratch/home/.local/share/lovec"
odd="$scratch/data * home
-x \$HOME"
check "unset: the default folder" "$default"
check "empty: the default folder" "$default" ""
check "relative, which is invalid: the default folder" "$default" "rel/data"
check "an odd absolute folder, taken as it stands" "$odd/lovec" "$odd"

# A second start meets the same table.
echo table >"$default/data.dat"
check "the folder again, with its table" "$default"
[ "$(cat "$default/data.dat")" = table ] || { echo "FAIL the table was touched"; failures=$((failures + 1)); }

[ "$failures" -eq 0 ]
