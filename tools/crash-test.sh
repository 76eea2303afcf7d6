#!/usr/bin/env bash
# The crash tests for a longer run: `zolvoctl resave` and the desktop
# program's stop killed at random moments of their save, ROUNDS and
# DESKTOP_ROUNDS times (tools/test.sh runs 200 and 20), on the sanitizer
# build. Each prints where its kills landed.
# Usage: tools/crash-test.sh [ROUNDS, default 5000] [DESKTOP_ROUNDS, default 500]
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-packages.sh
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZOLVO_SANITIZE=ON >/dev/null
cmake --build build-asan -j "$(nproc)" --target resave_crash_tests ui_crash_tests
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen
ZOLVO_CRASH_ROUNDS="${1:-5000}" build-asan/bin/resave_crash_tests
ZOLVO_DESKTOP_CRASH_ROUNDS="${2:-500}" build-asan/bin/ui_crash_tests 2>&1 |
    grep -v -e '^QStandardPaths: XDG_RUNTIME_DIR' -e '^This plugin does not support'
