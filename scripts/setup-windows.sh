#!/usr/bin/env bash
# Installs what the Windows cross build and its test run need and is missing
# (Debian packages): the MinGW-w64 C++ cross compiler of the POSIX thread model
# (GoogleTest needs std::mutex, which the win32 thread model lacks) and 64-bit
# Wine. Called by scripts/test-windows.sh only, so the ordinary set-up stays lean.
set -euo pipefail

packages=(g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine64 googletest)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
