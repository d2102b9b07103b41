#!/usr/bin/env bash
# Installs the Debian packages that building, testing and the benchmarks need, when any is
# missing. Idempotent: with everything present it changes nothing and asks no server. As
# a user other than root it prints the command to run instead.
#   scripts/deps.sh fuzz    also clang and libFuzzer's runtime, for the fuzzing build
#   scripts/deps.sh report  also the peers and tools of bench/performance_report.sh
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-image-formats-plugins libgl-dev libqt6sql6-sqlite libsqlite3-dev
  libsodium-dev libfontconfig-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libjpeg-turbo-progs libjpeg62-turbo-dev libwebp-dev
  gammu netpbm
  mobile-broadband-provider-info iso-codes
  fonts-dejavu-core
  dpkg-dev
  kannel
)
for extra in "$@"; do
  case "$extra" in
    fuzz) packages+=(clang libclang-rt-dev) ;;
    report) packages+=(imagemagick graphicsmagick python3-pil libvips-tools xvfb libxcb-damage0-dev curl time) ;;
    *) echo "deps.sh: unknown package group $extra" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages: ${missing[*]}" >&2
  echo "Install them with:" >&2
  echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -q
apt-get install -y -q --no-install-recommends "${missing[@]}"
