#!/usr/bin/env bash
# Builds the Debian package from a configured build directory, installs it on this machine,
# checks what it laid down and published, removes it and checks what stays. Needs root and
# changes the machine (CI runs it on a fresh one); it purges the package and its data at the
# end.
#   scripts/check_package.sh [BUILD_DIR]     (default build)
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
prefix=/opt/vantiro
registry=/etc/xdg/Corvisk/Tamsel.ini
[ "$(id -u)" -eq 0 ] || { echo "check_package.sh changes the machine: run it as root" >&2; exit 2; }

failures=0
check() { # check <description> <command...>
  local what=$1; shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}

cmake -S . -B "$build" -DVANTIRO_PACKAGE_PREFIX="$prefix" >/dev/null
rm -f "$build"/vantiro_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/vantiro_*.deb)
export DEBIAN_FRONTEND=noninteractive
dpkg --purge vantiro >/dev/null 2>&1 || true
apt-get install -y -q --no-install-recommends "./$deb" >/dev/null

for f in bin/picorra bin/vantiro_setup Plugins/CKL/librelport.so Plugins/CKL/clickatell Controls/libvueltra.so \
         Components/libsms_comapi.so gsm.xml Help/index.html Config.xml; do
  check "installed $f" test -e "$prefix/$f"
done
check "Data/ made, logging off" test -d "$prefix/Data" -a ! -e "$prefix/Data/logger.vtr"
check "path published machine-wide" grep -q "Path=$prefix$" "$registry"
check "desktop entry" grep -q "^Exec=$prefix/bin/picorra %f" /usr/share/applications/vantiro-picorra.desktop
check "desktop entry names the file types" grep -q "application/x-vantiro-logo" /usr/share/applications/vantiro-picorra.desktop
check "file types" test -f /usr/share/mime/packages/vantiro.xml
check "vantiro on the PATH" bash -c "PATH=/usr/bin:/bin vantiro --help | grep -q convert"
check "icon" test -f /usr/share/icons/hicolor/48x48/apps/vantiro-picorra.png
if command -v update-mime-database >/dev/null; then
  check ".vtl known to the desktop" test -f /usr/share/mime/application/x-vantiro-logo.xml
fi

# A logo file opened the way the desktop opens it: the editor starts with it and stays up.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
printf '%s' "00000000010010000000111000000001$(printf '1%.0s' $(seq 1 1008))" >"$scratch/logo.vtl"
set +e
HOME=$scratch XDG_RUNTIME_DIR=$scratch QT_QPA_PLATFORM=offscreen timeout 5 "$prefix/bin/picorra" "$scratch/logo.vtl" \
  >/dev/null 2>&1
status=$?
set -e
check "picorra opens a logo file and runs until stopped" test "$status" -eq 124

echo '<?xml version="1.0"?><CONFIG xmlns="Vantiro Configuration Document"><user name="Kept"/></CONFIG>' \
  >"$prefix/Config.xml"
dpkg --remove vantiro >/dev/null
check "removal withdraws the published path" bash -c "! grep -q 'Path=$prefix\$' '$registry' 2>/dev/null"
check "removal takes the programs" test ! -e "$prefix/bin/picorra"
check "removal keeps the user's Config.xml" grep -q 'name="Kept"' "$prefix/Config.xml"
check "removal takes the link on the PATH" test ! -L /usr/bin/vantiro
check "removal takes the desktop entry" test ! -e /usr/share/applications/vantiro-picorra.desktop

dpkg --purge vantiro >/dev/null 2>&1 || true
rm -rf "$prefix"
echo "package checks: $failures failed"
[ "$failures" -eq 0 ]
