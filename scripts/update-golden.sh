#!/usr/bin/env bash
# Rewrites the whole-run golden files of every example (tests/cli/golden/runs)
# from the program as it is built now. Review the difference with `git diff`
# and commit it on its own: it is a change of the program's numbers or layout.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
DRAVIK_UPDATE_GOLDEN=1 build/bin/cli_tests --gtest_filter='Examples/GoldenRuns.*' --gtest_brief=1
git status --short tests/cli/golden/runs
