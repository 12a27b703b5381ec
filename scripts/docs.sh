#!/usr/bin/env bash
# Builds the API reference of the public headers with Doxygen (docs/Doxyfile) into
# build/docs/html/ (or OUT), then lists the public classes that have no comment. The list is for
# reading, not a failure: the script fails only when Doxygen does.
#
#   scripts/docs.sh [OUT]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-$root/build/docs}")
mkdir -p "$out"
version=$(sed -n 's/^project(Pivra VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
PIVRA_SOURCE=$root PIVRA_DOCS_OUT=$out PIVRA_VERSION=$version doxygen "$root/docs/Doxyfile"
echo "docs: $out/html/index.html"
undocumented=$(grep -E "warning: (Compound|class|struct) .* is not documented" "$out/warnings.txt" |
               sed -E 's/.*(Compound|class|struct) ([^ ]+) is not documented.*/\2/' | sort -u || true)
if [[ -n "$undocumented" ]]; then
  echo "docs: public classes without a comment ($(wc -l <<<"$undocumented")):"
  sed 's/^/  /' <<<"$undocumented"
fi
