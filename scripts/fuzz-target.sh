#!/usr/bin/env bash
# Runs one fuzz target for a bounded time and prints one line of figures:
#   scripts/fuzz-target.sh NAME BINARY SECONDS FINDINGS_DIR [CORPUS_DIR]
# The run starts from tests/fuzz/corpus/NAME. Without CORPUS_DIR it works on a copy in a
# temporary directory, so the repository is never changed; with one, the seeds are added to it
# and the corpus it grows stays there for the next run. A crash, timeout, leak or failed
# property leaves its input in FINDINGS_DIR, and the exit status is then 1.
set -uo pipefail
if [ $# -lt 4 ]; then
  echo "usage: $0 NAME BINARY SECONDS FINDINGS_DIR [CORPUS_DIR]" >&2
  exit 2
fi
name=$1 binary=$2 seconds=$3 findings=$4 corpus=${5:-}
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/fuzz-$name-XXXXXX")
trap 'rm -rf "$work"' EXIT

[ -n "$corpus" ] || corpus=$work/corpus
mkdir -p "$corpus" "$findings"
# The target runs in the temporary directory: every path it is given is absolute.
binary=$(realpath "$binary") corpus=$(realpath "$corpus") findings=$(realpath "$findings")
if [ -d "$root/tests/fuzz/corpus/$name" ]; then
  cp -r "$root/tests/fuzz/corpus/$name/." "$corpus/"
fi
options=(
  -max_total_time="$seconds"
  -timeout=10              # seconds for one input: a hang is a finding
  -rss_limit_mb=2048
  -malloc_limit_mb=256     # one allocation: no input of a few KB justifies more
  -print_final_stats=1
  -close_fd_mask=2         # the targets' own standard error: notices the readers print
  -artifact_prefix="$findings/"
)
if [ -f "$root/tests/fuzz/$name.dict" ]; then
  options+=(-dict="$root/tests/fuzz/$name.dict")
fi

log=$work/log
(cd "$work" && "$binary" "${options[@]}" "$corpus") >"$log" 2>&1
status=$?

# Figures from libFuzzer's final stats and its last status line ("#N ... cov: C ft: F ...").
stat() { sed -n "s/^stat::$1: *//p" "$log" | tail -1; }
last=$(grep -E '^#[0-9]+' "$log" | tail -1)
field() { sed -n "s/.* $1: \\([0-9]*\\).*/\\1/p" <<<"$last"; }
runs=$(stat number_of_executed_units)
rate=$(stat average_exec_per_sec)
files=$(find "$corpus" -type f | wc -l)
found=$(find "$findings" -maxdepth 1 -type f -newer "$work" -name '*-*' | sort | tr '\n' ' ')
printf '%-13s runs %-9s exec/s %-6s cov %-5s ft %-6s corpus %-5s' \
  "$name" "${runs:-?}" "${rate:-?}" "$(field cov)" "$(field ft)" "$files"
if [ $status -eq 0 ]; then
  echo " found nothing"
  exit 0
fi
echo " FOUND: ${found:-(no input saved)} (exit status $status)"
# What libFuzzer said about it: the sanitizer report or the failed property, and the input.
grep -E 'property failed|ERROR:|runtime error|SUMMARY|ALARM|Test unit written|#[0-9]+ 0x.* in ' \
  "$log" | grep -v 'in fuzzer::' | head -40
exit 1
