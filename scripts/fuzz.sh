#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) outside the normal build, and runs each one for a
# given time. Not part of the default test command.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]     default: 60 seconds, every target
#
# Output (binaries, corpora, logs, crash inputs) goes to build-fuzz/ or to
# $FUZZ_OUT_DIR. Exits non-zero when a target fails to build or finds a crash,
# a hang, a sanitizer report or a broken property.
set -euo pipefail
cd "$(dirname "$0")/.."

# One line per target: name, fuzz source, then the folders whose model sources
# (Qt-free .cpp files) it links. Seeds, when present: tests/fuzz/NAME.seeds
# (one input per line) and the files of tests/fuzz/NAME_seeds/.
TARGETS=(
  "evaluator tests/fuzz/evaluator_fuzz.cpp units"
  "data_file tests/fuzz/data_file_fuzz.cpp units components shell"
)

seconds=${1:-60}
[ $# -gt 0 ] && shift
wanted=("$@")
out=${FUZZ_OUT_DIR:-build-fuzz}
mkdir -p "$out"

CXX=${FUZZ_CXX:-clang++}
FLAGS=(-std=c++20 -g -O1 -fno-omit-frame-pointer -I.
       -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)

# The Qt-free sources of a folder, by the same file-name rule as the build.
model_sources() {
  local folder=$1 f base
  for f in "$folder"/*.cpp; do
    [ -e "$f" ] || continue
    base=$(basename "$f")
    case "$base" in
      *_painter.cpp|*_form.cpp|*_dialog.cpp|*_dialogs.cpp|*_view.cpp|*_widget.cpp|*_window.cpp|page_setup.cpp|main.cpp) ;;
      *) echo "$f" ;;
    esac
  done
}

failed=()
for line in "${TARGETS[@]}"; do
  read -r name source folders <<<"$line"
  if ((${#wanted[@]})) && [[ ! " ${wanted[*]} " == *" $name "* ]]; then
    continue
  fi
  sources=("$source")
  for folder in $folders; do
    mapfile -t -O "${#sources[@]}" sources < <(model_sources "$folder")
  done

  echo "== $name: building"
  if ! "$CXX" "${FLAGS[@]}" "${sources[@]}" -o "$out/$name" 2>"$out/$name.build.log"; then
    echo "== $name: BUILD FAILED (see $out/$name.build.log)"
    failed+=("$name")
    continue
  fi

  corpus="$out/corpus-$name"
  mkdir -p "$corpus"
  if [ -f "tests/fuzz/$name.seeds" ]; then
    n=0
    while IFS= read -r seed || [ -n "$seed" ]; do
      printf '%s' "$seed" >"$corpus/seed-$n"
      n=$((n + 1))
    done <"tests/fuzz/$name.seeds"
  fi
  if [ -d "tests/fuzz/${name}_seeds" ]; then
    cp "tests/fuzz/${name}_seeds"/* "$corpus"/ 2>/dev/null || true
  fi

  echo "== $name: running for ${seconds} s"
  if UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
     ASAN_OPTIONS=detect_leaks=1 \
     "$out/$name" "$corpus" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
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
