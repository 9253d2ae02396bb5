#!/usr/bin/env bash
# Many borings in one command: 100 copies of the example projects spread over
# 10 folders, analysed by one `dravik run ... --jobs 2` against a shell loop
# of single runs of the same files (graphs drawn in both).
#
#   bench/run_many_bench.sh [BUILD_DIR]      (REPS=N for N repetitions, default 3)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=$(cd "${1:-$here/../build}" && pwd)/bin
examples=$here/../examples
REPS=${REPS:-3}
source "$here/timing.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mapfile -t projects < <(ls "$examples"/*.dkd)
files=()
for k in $(seq 0 99); do
    folder=$work/folder$((k % 10))
    mkdir -p "$folder"
    project=${projects[$((k % ${#projects[@]}))]}
    copy=$folder/$(basename "$project" .dkd)_$k.dkd
    cp "$project" "$copy"
    files+=("$copy")
done
printf '%s\n' "${files[@]}" >"$work/list"

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) processors"
time_pair "loop of 100 single runs" "while read -r f; do '$bin/dravik' run \"\$f\"; done <'$work/list'" \
    "run of 100 --jobs 2" "xargs -d '\n' -a '$work/list' sh -c 'exec \"\$0\" run \"\$@\" --jobs 2' '$bin/dravik'"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
