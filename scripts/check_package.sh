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

for f in bin/picorra bin/vantiro bin/vantiro_setup lib/libvantiro_gateway_commands.so lib/libvantiro_conversion_commands.so lib/libvantiro_photo_commands.so lib/libpicorra_sending.so Plugins/CKL/librelport.so Plugins/CKL/clickatell Controls/libvueltra.so \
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

# An ordinary user of the package stores an account and sends: the installation's Config.xml
# is root's, so the user's own copy of it takes the account, and the installation's stays.
user_home=$(mktemp -d /var/tmp/vantiro-user.XXXXXX)
chown nobody "$user_home"
printf '%s\n' 'Wipe+Me&s3cret/Pw!x' >"$scratch/password"
"$build/stage/bin/sandbox_gateway" --port 0 --setup tests/plugin/fixtures/memory-sandbox.txt >"$scratch/gateway.log" 2>&1 &
gateway=$!
for _ in $(seq 1 100); do grep -q 'listening at' "$scratch/gateway.log" && break; sleep 0.1; done
gateway_url=$(grep -o 'listening at http://[^ ]*' "$scratch/gateway.log" | cut -d' ' -f3)
installed_config=$(sha256sum "$prefix/Config.xml")
as_user() {
  setpriv --reuid=nobody --regid=nogroup --clear-groups env -i PATH=/usr/bin:/bin HOME="$user_home" \
    XDG_RUNTIME_DIR="$user_home" SMS_COMAPI_BASE_URL="$gateway_url" "$@"
}
user_stores_account() { as_user vantiro account --user wiper --api-id 2718281 <"$scratch/password" >/dev/null; }
user_sends() { as_user vantiro send --to 447700900001 --text hi >/dev/null; }
check "an ordinary user stores an account" user_stores_account
check "and sends with it" user_sends
check "the user's copy holds the account" \
  grep -q '<UserName>wiper</UserName>' "$user_home/.config/Corvisk/VirtualStore$prefix/Config.xml"
check "the installation's Config.xml is untouched" sha256sum -c --quiet <<<"$installed_config"
kill "$gateway" 2>/dev/null || true
rm -rf "$user_home"

echo '<?xml version="1.0"?><CONFIG xmlns="Vantiro Configuration Document"><user name="Kept"/></CONFIG>' \
  >"$prefix/Config.xml"
dpkg --remove vantiro >/dev/null
check "removal withdraws the published path" bash -c "! grep -q 'Path=$prefix\$' '$registry' 2>/dev/null"
check "removal takes the programs" test ! -e "$prefix/bin/picorra"
check "removal keeps the user's Config.xml" grep -q 'name="Kept"' "$prefix/Config.xml"
check "removal takes the link on the PATH" test ! -L /usr/bin/vantiro
check "removal takes the desktop entry" test ! -e /usr/share/applications/vantiro-picorra.desktop

check "removal keeps Data/" test -d "$prefix/Data"

dpkg --purge vantiro >/dev/null
check "purge takes Config.xml" test ! -e "$prefix/Config.xml"
check "purge takes Data/" test ! -e "$prefix/Data"
check "purge leaves no $prefix" test ! -e "$prefix"
check "purge takes the registry store it emptied" test ! -e "$registry"
rm -rf "$prefix"
echo "package checks: $failures failed"
[ "$failures" -eq 0 ]
