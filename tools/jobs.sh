#!/usr/bin/env bash
# Prints how many compile jobs this machine can take: one a core, but no more than one for each
# GiB of available memory (a C++20 test file with GoogleTest takes most of that), and at least
# one. LOVEC_JOBS, when set, lowers the cap further (a machine shared with other builds).
set -euo pipefail
cores=$(nproc)
avail_kib=$(awk '/^MemAvailable:/ { print $2 }' /proc/meminfo)
jobs=$(( ${avail_kib:-0} / 1048576 ))
(( jobs < cores )) || jobs=$cores
if [[ ${LOVEC_JOBS:-} =~ ^[1-9][0-9]*$ ]] && (( LOVEC_JOBS < jobs )); then
  jobs=$LOVEC_JOBS
fi
echo $(( jobs < 1 ? 1 : jobs ))
