#!/usr/bin/env bash
# Checks that every quoted include of src/ goes down the chain of layers (or stays in its own
# folder), and that no source or test includes by a relative path:
#
#   platform -> arrays -> dimmap -> engine -> cube -> query -> source -> sample -> ui -> chart
#   -> grid | pivot | graph | editor -> cli -> demo
#
# grid, pivot, graph and editor stand side by side: none includes another. Prints each include
# that breaks the chain with its file and line, and exits 1 when there is one.
#
#   scripts/check-includes.sh [ROOT]      (ROOT defaults to the repository)
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}

awk '
BEGIN {
  # Each folder'"'"'s place in the chain; grid, pivot, graph and editor share one.
  split("platform arrays dimmap engine cube query source sample ui chart", chain, " ")
  for (i = 1; i in chain; i++) rank[chain[i]] = i
  rank["grid"] = rank["pivot"] = rank["graph"] = rank["editor"] = i
  rank["cli"] = i + 1
  rank["demo"] = i + 2
}
FNR == 1 {
  path = FILENAME; sub(/^.*\/(src|tests)\//, "", path)
  folder = path; sub(/\/.*$/, "", folder)
  in_src = (FILENAME ~ /\/src\//)
}
/^[ \t]*#[ \t]*include[ \t]*"/ {
  target = $0; sub(/^[^"]*"/, "", target); sub(/".*$/, "", target)
  if (target ~ /(^|\/)\.\.\//) {
    printf "%s:%d: relative include \"%s\": include by the path from src/\n", FILENAME, FNR, target
    bad = 1; next
  }
  if (!in_src) next
  # The generated headers (pivra/version.h, pivra/core_export.h, ...) are everyone'"'"'s.
  if (target ~ /^pivra\/[^\/]+$/) next
  if (target ~ /^pivra\//) {
    printf "%s:%d: \"%s\": include the suite'"'"'s headers by the path from src/\n", FILENAME, FNR, target
    bad = 1; next
  }
  up = target; sub(/\/.*$/, "", up)
  if (up == folder || target !~ /\//) next
  if (!(up in rank)) {
    printf "%s:%d: \"%s\" names no folder of src/\n", FILENAME, FNR, target; bad = 1; next
  }
  if (!(folder in rank)) next
  if (rank[up] >= rank[folder]) {
    printf "%s:%d: %s includes \"%s\": %s is not below %s\n", FILENAME, FNR, folder, target, up, folder
    bad = 1
  }
}
END { exit bad }
' $(find "$root/src" "$root/tests" -name '*.h' -o -name '*.cpp' | sort)
