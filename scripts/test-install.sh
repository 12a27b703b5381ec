#!/usr/bin/env bash
# Installs a build of the suite to a temporary prefix, then configures, builds and runs against
# that prefix alone:
#   - examples/headless, whose totals are checked against SQLite's GROUP BY of the same table;
#   - examples/widgets, whose pivot panel must have its natural height in a QVBoxLayout;
#   - examples/model, whose QTableView and QML TableView must show the same rows and columns;
#   - tests/install/nameclash, a consumer with its own Exception, Variant and Now() that includes
#     every installed header.
# With --subproject it also builds tests/install/subproject, which takes a copy of the sources in
# with add_subdirectory and without GoogleTest, as static libraries: its programs check a cube
# and that a static Pivra::Widgets installs the cube editor by itself. Exits non-zero on any
# failure.
#
#   scripts/test-install.sh BUILD_DIR [--subproject]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:?usage: test-install.sh BUILD_DIR [--subproject]}")
subproject=${2:-}
jobs=${JOBS:-$(nproc)}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

fail() { echo "test-install: $*" >&2; exit 1; }

# Configures and builds the CMake project $1 in $work/$2 against the prefix alone.
build_project() {
  cmake -S "$1" -B "$work/$2" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$prefix" \
        "${@:3}" >"$work/$2.log" 2>&1 || { cat "$work/$2.log"; fail "$2 does not configure"; }
  cmake --build "$work/$2" -j "$jobs" >>"$work/$2.log" 2>&1 || { cat "$work/$2.log"; fail "$2 does not build"; }
}

echo "== install to a temporary prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
# The package names nothing of the source or build tree: it stands alone where it is copied.
if grep -rlI -e "$root" -e "$build" "$prefix"; then fail "the files above name the source or build tree"; fi
[[ -z $(find "$prefix/include" -name '*_p.h') ]] || fail "private headers were installed"

echo "== examples/headless"
db=$work/sales.db
sqlite3 "$db" "CREATE TABLE sales (Region TEXT, Product TEXT, Amount REAL);
  WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000)
  INSERT INTO sales SELECT
    CASE i % 5 WHEN 0 THEN 'North' WHEN 1 THEN 'South' WHEN 2 THEN 'East' WHEN 3 THEN 'West'
      ELSE 'Centre' END,
    CASE i % 3 WHEN 0 THEN 'Tea' WHEN 1 THEN 'Coffee' ELSE 'Cocoa' END,
    (i * 37 % 1000) / 4.0 FROM n;"
build_project "$root/examples/headless" headless
"$work/headless/pivra-headless" "$db" sales Region Amount Product >"$work/headless.out"
grep '^total ' "$work/headless.out" | sort >"$work/headless.totals"
sqlite3 -separator ' ' "$db" "SELECT 'total', Region, printf('%.2f', SUM(Amount)) FROM sales GROUP BY Region
  UNION ALL SELECT 'total', '*', printf('%.2f', SUM(Amount)) FROM sales;" | sort >"$work/sqlite.totals"
[[ -s "$work/sqlite.totals" ]] || fail "SQLite gave no totals"
diff "$work/sqlite.totals" "$work/headless.totals" || fail "the headless totals differ from SQLite's GROUP BY"
# The cross-tab: a row per product and the total row, each with a cell per region and the total.
[[ $(grep -vc '^total ' "$work/headless.out") -eq 4 ]] || { cat "$work/headless.out"; fail "the cross-tab has not 4 rows"; }

echo "== examples/widgets"
build_project "$root/examples/widgets" widgets
"$work/widgets/pivra-widgets" "$db" sales Region Amount Product --check >"$work/widgets.out"
read -r _ height hint < <(grep '^panel ' "$work/widgets.out")
[[ $height -gt 0 && $height -eq $hint ]] || fail "the panel is $height high in the layout, its natural height $hint"
grep -q '^grid rows [1-9]' "$work/widgets.out" || fail "the grid shows no rows"

echo "== examples/model"
build_project "$root/examples/model" model
QT_QUICK_BACKEND=software "$work/model/pivra-model" "$db" sales Region Amount Product --check >"$work/model.out"
table=$(sed -n 's/^table //p' "$work/model.out")
qml=$(sed -n 's/^qml //p' "$work/model.out")
[[ -n "$table" && "$table" == "$qml" && "$table" != "0 0" ]] || fail "QTableView has $table, QML's TableView $qml"

echo "== a consumer with its own Exception, Variant and Now()"
build_project "$root/tests/install/nameclash" nameclash
"$work/nameclash/nameclash" || fail "the name-clash consumer failed"

if [[ "$subproject" == "--subproject" ]]; then
  echo "== add_subdirectory without GoogleTest"
  # A copy of the tracked sources, as a clone would have them (no build folders).
  mkdir "$work/clone"
  (cd "$root" && git ls-files -z | xargs -0 cp --parents -t "$work/clone")
  # Static libraries, the widgets too: their automatic services must bring the cube editor.
  build_project "$root/tests/install/subproject" subproject -DPIVRA_SOURCE_DIR="$work/clone"
  "$work/subproject/subproject" || fail "the subproject's program failed"
  "$work/subproject/subproject-widgets" || fail "the static widgets did not install the cube editor"
fi
echo "== install tests passed"
