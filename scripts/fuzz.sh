#!/usr/bin/env bash
# Fuzzes the form reader and the CSV reader with clang's libFuzzer, under AddressSanitizer and
# UndefinedBehaviorSanitizer (tests/fuzz/formreader_fuzz.cpp, csvreader_fuzz.cpp). Not part of
# CI's run.
#
#   scripts/fuzz.sh [SECONDS]        run each target for SECONDS (default 300)
#
# Builds build-fuzz/ with clang, seeds the corpora from the suite's own forms (the demo's form
# file and the forms in tests/fuzz/formcorpus) and CSV files (tests/fuzz/csvcorpus), and keeps
# the corpora between runs. A finding (the input that crashed, hung or, for a form, did not read
# back) is written to build-fuzz/findings/ and the script exits non-zero.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-300}
if ! command -v clang++ >/dev/null; then
    echo "fuzz.sh: clang++ is not installed (apt-get install clang)" >&2
    exit 1
fi
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DPIVRA_FUZZ=ON \
    -DCMAKE_CXX_COMPILER_LAUNCHER="$(command -v ccache || true)" \
    -DPIVRA_BUILD_TESTS=OFF -DPIVRA_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build build-fuzz --target pivra_form_fuzz pivra_csv_fuzz -j "${PIVRA_JOBS:-3}"

mkdir -p build-fuzz/form-corpus build-fuzz/csv-corpus build-fuzz/findings
cp src/demo/mainform.form build-fuzz/form-corpus/demo-mainform.form
cp tests/fuzz/formcorpus/*.form build-fuzz/form-corpus/
cp tests/fuzz/csvcorpus/*.csv build-fuzz/csv-corpus/
# Qt's own allocations at exit are not the readers' leaks.
export ASAN_OPTIONS=detect_leaks=0:allocator_may_return_null=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Each target runs its time even when the one before it found something.
status=0
for target in form csv; do
    extra=()
    [[ $target == form ]] && extra=(-dict=tests/fuzz/form.dict)
    echo "fuzz.sh: pivra_${target}_fuzz for ${seconds} s"
    "build-fuzz/tests/fuzz/pivra_${target}_fuzz" -max_total_time="$seconds" -timeout=10 \
        -rss_limit_mb=4096 "${extra[@]}" -artifact_prefix="build-fuzz/findings/${target}-" \
        -print_final_stats=1 "build-fuzz/${target}-corpus" || status=1
done
if [[ $status != 0 ]]; then
    echo "fuzz.sh: findings in build-fuzz/findings/" >&2
fi
exit "$status"
