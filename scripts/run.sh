#!/usr/bin/env bash
# Builds a release, installs it into a per-user prefix, registers the installation and
# starts the main program.
#   VANTIRO_PREFIX  where to install (default ~/.local/opt/vantiro)
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh

prefix=${VANTIRO_PREFIX:-$HOME/.local/opt/vantiro}
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DVANTIRO_BUILD_TESTS=OFF -DVANTIRO_BUILD_BENCH=OFF -DCMAKE_INSTALL_PREFIX="$prefix"
cmake --build build-release -j "$(nproc)"
cmake --install build-release --prefix "$prefix"

if [ -x "$prefix/bin/picorra" ]; then
  exec "$prefix/bin/picorra"
fi
echo "Installed into $prefix. The main program is not part of this build yet."
