#!/usr/bin/env bash
# Builds and runs the demo: installs what is missing, configures and builds pivra-demo, and runs
# it over the tables in PIVRA_DATA (default <repo>/data, git-ignored); a missing orders.DB is made
# from the sample orders on the first start.
#
#   scripts/demo.sh [--screenshot FILE] [ARGS...]
#
# --screenshot FILE writes the demo's window to FILE as PNG once the cube is built and the grid and
# chart have painted, then exits; it needs no display (it runs offscreen unless QT_QPA_PLATFORM
# chooses a platform). ARGS go to pivra-demo (e.g. --form FILE).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

shot=""
args=()
while [[ $# -gt 0 ]]; do
  case "$1" in
    --screenshot)
      [[ $# -ge 2 ]] || { echo "demo: --screenshot needs a file name" >&2; exit 2; }
      # Relative to where the caller stands, not to the repository.
      shot=$(realpath -m -- "$2")
      shift 2 ;;
    *)
      args+=("$1")
      shift ;;
  esac
done

if [[ -z "$shot" && -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
  cat >&2 <<'TEXT'
demo: there is no display to open the demo's window on. Either
  - run it under a virtual display:   xvfb-run -a scripts/demo.sh
  - or write a picture of it instead: scripts/demo.sh --screenshot demo.png
TEXT
  exit 2
fi

cd "$root"
scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target pivra-demo

export PIVRA_DATA="${PIVRA_DATA:-$root/data}"
if [[ -n "$shot" ]]; then
  export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
  exec build/src/pivra-demo --screenshot "$shot" ${args[@]+"${args[@]}"}
fi
exec build/src/pivra-demo ${args[@]+"${args[@]}"}
