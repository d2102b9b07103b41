#!/usr/bin/env bash
# Builds the Debian package of a release build: build-deb/vantiro_<version>_<arch>.deb,
# which installs under /opt/vantiro (VANTIRO_PACKAGE_PREFIX for another place).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh

prefix=${VANTIRO_PACKAGE_PREFIX:-/opt/vantiro}
cmake -S . -B build-deb -G Ninja -DCMAKE_BUILD_TYPE=Release -DVANTIRO_BUILD_TESTS=OFF \
  -DVANTIRO_BUILD_BENCH=OFF -DVANTIRO_PACKAGE_PREFIX="$prefix"
cmake --build build-deb -j "$(nproc)"
rm -f build-deb/*.deb
(cd build-deb && cpack -G DEB)
ls build-deb/*.deb
