#!/usr/bin/env bash
# Builds a release, installs it into a per-user prefix, registers the installation, links
# the command line program into ~/.local/bin and starts the main program.
#   VANTIRO_PREFIX  where to install (default ~/.local/opt/vantiro)
#
#   scripts/run.sh --sandbox
# starts it against the sandbox gateway instead, with no account of your own: a separate
# installation (default ~/.local/opt/vantiro-sandbox) with its own registry and key files,
# the demo account "demo" stored in its Config.xml, the SMS component pointed at a sandbox
# gateway on 127.0.0.1:$VANTIRO_SANDBOX_PORT (default 8480) that runs while the editor
# does and prints every message it accepts as a handset would show it. It stops with an
# error when that port is taken.
#
#   scripts/run.sh --sandbox kannel
# does the same through a real Kannel instead (Debian's bearerbox and smsbox, which
# scripts/deps.sh installs): kannel_sandbox runs them with sendsms on 127.0.0.1:$VANTIRO_SANDBOX_PORT
# (default 13013) and an SMS centre of ours that prints what Kannel hands it, and the demo
# account is stored as the Kannel account, which makes Kannel the gateway the editor sends
# through.
set -euo pipefail
cd "$(dirname "$0")/.."

sandbox=
case "${1:-} ${2:-}" in
  " ") ;;
  "--sandbox ") sandbox=gateway ;;
  "--sandbox kannel") sandbox=kannel ;;
  *) echo "usage: $0 [--sandbox [kannel]]" >&2; exit 2 ;;
esac

scripts/deps.sh

if [ -n "$sandbox" ]; then
  # Before the build: the sandbox gateway needs the port to itself.
  if [ "$sandbox" = kannel ]; then default_port=13013; else default_port=8480; fi
  port=${VANTIRO_SANDBOX_PORT:-$default_port}
  listening() { (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; }
  if listening; then
    echo "$0: port $port is already in use; stop what listens there or set VANTIRO_SANDBOX_PORT" >&2
    exit 1
  fi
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
  # The command line program on the PATH; the sandbox installation leaves the link alone.
  mkdir -p "$HOME/.local/bin"
  ln -sfn "$prefix/bin/vantiro" "$HOME/.local/bin/vantiro"
  case ":$PATH:" in
    *":$HOME/.local/bin:"*) ;;
    *) echo "$0: $HOME/.local/bin is not on your PATH; add it to call vantiro by name" >&2 ;;
  esac
  exec "$prefix/bin/picorra"
fi

if [ "$sandbox" = kannel ]; then
  password_file="$prefix/.sandbox-kannel-password"
  # The file holds the demo password: only it is private.
  (umask 077 && echo demo-password >"$password_file")
  log="$prefix/.sandbox-kannel.log"
  : >"$log"
  "$prefix/bin/kannel_sandbox" --port "$port" --user demo --password-file "$password_file" > >(tee "$log") 2>&1 &
  kannel=$!
  trap 'kill $kannel 2>/dev/null || true' EXIT
  # kannel_sandbox says where sendsms is once both boxes are ready.
  until grep -q '^Kannel sendsms at' "$log"; do
    if ! kill -0 "$kannel" 2>/dev/null; then
      echo "$0: the Kannel sandbox could not start on port $port" >&2
      exit 1
    fi
    sleep 0.1
  done
  echo demo-password | "$prefix/bin/vantiro" account --gateway kannel --user demo \
    --url "http://127.0.0.1:$port/cgi-bin/sendsms" --from Vantiro
  "$prefix/bin/picorra"
  exit 0
fi

setup="$prefix/.sandbox-setup.txt"
# The setup file holds the demo password: only it is private.
(umask 077 && cat >"$setup") <<'END'
account demo demo-password 1234567 50
voucher 1111-2222-3333-4444 50
END
"$prefix/bin/sandbox_gateway" --port "$port" --setup "$setup" &
gateway=$!
trap 'kill $gateway 2>/dev/null || true' EXIT
until listening; do
  if ! kill -0 "$gateway" 2>/dev/null; then
    echo "$0: the sandbox gateway could not listen on port $port" >&2
    exit 1
  fi
  sleep 0.1
done
export SMS_COMAPI_BASE_URL="http://127.0.0.1:$port"
echo demo-password | "$prefix/bin/vantiro" account --offline --user demo --api-id 1234567
"$prefix/bin/picorra"
