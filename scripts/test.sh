#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (no display needed):
# the whole suite; the Windows step (the engine DLL and the Qt-free programs
# cross-built with MinGW-w64 and their tests run under Wine); the Qt-free test
# programs again under AddressSanitizer and UndefinedBehaviorSanitizer; each
# fuzz target for DRAVIK_FUZZ_SECONDS (30 s) on its checked-in seed corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
started=$SECONDS
scripts/setup.sh
(cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)" --timeout 600)
echo "== tests passed ($((SECONDS - started)) s so far); now the Windows step"
scripts/test-windows.sh
echo "== Windows step passed ($((SECONDS - started)) s so far); now under the sanitizers"
scripts/test-sanitizers.sh
echo "== sanitizer tests passed ($((SECONDS - started)) s so far); now the fuzz smoke"
scripts/fuzz.sh "${DRAVIK_FUZZ_SECONDS:-30}"
echo "== every test passed in $((SECONDS - started)) s"
