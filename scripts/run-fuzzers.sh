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
  timeout=25
  # The run fuzzer starts from every example game as the build made it. Its
  # watchdog ends the process (leaving no input behind) when a stopped frame
  # has not answered within 6 s; a shorter timeout keeps such an input.
  if [ "$name" = fuzz_run ]; then
    cp "$build"/examples/*.dat "$corpus/"
    timeout=5
  fi
  echo "fuzzing $name for ${seconds}s"
  # -timeout: an input that runs away is a finding, and must not hold up the run.
  "$t" -max_total_time="$seconds" -timeout="$timeout" -print_final_stats=0 -artifact_prefix="$build/" "$corpus" "${seeds[@]}" >"$build/$name.log" 2>&1 || {
    tail -n 60 "$build/$name.log"
    echo "fuzzer $name found a problem" >&2
    exit 1
  }
  grep -E '^(#[0-9]+\s+DONE|Done)' "$build/$name.log" | tail -n 1 || true
done
echo "fuzzers: ${#targets[@]} passed, 0 failed"
