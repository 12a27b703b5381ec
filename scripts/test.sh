#!/usr/bin/env bash
# Installs what is missing, checks that the translations are complete, builds everything (shared
# libraries), runs every test, installs the build to a temporary prefix and builds and runs the
# examples against it (scripts/test-install.sh); then builds the core tests again, static, with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs them too. Exits non-zero on any failure.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

scripts/setup.sh

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

echo "== include check"
scripts/check-includes.sh
echo "== translation check"
scripts/check-translations.py

echo "== build"
# Shared libraries here, static ones in the sanitizer build: both kinds are built and tested.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_SHARED_LIBS=ON >/dev/null
cmake --build build -j "$jobs"
# A throwaway PostgreSQL server for the dataset tests of both runs; stopped on exit.
source scripts/test-postgres.sh
start_test_postgres
echo "== tests"
ctest --test-dir build --output-on-failure -j "$jobs"
echo "== sharded tests (three throwaway shards and a coordinator)"
scripts/sharded-postgres.sh run build/tests/pivra_cli_tests --gtest_filter='ShardedGrouping.*'

echo "== install and build the examples against the installed package"
scripts/test-install.sh build --subproject

echo "== sanitizer build (core and command-line tests)"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPIVRA_CORE_ONLY=ON -DPIVRA_SANITIZE=ON >/dev/null
cmake --build build-asan -j "$jobs" --target pivra_core_tests pivra_cli_tests pivra
echo "== sanitizer tests (core)"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 LSAN_OPTIONS=suppressions="$root/tests/lsan.supp" \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"
echo "== all tests passed"
