#!/usr/bin/env bash
# Installs what the Windows cross build and its test run need and is missing
# (Debian packages): the MinGW-w64 C++ cross compiler of the POSIX thread model
# (GoogleTest needs std::mutex, which the win32 thread model lacks) and 64-bit
# Wine. Called by scripts/test-windows.sh only, so the ordinary set-up stays lean.
set -euo pipefail

packages=(g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine64 googletest)
"$(dirname "$0")"/install-missing-packages.sh "${packages[@]}"
