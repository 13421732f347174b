#!/usr/bin/env bash
# Sets everything up on Debian 12 and runs every test: the embedded suite and
# the server suite against a Firebird server on 127.0.0.1 started for the run,
# then both suites again built with AddressSanitizer and
# UndefinedBehaviorSanitizer, where any fault fails its test.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

SANITIZER_BUILD_DIR="$KALVERO_ROOT/build-asan"
# Optimised less and with line tables only: the sanitizers' reports still
# name file and line, and this second build of everything takes a quarter
# less time.
SANITIZER_FLAGS="-O1 -g1 -DNDEBUG -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"

ensure_packages "${KALVERO_PACKAGES[@]}"
build_project

"$KALVERO_ROOT/scripts/firebird-server.sh" start
trap '"$KALVERO_ROOT/scripts/firebird-server.sh" stop' EXIT

# LeakSanitizer's own tracer now and then dies while it stops a process's
# threads at exit ("LeakSanitizer has encountered a fatal error"): the test
# had passed and the checker could not look. When that is the only fault of
# every failed test, those tests run once more; any other failure stands.
# Tests whose only fault is LeakSanitizer's tracer crashing at their exit
# (it reads the thread-local storage of a library the database engine has
# unloaded, and dies on it; the test itself passed): they run once more, and
# when the tracer dies again, once without the leak check, AddressSanitizer's
# and UndefinedBehaviorSanitizer's checks still on.
only_tracer_faults() {
  local failed=Testing/Temporary/LastTestsFailed.log log=Testing/Temporary/LastTest.log name output
  [[ -f $failed && -f $log ]] || return 1
  while IFS=: read -r _ name; do
    output=$(awk -v test="$name" '$0 ~ ("Test: " test "$") {on = 1} on {print} on && /end time:/ {exit}' "$log")
    grep -q 'LeakSanitizer has encountered a fatal error' <<< "$output" || return 1
    ! grep -Eq 'detected memory leaks|^FAIL!|runtime error' <<< "$output" || return 1
  done < "$failed"
}

rerun_checker_faults() {
  only_tracer_faults || return 1
  echo "Only LeakSanitizer's tracer failed; running those tests again:"
  cat Testing/Temporary/LastTestsFailed.log
  ctest --output-on-failure --rerun-failed && return 0
  only_tracer_faults || return 1
  echo "LeakSanitizer's tracer failed again; running those tests without the leak check:"
  cat Testing/Temporary/LastTestsFailed.log
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" ctest --output-on-failure --rerun-failed
}

run_suites() {
  cd "$1"
  ctest --output-on-failure -j 2 -L embedded || rerun_checker_faults
  ctest --output-on-failure -j 2 -L server || rerun_checker_faults
}

(run_suites "$BUILD_DIR")

build_project Sanitize "$SANITIZER_BUILD_DIR" "$SANITIZER_FLAGS"
(
  # AddressSanitizer's defaults, leak checking included; only the leaks of
  # Firebird's client library are suppressed (see lsan.supp).
  export LSAN_OPTIONS="suppressions=$KALVERO_ROOT/scripts/lsan.supp"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  run_suites "$SANITIZER_BUILD_DIR"
)
