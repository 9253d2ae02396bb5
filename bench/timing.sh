# Timing of whole commands for the bench scripts (sourced, not run): each
# command is run REPS times in turn with the others, A B A B ..., so that a
# drift of the machine's speed meets every command alike, and the medians of
# CPU time and of wall time are reported with their ratios.
#
#   time_pair NAME_A 'COMMAND A' NAME_B 'COMMAND B'
#
# A plain command runs on its own, one with shell syntax (; & |) through
# `bash -c`; their output is thrown away. REPS (default 7) sets the
# repetitions; one run of each command before them is not counted.

REPS=${REPS:-7}

# One run of a command: "wall cpu" seconds on standard output. The CPU time
# is perf's task clock where perf can count it (to the microsecond; the
# command `--help` takes some 20 to 30 ms, and /usr/bin/time counts in steps
# of 10 ms), user + system time of /usr/bin/time otherwise. The wall time is
# the clock around the command; with perf, around a second run of it on its
# own (perf's own start would count otherwise).
time_once() {
    local out start end cpu
    out=$(mktemp)
    if [ "$use_perf" = 1 ]; then
        if [[ "$1" =~ [\;\&\|] ]]; then
            perf stat -x, -e task-clock -o "$out" bash -c "$1" >/dev/null 2>&1 || true
        else
            # A plain command is counted alone, without a shell around it.
            eval "perf stat -x, -e task-clock -o '$out' -- $1" >/dev/null 2>&1 || true
        fi
        cpu=$(awk -F, '/task-clock/ { printf "%.6f", $1 / 1000 }' "$out")
        start=$(date +%s%N)
        if [[ "$1" =~ [\;\&\|] ]]; then bash -c "$1" >/dev/null 2>&1 || true; else eval "$1" >/dev/null 2>&1 || true; fi
        end=$(date +%s%N)
        awk -v wall=$(((end - start) / 1000)) -v cpu="$cpu" 'BEGIN { printf "%.6f %s\n", wall / 1e6, cpu }'
    else
        start=$(date +%s%N)
        /usr/bin/time -f '%e %U %S' -o "$out" bash -c "$1" >/dev/null 2>&1 || true
        end=$(date +%s%N)
        awk -v wall=$(((end - start) / 1000)) 'END { printf "%.6f %.3f\n", wall / 1e6, $2 + $3 }' "$out"
    fi
    rm -f "$out"
}

# perf counts the task clock here (it may be missing or forbidden).
use_perf=0
if command -v perf >/dev/null 2>&1 && perf stat -x, -e task-clock -o /dev/null true >/dev/null 2>&1; then
    use_perf=1
fi

median() {
    sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.3f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

time_pair() {
    local name_a=$1 cmd_a=$2 name_b=$3 cmd_b=$4
    local runs_a runs_b ratios_cpu ratios_wall line_a line_b
    runs_a=$(mktemp) runs_b=$(mktemp) ratios_cpu=$(mktemp) ratios_wall=$(mktemp)
    time_once "$cmd_a" >/dev/null
    time_once "$cmd_b" >/dev/null
    for _ in $(seq "$REPS"); do
        line_a=$(time_once "$cmd_a")
        line_b=$(time_once "$cmd_b")
        echo "$line_a" >>"$runs_a"
        echo "$line_b" >>"$runs_b"
        awk -v a="$line_a" -v b="$line_b" 'BEGIN { split(a, x); split(b, y);
            if (y[2] > 0) print x[2] / y[2]; else print 0 }' >>"$ratios_cpu"
        awk -v a="$line_a" -v b="$line_b" 'BEGIN { split(a, x); split(b, y);
            if (y[1] > 0) print x[1] / y[1]; else print 0 }' >>"$ratios_wall"
    done
    printf '%-28s cpu %7.4f s  wall %7.4f s   (median of %d)\n' "$name_a" \
        "$(cut -d' ' -f2 "$runs_a" | median)" "$(cut -d' ' -f1 "$runs_a" | median)" "$REPS"
    printf '%-28s cpu %7.4f s  wall %7.4f s\n' "$name_b" \
        "$(cut -d' ' -f2 "$runs_b" | median)" "$(cut -d' ' -f1 "$runs_b" | median)"
    printf '%-28s cpu %7.2f x  wall %7.2f x   (median of the pairs)\n' "$name_a / $name_b" \
        "$(median <"$ratios_cpu")" "$(median <"$ratios_wall")"
    rm -f "$runs_a" "$runs_b" "$ratios_cpu" "$ratios_wall"
}
