# Timing helpers the benchmark scripts share; source it (POSIX sh).
#   once_us COMMAND...         wall time of one run in microseconds (output discarded)
#   median_us RUNS COMMAND...  median wall time of RUNS runs in microseconds
#   median                     the median of the numbers on standard input, one a line

once_us() {
    _start=$(date +%s%N)
    "$@" >/dev/null 2>&1
    _end=$(date +%s%N)
    echo $(( (_end - _start) / 1000 ))
}

median() {
    sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'
}

median_us() {
    _runs=$1
    shift
    _i=0
    while [ "$_i" -lt "$_runs" ]; do
        once_us "$@"
        _i=$((_i + 1))
    done | median
}
