#!/usr/bin/env bash
# Builds the Debian package lovec_<version>_<arch>.deb into build-deb/: the game alone, for /usr,
# with Debian's hardening flags, stripped by CPack. Prints the package's path.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(tools/jobs.sh)

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S . -B build-deb -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
  -DLOVEC_TESTS=OFF -DLOVEC_BENCH=OFF \
  -DCMAKE_C_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CFLAGS)" \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build build-deb -j"$jobs" --target lovec lovec_icons lovec_packed
rm -f build-deb/lovec_*.deb
(cd build-deb && cpack -G DEB >/dev/null)
ls build-deb/lovec_*.deb
