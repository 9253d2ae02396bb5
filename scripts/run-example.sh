#!/usr/bin/env bash
# Installs what is missing, builds, and analyses the bundled example project.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
build/bin/dravik run examples/example.dkd
