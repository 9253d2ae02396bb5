# Timing of whole commands for the bench scripts (sourced, not run): each
# command is run REPS times in turn with the others, A B A B ..., so that a
# drift of the machine's speed meets every command alike, and the medians of
# CPU time (user + system) and of wall time are reported with their ratios.
#
#   time_pair NAME_A 'COMMAND A' NAME_B 'COMMAND B'
#
# Commands run through `bash -c`; their output is thrown away. REPS (default
# 7) sets the repetitions; one run of each command before them is not counted.

REPS=${REPS:-7}

# One run of a command: "wall cpu" seconds on standard output.
time_once() {
    local out
    out=$(mktemp)
    /usr/bin/time -f '%e %U %S' -o "$out" bash -c "$1" >/dev/null 2>&1 || true
    awk 'END { printf "%s %.3f\n", $1, $2 + $3 }' "$out"
    rm -f "$out"
}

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
    printf '%-28s cpu %7.3f s  wall %7.3f s   (median of %d)\n' "$name_a" \
        "$(cut -d' ' -f2 "$runs_a" | median)" "$(cut -d' ' -f1 "$runs_a" | median)" "$REPS"
    printf '%-28s cpu %7.3f s  wall %7.3f s\n' "$name_b" \
        "$(cut -d' ' -f2 "$runs_b" | median)" "$(cut -d' ' -f1 "$runs_b" | median)"
    printf '%-28s cpu %7.2f x  wall %7.2f x   (median of the pairs)\n' "$name_a / $name_b" \
        "$(median <"$ratios_cpu")" "$(median <"$ratios_wall")"
    rm -f "$runs_a" "$runs_b" "$ratios_cpu" "$ratios_wall"
}
