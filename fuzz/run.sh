#!/usr/bin/env bash
# Replays every committed input of each fuzz target, then runs the target for
# a while on its seed corpus.
#   fuzz/run.sh BUILD_DIR SECONDS_PER_TARGET [TARGET...]
# New inputs go to BUILD_DIR/fuzz/corpus/NAME (the seeds stay as committed);
# a crash leaves its reproducer in BUILD_DIR/fuzz/crashes and fails the run.
set -euo pipefail
build=$1 seconds=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(lexer ruletexts render hcl vorka template colour path filepattern http)
mkdir -p "$build/fuzz/crashes"
# Stack traces with names, and undefined behaviour stops the run.
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
sym=$(command -v llvm-symbolizer || true)
[ -z "$sym" ] || export ASAN_SYMBOLIZER_PATH=$sym
status=0
for t in "${targets[@]}"; do
  # Each committed input once and whole: seeds may be longer than -max_len.
  seeds=("$here/corpus/$t"/*)
  if ! "$build/fuzz/${t}_fuzz" -timeout=60 -rss_limit_mb=4096 \
      -artifact_prefix="$build/fuzz/crashes/$t-" "${seeds[@]}" >"$build/fuzz/$t.replay.log" 2>&1; then
    echo "fuzz $t: replay of the committed corpus FAILED (log $build/fuzz/$t.replay.log)"
    grep -E "ERROR|SUMMARY|Running:" "$build/fuzz/$t.replay.log" | tail -5 || true
    status=1
    continue
  fi
  echo "fuzz $t: ${#seeds[@]} committed inputs replayed"
  corpus=$build/fuzz/corpus/$t
  mkdir -p "$corpus"
  # Long texts only slow each run down: the engine's bounds already cap them.
  log=$build/fuzz/$t.log
  if "$build/fuzz/${t}_fuzz" "$corpus" "$here/corpus/$t" -max_total_time="$seconds" \
      -max_len=4096 -timeout=60 -rss_limit_mb=4096 -print_final_stats=1 \
      -artifact_prefix="$build/fuzz/crashes/$t-" >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "fuzz $t: ${runs:-?} runs in ${seconds} s, no crash"
  else
    echo "fuzz $t: FAILED (log $log)"
    grep -E "ERROR|SUMMARY|Test unit written" "$log" | head -5 || true
    status=1
  fi
done
exit $status
