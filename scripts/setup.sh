#!/usr/bin/env bash
# Installs what the build needs and is missing (Debian packages), then configures
# and builds into ./build. Safe to run again: installs nothing that is present.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(g++ cmake make googletest libgtest-dev libgmock-dev libbenchmark-dev
          qt6-base-dev qt6-svg-dev fonts-liberation poppler-utils
          libfontconfig-dev  # the graph commands set up their fonts themselves
          zlib1g-dev  # the graphs' PNG writer deflates row by row
          clang libclang-rt-dev)  # the fuzz targets: clang with libFuzzer
scripts/install-missing-packages.sh "${packages[@]}"

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"
