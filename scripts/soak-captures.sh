#!/usr/bin/env bash
# Headless captures, over and over, of the example games and of a 3D game
# with a render target and two shaders (tests/soak/target_and_shaders.yaml),
# by one build's vanu-tool: meant for the sanitizer builds, where a fault
# that shows once in hundreds of runs (a race, a use after free) ends a run
# with a report. Each run varies the frame count and writes frames, the
# sound and a GIF. A run that does not end with status 0 is kept in
# BUILD/soak-failures/RUN/ (the command, its stdout and stderr, the game),
# and the script fails after the runs.
# usage: scripts/soak-captures.sh [BUILD] [RUNS]
set -uo pipefail
build=${1:-build-asan}
runs=${2:-1000}
tool="$build/vanu-tool"
[ -x "$tool" ] || { echo "no $tool: build the vanu-tool target of $build first" >&2; exit 2; }
shopt -s nullglob
# Project text, built by each run: web_scores would wait on the network.
games=()
for game in examples/*.yaml tests/soak/target_and_shaders.yaml; do
  [[ "$game" == *web_scores* ]] || games+=("$game")
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures="$build/soak-failures"
rm -rf "$failures"
export SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1
# Leaks are not looked for: the GL driver's, allocated in a library the
# player unloads, cannot even be named. Memory errors, undefined behaviour
# and races end the run, except races inside the GL driver, whose own
# synchronisation ThreadSanitizer cannot see (tests/soak/tsan.supp).
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1 print_stacktrace=1}"
export TSAN_OPTIONS="${TSAN_OPTIONS:-halt_on_error=1 report_thread_leaks=0 suppressions=$PWD/tests/soak/tsan.supp}"
failed=0
for ((run = 1; run <= runs; ++run)); do
  game=${games[run % ${#games[@]}]}
  frames=$((10 + run % 50))
  # The frame limit is far above any frame's time: a sanitizer build on a
  # loaded machine may take over the default 10 s to compile a shader, and
  # a slow frame is not what the soak looks for. The watchdog still runs.
  command=("$tool" capture "$game" --frames "$frames" --save "0,$((frames - 1))" --gif "$work/run.gif"
           -o "$work/shots" --max-frame-seconds 120)
  # A run that hangs is a fault too: it is ended and kept.
  timeout 300 "${command[@]}" >"$work/stdout" 2>"$work/stderr"
  status=$?
  if [ "$status" -ne 0 ]; then
    failed=$((failed + 1))
    kept="$failures/$run"
    mkdir -p "$kept"
    printf '%q ' "${command[@]}" >"$kept/command"
    echo "(exit status $status)" >>"$kept/command"
    cp "$work/stdout" "$work/stderr" "$game" "$kept/"
    echo "run $run: $game, $frames frames: exit status $status (kept in $kept)" >&2
    tail -n 20 "$work/stderr" >&2
  fi
  rm -rf "$work/shots" "$work/run.gif"
  if ((run % 50 == 0)); then echo "soak: $run of $runs runs, $failed failed"; fi
done
echo "soak: $runs runs of ${#games[@]} games by $tool, $failed failed"
[ "$failed" -eq 0 ]
