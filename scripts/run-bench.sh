#!/usr/bin/env bash
# Runs the benchmarks; each reports ratios against a reference measured in the same run.
set -euo pipefail
build=${1:-build}
"$build/bench/vanu-bench" --benchmark_counters_tabular=true "${@:2}"
