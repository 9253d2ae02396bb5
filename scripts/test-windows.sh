#!/usr/bin/env bash
# The Windows step of the tests: cross-builds the engine DLL, the Qt-free
# libraries, the `dravik` command (without its graph commands) and their test
# programs with MinGW-w64, then, under Wine and without a display,
#   - runs every test program built (each one a CTest test),
#   - binds the engine DLL as a Windows program does and compares every
#     example's files with the golden copies the Linux runs are held to
#     (engine_host_tests, one of those programs),
#   - reads the DLL's export table (exactly IDRAVIK and _IDRAVIK) and its
#     imports (system DLLs only).
# Installs the cross compiler and Wine when missing (scripts/setup-windows.sh).
# Everything it makes lives in build-windows/: GoogleTest built from Debian's
# source package with the cross compiler (kept between runs), the cross build,
# and the Wine prefix.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
started=$SECONDS
# A phase's heading with the time the step has taken so far.
phase() { echo "== $1 ($((SECONDS - started)) s so far)"; }
scripts/setup-windows.sh

out=$root/build-windows
toolchain=$root/cmake/mingw-w64-x86_64.cmake
jobs=$(nproc)
mkdir -p "$out"

# GoogleTest for the cross compiler, from /usr/src/googletest; rebuilt only
# when the source package changes.
gtest_version=$(dpkg-query -W -f='${Version}' googletest)
gtest_prefix=$out/googletest
if [ "$(cat "$gtest_prefix/.version" 2>/dev/null)" != "$gtest_version" ]; then
  phase "building GoogleTest $gtest_version for Windows"
  rm -rf "$out/googletest-build" "$gtest_prefix"
  cmake -S /usr/src/googletest -B "$out/googletest-build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$gtest_prefix" >"$out/googletest-build.log"
  cmake --build "$out/googletest-build" -j"$jobs" >>"$out/googletest-build.log"
  cmake --install "$out/googletest-build" >>"$out/googletest-build.log"
  echo "$gtest_version" >"$gtest_prefix/.version"
fi

# Wine: a prefix of our own, no display, no debug chatter, no downloads of
# Mono or Gecko, started before the build (which runs the manual's builder
# under Wine). One persistent server for the whole step, and the prefix's
# services started here with no terminal or pipe of ours: a service started
# by a test program would keep that program's output pipe open and CTest
# would wait on it.
export WINEPREFIX=$out/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
unset DISPLAY WAYLAND_DISPLAY
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver64 || command -v wineserver || echo /usr/lib/wine/wineserver64)
phase "starting Wine"
mkdir -p "$WINEPREFIX"
trap '"$wineserver" -k </dev/null >/dev/null 2>&1 || true' EXIT
# (A server left running for this prefix by an earlier step is used as it is.)
"$wineserver" -p </dev/null >/dev/null 2>&1 || true
# (wineboot also says that the 32-bit half of Wine is missing: not needed.)
if ! "$wine" wineboot --init </dev/null >"$out/wineboot.log" 2>&1 || [ ! -d "$WINEPREFIX/drive_c/windows" ]; then
  echo "Wine could not prepare its prefix:"; cat "$out/wineboot.log"; exit 1
fi

phase "cross build"
cmake -S . -B "$out/build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DDRAVIK_BUILD_GUI=OFF -DDRAVIK_BUILD_BENCH=OFF -DGTest_DIR="$gtest_prefix/lib/cmake/GTest" >/dev/null
cmake --build "$out/build" -j"$jobs"

phase "tests under Wine"
cd "$out/build"
# Left to the Linux build: the sweep of every input item of eight examples
# through thousands of whole runs. Its arithmetic is the engine's on either
# system; under Wine every file of every run costs a round trip to the Wine
# server, which makes it take minutes instead of seconds.
export GTEST_FILTER=-InputGuards.AFieldSweepOfTheExamplesWritesOnlyFiniteNumbers
echo "   not run under Wine (run by the Linux build): ${GTEST_FILTER#-}"
ctest -V -j"$jobs" --timeout 600 </dev/null >"$out/ctest.log" 2>&1 && status=0 || status=$?
# Each program's summary: tests passed, skipped (with the reason each gives)
# and failed; then CTest's.
log=$out/ctest.log
ctest -N | sed -n 's/^ *Test *#\([0-9]*\): \(.*\)$/\1 \2/p' | while read -r n name; do
  summary=$(grep -E "^$n: \[  (PASSED|SKIPPED|FAILED) +\] [0-9]+ test" "$log" | sed "s/^$n: //" | tr -s ' ' | paste -sd' ' || true)
  [ -n "$summary" ] || summary=$(grep -E "^$n: " "$log" | tail -1 | sed "s/^$n: //" || true)
  echo "   $name: $summary"
  grep -E -A1 "^$n: .*: Skipped$" "$log" | grep -vE 'Skipped$|^--$' | sed "s/^$n: /      skipped: /" || true
done
sed -n '/tests passed/,$p' "$out/ctest.log"
[ $status -eq 0 ] || { echo "Windows tests failed: the whole log is $out/ctest.log"; grep -hE '^[0-9]+: .*(Failure|FAILED)' -A12 "$out/ctest.log" | head -200; }
[ $status -ne 0 ] || echo "   every test passed under Wine; the step took $((SECONDS - started)) s"
exit $status
