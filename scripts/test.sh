#!/usr/bin/env bash
# Builds everything and runs every test under the offscreen platform.
#   VANTIRO_SANITIZE=address  builds with address and undefined-behaviour sanitizers
#   VANTIRO_SANITIZE=thread   builds with the thread sanitizer
#   VANTIRO_BUILD_DIR         the build directory (default build, build-asan, build-tsan)
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh

sanitize=${VANTIRO_SANITIZE:-}
flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
# Line tables only (-g1): backtraces and sanitizer reports keep their file and line, and
# the build takes about a quarter less time than with full debug information. The
# sanitizer builds are optimised as their runtimes advise (-O1), which builds faster still.
optimise=-O2
case "$sanitize" in
  "") dir=build ;;
  address) dir=build-asan; optimise=-O1; flags+=(-DVANTIRO_SANITIZE_ADDRESS=ON -DVANTIRO_BUILD_BENCH=OFF) ;;
  thread) dir=build-tsan; optimise=-O1; flags+=(-DVANTIRO_SANITIZE_THREAD=ON -DVANTIRO_BUILD_BENCH=OFF) ;;
  *) echo "VANTIRO_SANITIZE must be address or thread" >&2; exit 2 ;;
esac
flags+=("-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=$optimise -g1 -DNDEBUG")
dir=${VANTIRO_BUILD_DIR:-$dir}
jobs=$(nproc)

cmake -S . -B "$dir" -G Ninja "${flags[@]}"
cmake --build "$dir" -j "$jobs"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/support/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# die_after_fork=0: tests start programs (the wizard, the sandbox gateway) from a process
# that already runs threads; the child only executes the program, which the sanitizer
# cannot tell from a child that goes on running threads.
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:die_after_fork=0:suppressions=$PWD/tests/support/tsan.supp"
ctest --test-dir "$dir" --output-on-failure --no-tests=error -j "$jobs"
