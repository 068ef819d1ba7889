#!/usr/bin/env bash
# The test commands. Tests that need a window start their own Xvfb server, so no display is
# needed. Output ends with CTest's summary of the native suite.
#
#   bash scripts/test.sh         installs what the native build needs (scripts/install-deps.sh),
#                                builds it (build/) and runs the whole native suite: real
#                                windows under Xvfb, the game end to end, installing and
#                                packaging, the kill, failing-write and short soak tests.
#                                Installs and runs no Wine, Emscripten or Chromium.
#   bash scripts/test.sh --all   everything, as CI runs it (.ci/run): the whole suite built with
#                                AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/),
#                                a bounded run of every fuzz target (build-fuzz/), the web build
#                                in headless Chromium (build-web/), the Windows build under Wine
#                                (build-windows/), the release and its check (dist/), then the
#                                native suite as above. Installs what each of them needs.
#
# Each stage ends with a line of its name, time and tests passed and failed, so a stage that
# fails now and then shows in a CI log. With --all the stages so far are listed again before the
# native suite; the native stage's line comes just before CTest's summary, which stays last.
set -euo pipefail
cd "$(dirname "$0")/.."

all=0
case "${1:-}" in
  --all) all=1 ;;
  '') ;;
  *) echo "usage: $0 [--all]" >&2; exit 2 ;;
esac
jobs="$(nproc)"
start=$SECONDS
logs="$(mktemp -d)"
trap 'rm -rf "$logs"' EXIT
stage_lines=()

# --- Counting a stage's tests in its output: each prints "PASSED FAILED", or nothing -----------
# CTest: "98% tests passed, 2 tests failed out of 141" (the last such line).
ctest_counts() {
  sed -nE 's/^[0-9]+% tests passed, ([0-9]+) tests failed out of ([0-9]+)$/\2 \1/p' "$1" |
    tail -n 1 | awk '{ print $1 - $2, $2 }'
}
# node --test's spec reporter: "ℹ pass 12", "ℹ fail 0", "ℹ cancelled 0" (a step timed out).
node_counts() {
  awk '$2 == "pass" { p = $3 } $2 == "fail" || $2 == "cancelled" { f += $3 }
       END { if (p != "") print p, f + 0 }' "$1"
}
# The Windows script and the release check: "...: 12 passed, 0 failed ..." (the last such line).
script_counts() {
  sed -nE 's/.*[^0-9]([0-9]+) passed, ([0-9]+) failed.*/\1 \2/p' "$1" | tail -n 1
}

# The stage's line: name, outcome, time, and its tests when counted.
stage_line() {  # name status seconds counts
  local tests="no test counts" passed failed
  if [ -n "$4" ]; then
    read -r passed failed <<<"$4"
    tests="$passed passed, $failed failed"
  fi
  printf '%-48s %-6s %5d s   %s\n' "$1" "$([ "$2" -eq 0 ] && echo ok || echo FAILED)" "$3" "$tests"
}

# Runs a stage: stage NAME COUNTER COMMAND... Its output is shown as it comes and kept for the
# counter. The stage's line follows its output; a failed stage then ends the test command with
# the stage's status. With HOLD_SUMMARY=1 CTest's summary, from "N% tests passed" to the end,
# is held back and shown after the stage's line.
stage() {
  local name="$1" counter="$2" log="$logs/stage-${#stage_lines[@]}.log" begin=$SECONDS status
  shift 2
  echo "== $name (at $((SECONDS - start)) s)"
  local hold=(cat)
  if [ "${HOLD_SUMMARY:-0}" -eq 1 ]; then hold=(sed -u '/^[0-9]\+% tests passed, /,$d'); fi
  # set +e, not `||`: a command run under `||` ignores set -e in every function it calls.
  set +e
  (set -e; "$@") 2>&1 | tee "$log" | "${hold[@]}"
  status=$?
  set -e
  local line
  line="$(stage_line "$name" "$status" $((SECONDS - begin)) "$("$counter" "$log")")"
  stage_lines+=("$line")
  echo "== stage: $line"
  if [ "${HOLD_SUMMARY:-0}" -eq 1 ]; then sed -n '/^[0-9]\+% tests passed, /,$p' "$log"; fi
  if [ "$status" -ne 0 ]; then exit "$status"; fi
}

ctest_in() {  # the folder's whole suite
  cd "$1"
  ctest --output-on-failure -j"$jobs" --timeout 900
}
sanitizer_suite() {
  bash scripts/build.sh build-asan -DGLOAM_SANITIZE=ON -DGLOAM_BUILD_BENCH=OFF
  ctest_in build-asan
}
native_suite() {
  bash scripts/build.sh build
  ctest_in build
}

if [ "$all" -eq 1 ]; then
  bash scripts/install-deps.sh --all
  stage "Sanitizer build and suite (ASan + UBSan)" ctest_counts sanitizer_suite
  stage "Fuzz targets, a bounded run of each" ctest_counts bash scripts/fuzz.sh --bounded
  stage "Web build in headless Chromium" node_counts bash scripts/web/test.sh
  stage "Windows build under Wine" script_counts bash scripts/windows/test.sh
  # After the web and Windows tests, whose build folders it reuses; builds build/ for the
  # native suite below.
  stage "Release: every deliverable into dist/, checked" script_counts bash scripts/release.sh
  echo "== stages so far (at $((SECONDS - start)) s)"
  printf '  %s\n' "${stage_lines[@]}"
else
  bash scripts/install-deps.sh
fi

HOLD_SUMMARY=1 stage "Native build and suite" ctest_counts native_suite
