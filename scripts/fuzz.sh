#!/usr/bin/env bash
# Builds the libFuzzer executables with clang (in their own build directory, only the
# fuzz targets and what they link) and runs each one for a short time over a copy of its
# corpus. Any crash, hang, leak or sanitizer report fails the run; the input that caused it
# is kept in <build dir>/fuzz-failures/<name>/.
#   VANTIRO_FUZZ_SECONDS  how long each target runs (default 10)
#   VANTIRO_BUILD_DIR     the build directory (default build-fuzz)
#   VANTIRO_JOBS          compile jobs and targets run at once (default: one per processor)
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh fuzz

seconds=${VANTIRO_FUZZ_SECONDS:-10}
dir=${VANTIRO_BUILD_DIR:-build-fuzz}
names=()
for corpus in fuzz/corpus/*/; do
  names+=("$(basename "$corpus")")
done

CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" \
  -DVANTIRO_BUILD_FUZZ=ON -DVANTIRO_BUILD_TESTS=OFF -DVANTIRO_BUILD_BENCH=OFF
cmake --build "$dir" -j "${VANTIRO_JOBS:-$(nproc)}" --target "${names[@]/#/fuzz_}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="quarantine_size_mb=64:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

# run_one <name>: one target over a copy of its corpus; "ok" or "failed" in its status file.
run_one() {
  local name=$1
  mkdir -p "$work/$name/found" "$work/$name/failures"
  local options=(-max_total_time="$seconds" -rss_limit_mb=1024 -malloc_limit_mb=512 -timeout=10
                 -artifact_prefix="$work/$name/failures/")
  if [ -f "fuzz/dict/$name.dict" ]; then
    options+=(-dict="fuzz/dict/$name.dict")
  fi
  # New inputs go into the scratch folder; the corpus in the tree is only read.
  if "$dir/fuzz/fuzz_$name" "${options[@]}" "$work/$name/found" "fuzz/corpus/$name" >"$work/$name/log" 2>&1; then
    echo ok >"$work/$name/status"
  else
    echo failed >"$work/$name/status"
  fi
}

# As many targets at once as there are processors, each for its time.
running_max=${VANTIRO_JOBS:-$(nproc)}
for name in "${names[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$running_max" ]; do
    wait -n || true
  done
  echo "fuzz_$name: ${seconds} s"
  run_one "$name" &
done
wait

failed=()
for name in "${names[@]}"; do
  if [ "$(cat "$work/$name/status" 2>/dev/null)" = ok ]; then
    echo "fuzz_$name: $(grep -E '^Done [0-9]+ runs' "$work/$name/log" || echo done)"
  else
    echo "fuzz_$name failed:"
    tail -n 60 "$work/$name/log"
    mkdir -p "$dir/fuzz-failures/$name"
    cp -a "$work/$name/failures/." "$dir/fuzz-failures/$name/"
    failed+=("$name")
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz targets that failed: ${failed[*]} (inputs in $dir/fuzz-failures/)" >&2
  exit 1
fi
