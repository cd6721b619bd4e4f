#!/usr/bin/env bash
# Prints how many compile jobs this machine can take: one a core, but no more than one for each
# GiB of available memory (a C++20 test file with GoogleTest takes most of that), and at least one.
set -euo pipefail
cores=$(nproc)
avail_kib=$(awk '/^MemAvailable:/ { print $2 }' /proc/meminfo)
by_memory=$(( ${avail_kib:-0} / 1048576 ))
jobs=$(( by_memory < cores ? by_memory : cores ))
echo $(( jobs < 1 ? 1 : jobs ))
