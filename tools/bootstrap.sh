#!/usr/bin/env bash
# Installs the Debian packages that are missing, builds the game, then starts it ("run") or runs
# the whole test suite ("test").
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-run}

missing=()
while read -r pkg; do
  [ -z "$pkg" ] || [ "${pkg:0:1}" = "#" ] && continue
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
done < tools/packages.txt
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi

jobs=$(nproc)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$jobs"

case "$mode" in
  run) exec ./build/lovec ;;
  test) cd build && ctest --output-on-failure -j"$jobs" ;;
  *) echo "usage: tools/bootstrap.sh run|test" >&2; exit 2 ;;
esac
