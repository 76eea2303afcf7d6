#!/usr/bin/env bash
# Builds the Debian package build-package/zolvo_<version>_<arch>.deb from a
# Release build of its own (no tests, no benchmarks), installed under /usr.
#   tools/package.sh [JOBS]
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-packages.sh
jobs=${1:-$(nproc)}

cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release -DZOLVO_BUILD_TESTS=OFF -DZOLVO_BUILD_BENCH=OFF \
    -DCMAKE_INSTALL_PREFIX=/usr -DZOLVO_UDEV_RULES_DIR:STRING=lib/udev/rules.d >/dev/null
cmake --build build-package -j "$jobs"
rm -f build-package/zolvo_*.deb
(cd build-package && cpack -G DEB >/dev/null)
ls build-package/zolvo_*.deb
