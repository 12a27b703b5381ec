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
#                                     the orders read as CSV (10M orders: MB/s, and pivra cube
#                                     --csv against a bare split-and-parse loop, with its peak
#                                     memory against the columns)
#   scripts/bench.sh tablescan        one of them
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
[[ ${#which[@]} -gt 0 ]] || which=(tablescan groupingstore cubebuild cubecli csvread pivotsource viewexport gridpaint graph demo)

# With the widgets: the grid and graph benchmarks paint offscreen, with no display.
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DPIVRA_CORE_ONLY=OFF >/dev/null
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
targets=()
for name in "${which[@]}"; do targets+=("${name}_bench"); done
cmake --build build-bench -j "$(nproc)" --target "${targets[@]}"
for name in "${which[@]}"; do
    echo "== ${name}"
    "build-bench/bench/${name}_bench" "${extra[@]}"
done
