#!/usr/bin/env bash
# Builds the benchmarks in release mode and runs them; each prints its ratio against a reference
# measured in the same run. Options after "--" go to every benchmark (e.g. -- --orders=200000).
#
#   scripts/bench.sh                  the table scan (1M orders), the grouping store (10M records),
#                                     the cube's build and totals from memory and `pivra cube` over
#                                     a file (10M orders each), and the pivot source's
#                                     republication and cell reads over a 1M-cell cube, the
#                                     grid's paint and relayout (1M cells against 1,000) and the
#                                     graph's refresh and grab, both offscreen, and the demo's
#                                     build in its progress window and `pivra-demo --screenshot`
#                                     (500,000 orders by default; --orders=10000000 for the full one)
#                                     the orders read as CSV (10M orders: MB/s in one pass on
#                                     one core and in parts, and pivra cube --csv on all
#                                     processors and with PIVRA_THREADS=1 against a bare
#                                     split-and-parse loop, with its peak memory against the
#                                     columns)
#   scripts/bench.sh drillthrough     the records behind a cell of a cube over the 10M orders
#                                     file (ReadRecordsOf) against the same statements stepped by
#                                     SQLite alone
#   scripts/bench.sh tablescan        one of them
#   scripts/bench.sh scaling          `pivra cube` over the orders file against the bare loop with
#                                     1, 2, 4, 8 and all processors (taskset; PIVRA_THREADS=1 as
#                                     well): the readers of rowid ranges against one core's loop
#   scripts/bench.sh rows             `pivra cube` per order at 1M, 10M and 30M orders
#   scripts/bench.sh months           the 3-dimension cube (CustNo x year x month) against the
#                                     2-dimension one and the bare loop
#   scripts/bench.sh highcard         20,000 customers x 365 days, both unbinned, against the bare
#                                     loop, with its peak memory
#   scripts/bench.sh servercube       `pivra cube` over a PostgreSQL table against the server's
#                                     own GROUP BY (a throwaway server when PIVRA_PG_CONNINFO is
#                                     not set)
#   scripts/bench.sh sharded          the same over orders sharded across three servers and a
#                                     coordinator (scripts/sharded-postgres.sh), against the
#                                     coordinator's own GROUP BY; SHARDED_ORDERS orders (10M)
#   scripts/bench.sh cubecli -- --orders=1000000      a quicker run
#
# cubecli and demo write their orders files once into build-bench/data and reuse them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

scripts/setup.sh
which=()
extra=()
while [[ $# -gt 0 ]]; do
    if [[ "$1" == "--" ]]; then shift; extra=("$@"); break; fi
    which+=("$1")
    shift
done
[[ ${#which[@]} -gt 0 ]] || which=(tablescan groupingstore cubebuild cubecli csvread pivotsource drillthrough viewexport gridpaint graph demo)

# With the widgets: the grid and graph benchmarks paint offscreen, with no display.
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DPIVRA_CORE_ONLY=OFF >/dev/null
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
targets=()
for name in "${which[@]}"; do
    case "$name" in
    scaling | rows | months | highcard) targets+=(cubecli_bench) ;;
    sharded) targets+=(servercube_bench pivra-sample-orders) ;;
    *) targets+=("${name}_bench") ;;
    esac
done
cmake --build build-bench -j "${BENCH_JOBS:-$(nproc)}" --target "${targets[@]}"

# The cube command over the orders file on the first N processors, for each N, and alone on
# one thread. Aims: at most 0.5 of the bare loop with 4 processors, 0.25 with 8 or more, 1.15 on
# one thread; peak memory below 150 MB.
# The processors this process may run on, one number a line.
usable_cpus() {
    local list range
    list=$(taskset -pc $$ | sed 's/.*: //')
    for range in ${list//,/ }; do
        if [[ $range == *-* ]]; then seq "${range%-*}" "${range#*-}"; else echo "$range"; fi
    done
}

run_scaling() {
    local all cpus usable
    mapfile -t usable < <(usable_cpus)
    all=${#usable[@]}
    echo "processors of this machine: $(grep -c ^processor /proc/cpuinfo), usable here: $all;" \
        "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
    for n in 1 2 4 8 "$all"; do
        [[ $n -le $all ]] || continue
        cpus=$(IFS=,; echo "${usable[*]:0:$n}")
        echo "-- $n processor(s) (taskset -c $cpus)"
        taskset -c "$cpus" build-bench/bench/cubecli_bench "${extra[@]}" | grep -E "^pivra cube|^median|^rounds"
    done
    echo "-- PIVRA_THREADS=1, all processors"
    PIVRA_THREADS=1 build-bench/bench/cubecli_bench "${extra[@]}" | grep -E "^pivra cube|^median|^rounds"
}

# The cost per order at three sizes (aim: the same within 20%).
run_rows() {
    for n in 1000000 10000000 30000000; do
        echo "-- $n orders"
        build-bench/bench/cubecli_bench --orders=$n "${extra[@]}" | grep -E "^pivra cube|^median|^rounds"
    done
}

for name in "${which[@]}"; do
    echo "== ${name}"
    case "$name" in
    scaling) run_scaling ;;
    rows) run_rows ;;
    months) # aim: the 3-dimension cube at most 1.2 times the 2-dimension one
        build-bench/bench/cubecli_bench --shape=months "${extra[@]}" | grep -E "^pivra cube|^median|^3-dim" ;;
    highcard) # aims: at most 3 times the bare loop, peak memory below 500 MB
        build-bench/bench/cubecli_bench --shape=days "${extra[@]}" | grep -E "^pivra cube|^median" ;;
    sharded) # aim: at most 1.5 times the coordinator's own GROUP BY
        orders=${SHARDED_ORDERS:-10000000}
        scripts/sharded-postgres.sh --orders "$orders" run \
            build-bench/bench/servercube_bench --loaded-table=orders --orders="$orders" "${extra[@]}"
        ;;
    servercube)
        if [[ -n "${PIVRA_PG_CONNINFO:-}" ]]; then
            build-bench/bench/servercube_bench "${extra[@]}"
        else
            scripts/test-postgres.sh run build-bench/bench/servercube_bench "${extra[@]}"
        fi
        ;;
    *) "build-bench/bench/${name}_bench" "${extra[@]}" ;;
    esac
done
