#!/usr/bin/env bash
# Builds a release, installs it into a per-user prefix, registers the installation and
# starts the main program.
#   VANTIRO_PREFIX  where to install (default ~/.local/opt/vantiro)
#
#   scripts/run.sh --sandbox
# starts it against the sandbox gateway instead, with no account of your own: a separate
# installation (default ~/.local/opt/vantiro-sandbox) with its own registry and key files,
# the demo account "demo" stored in its Config.xml, the SMS component pointed at a sandbox
# gateway on 127.0.0.1:$VANTIRO_SANDBOX_PORT (default 8480) that runs while the editor
# does and prints every message it accepts as a handset would show it.
set -euo pipefail
cd "$(dirname "$0")/.."

sandbox=
case "${1:-}" in
  "") ;;
  --sandbox) sandbox=1 ;;
  *) echo "usage: $0 [--sandbox]" >&2; exit 2 ;;
esac

scripts/deps.sh

if [ -n "$sandbox" ]; then
  prefix=${VANTIRO_PREFIX:-$HOME/.local/opt/vantiro-sandbox}
  # The sandbox installation's own registry and protection key: the real one is untouched.
  export XDG_CONFIG_HOME="$prefix/.user-config" XDG_CONFIG_DIRS="$prefix/.machine-config"
  mkdir -p "$XDG_CONFIG_HOME" "$XDG_CONFIG_DIRS"
else
  prefix=${VANTIRO_PREFIX:-$HOME/.local/opt/vantiro}
fi

cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DVANTIRO_BUILD_TESTS=OFF -DVANTIRO_BUILD_BENCH=OFF -DCMAKE_INSTALL_PREFIX="$prefix"
cmake --build build-release -j "$(nproc)"
cmake --install build-release --prefix "$prefix"

if [ -z "$sandbox" ]; then
  exec "$prefix/bin/picorra"
fi

port=${VANTIRO_SANDBOX_PORT:-8480}
setup="$prefix/.sandbox-setup.txt"
umask 077
cat >"$setup" <<'END'
account demo demo-password 1234567 50
voucher 1111-2222-3333-4444 50
END
"$prefix/bin/sandbox_gateway" --port "$port" --setup "$setup" &
gateway=$!
trap 'kill $gateway 2>/dev/null || true' EXIT
export SMS_COMAPI_BASE_URL="http://127.0.0.1:$port"
echo demo-password | "$prefix/bin/vantiro" account --offline --user demo --api-id 1234567
"$prefix/bin/picorra"
