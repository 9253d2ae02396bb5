#!/usr/bin/env bash
# The whole path of the command on the largest problem the engine takes
# (29 layers to 490 ft, diameters 1 to 30 ft, tip in sand: three t-z
# solutions per diameter), as ratios to `dravik --help`, the cost of starting
# the program at all:
#   dravik run            the analysis and its two graphs
#   dravik run --no-graphs
#   dravik plot           one graph of the run's plot data
#
#   bench/cli_run_bench.sh [BUILD_DIR]      (REPS=N for N repetitions, default 7)
#
# Medians of CPU time and wall time; the machine's load is printed first,
# since a shared machine's wall times say little without it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=$(cd "${1:-$here/../build}" && pwd)/bin
source "$here/timing.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bin/engine_settlement_bench" --write-data "$work/largest.dkd"
"$bin/dravik" run "$work/largest.dkd" >/dev/null

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) processors"
help="'$bin/dravik' --help"
time_pair "run" "'$bin/dravik' run '$work/largest.dkd'" "--help" "$help"
time_pair "run --no-graphs" "'$bin/dravik' run --no-graphs '$work/largest.dkd'" "--help" "$help"
time_pair "plot combined" "'$bin/dravik' plot '$work/largest.dkd' --graph combined --out '$work/g.png'" \
    "--help" "$help"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
