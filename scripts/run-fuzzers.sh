#!/usr/bin/env bash
# Runs each libFuzzer target of a sanitizer build for a bounded time.
set -euo pipefail
build=${1:-build-asan}
seconds=${2:-60}
shopt -s nullglob
targets=("$build"/tests/fuzz_*)
for t in "${targets[@]}"; do
  [ -x "$t" ] || continue
  name=$(basename "$t")
  corpus="$build/corpus/$name"
  mkdir -p "$corpus"
  seeds=()
  [ -d "tests/fuzz/seeds/$name" ] && seeds=("tests/fuzz/seeds/$name")
  # The run fuzzer starts from every example game as the build made it.
  if [ "$name" = fuzz_run ]; then cp "$build"/examples/*.dat "$corpus/"; fi
  echo "fuzzing $name for ${seconds}s"
  # -timeout: an input that runs away is a finding, and must not hold up the run.
  "$t" -max_total_time="$seconds" -timeout=25 -print_final_stats=0 -artifact_prefix="$build/" "$corpus" "${seeds[@]}" >"$build/$name.log" 2>&1 || {
    tail -n 60 "$build/$name.log"
    echo "fuzzer $name found a problem" >&2
    exit 1
  }
  grep -E '^(#[0-9]+\s+DONE|Done)' "$build/$name.log" | tail -n 1 || true
done
echo "fuzzers: ${#targets[@]} passed, 0 failed"
