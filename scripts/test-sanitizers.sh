#!/usr/bin/env bash
# Builds the Qt-free test programs (engine, units, components and shell models,
# the command line) with AddressSanitizer and UndefinedBehaviorSanitizer in
# build-sanitize/ and runs them. Any sanitizer report ends its program, so
# the suite passes only when it has none. Called by scripts/test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."

out=${SANITIZE_OUT_DIR:-build-sanitize}
jobs=${SANITIZE_BUILD_JOBS:-$(nproc)}
programs=(engine_tests units_tests components_tests shell_tests cli_tests)

cmake -S . -B "$out" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDRAVIK_SANITIZE=ON -DDRAVIK_BUILD_BENCH=OFF >/dev/null
cmake --build "$out" -j"$jobs" --target "${programs[@]}"

regex=$(IFS='|'; echo "${programs[*]}")
cd "$out"
# Leak checking is off: LeakSanitizer's tracer itself fails (signal 11) at the
# exit of some `dravik` child processes that the command-line tests start, a
# fault of the tracer and not of the program. Reads of freed memory, overflows
# and undefined behaviour still end the program that has them.
ASAN_OPTIONS=detect_leaks=0:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$jobs" --timeout 900 \
  -L "^($regex)\$"
