#!/usr/bin/env bash
# Builds the fuzz targets (tests/fuzz/CMakeLists.txt: libFuzzer with
# AddressSanitizer and UndefinedBehaviorSanitizer, clang) in build-fuzz/ and
# runs each one for a given time on a copy of its seed corpus.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]     default: 60 seconds, every target
#
# The seed corpus of a target is tests/fuzz/corpus/<target>/ (checked in). An
# input that makes a target fail is written to build-fuzz/<target>-crash-...;
# once the fault is mended, add it to the target's corpus so that every later
# run tries it again. Exits non-zero when a target fails to build or finds a
# crash, a hang, a sanitizer report or a broken property.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
[ $# -gt 0 ] && shift
wanted=("$@")
out=${FUZZ_OUT_DIR:-build-fuzz}
jobs=${FUZZ_BUILD_JOBS:-$(nproc)}

echo "== fuzz: building the targets in $out"
mkdir -p "$out"
cmake -S . -B "$out" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER="${FUZZ_CXX:-clang++}" \
  -DDRAVIK_BUILD_FUZZ=ON -DDRAVIK_BUILD_GUI=OFF -DDRAVIK_BUILD_TESTS=OFF -DDRAVIK_BUILD_BENCH=OFF >"$out/configure.log" 2>&1 \
  || { echo "== fuzz: CONFIGURE FAILED (see $out/configure.log)"; exit 1; }
mapfile -t targets <"$out/fuzz-targets.txt"

failed=()
for name in "${targets[@]}"; do
  [ -n "$name" ] || continue
  if ((${#wanted[@]})) && [[ ! " ${wanted[*]} " == *" $name "* ]]; then
    continue
  fi
  if ! cmake --build "$out" -j"$jobs" --target "fuzz_$name" >"$out/$name.build.log" 2>&1; then
    echo "== $name: BUILD FAILED (see $out/$name.build.log)"
    failed+=("$name")
    continue
  fi

  # The fuzzer adds what it finds to a working copy, never to the seeds.
  corpus="$out/corpus-$name"
  rm -rf "$corpus"
  mkdir -p "$corpus"
  if [ -d "tests/fuzz/corpus/$name" ]; then
    cp "tests/fuzz/corpus/$name"/* "$corpus"/ 2>/dev/null || true
  fi

  echo "== $name: running for ${seconds} s on $(ls "$corpus" | wc -l) seeds"
  if UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
     ASAN_OPTIONS=detect_leaks=1 \
     "$out/bin/fuzz_$name" "$corpus" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
       -artifact_prefix="$out/$name-" -print_final_stats=1 >"$out/$name.log" 2>&1; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$out/$name.log" | grep -o '[0-9]*$' || echo "?")
    cov=$(grep -o 'cov: [0-9]*' "$out/$name.log" | tail -1 || true)
    echo "== $name: OK, $runs inputs, $cov, corpus $(ls "$corpus" | wc -l) files"
  else
    echo "== $name: FAILED (see $out/$name.log)"
    grep -E 'ERROR|SUMMARY|runtime error|Test unit written|deadly signal' "$out/$name.log" | head -20 || true
    failed+=("$name")
  fi
done

if ((${#failed[@]})); then
  echo "fuzz: failed: ${failed[*]}"
  exit 1
fi
echo "fuzz: all targets passed"
