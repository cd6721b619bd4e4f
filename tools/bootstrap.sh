#!/usr/bin/env bash
# Installs the Debian packages that are missing, then either builds the game alone and starts it
# ("run": tools/packages.txt, no tests or benchmarks), or builds everything and runs the whole
# test suite ("test": also tools/packages-test.txt). The build's parallel jobs are capped by
# tools/jobs.sh, so that a small machine does not run out of memory.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-run}

case "$mode" in
  run) lists=(tools/packages.txt) ;;
  test) lists=(tools/packages.txt tools/packages-test.txt) ;;
  *) echo "usage: tools/bootstrap.sh run|test" >&2; exit 2 ;;
esac

missing=()
while read -r pkg; do
  [ -z "$pkg" ] || [ "${pkg:0:1}" = "#" ] && continue
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
done < <(cat "${lists[@]}")
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi

jobs=$(tools/jobs.sh)
case "$mode" in
  run)
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLOVEC_TESTS=OFF -DLOVEC_BENCH=OFF
    cmake --build build -j"$jobs" --target lovec
    exec ./build/app/lovec
    ;;
  test)
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLOVEC_TESTS=ON -DLOVEC_BENCH=ON
    cmake --build build -j"$jobs"
    cd build && ctest --output-on-failure -j"$jobs"
    ;;
esac
