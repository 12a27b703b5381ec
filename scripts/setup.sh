#!/usr/bin/env bash
# Installs every Debian package the project needs that is missing. Quick and silent when all are
# there already; needs root (or sudo) only when something has to be installed.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-charts-dev qt6-svg-dev libqt6opengl6-dev libgl-dev
  qt6-tools-dev qt6-l10n-tools python3
  libsqlite3-dev libpq-dev libpg-query-dev libxlsxwriter-dev libutf8proc-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  postgresql xvfb fonts-noto-cjk python3-openpyxl poppler-utils locales
  sqlite3 qt6-declarative-dev qml6-module-qtquick qml6-module-qtqml-workerscript
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
sudo=""
[[ $(id -u) -eq 0 ]] || sudo="sudo"
if [[ ${#missing[@]} -gt 0 ]]; then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The locales the command-line tests run pivra under (its --raw output must not change with them).
for locale in de_DE zh_TW; do
  if ! locale -a 2>/dev/null | grep -qi "^${locale}\.utf-\?8$"; then
    echo "setup: generating the locale ${locale}.UTF-8"
    $sudo localedef -i "$locale" -f UTF-8 "${locale}.UTF-8"
  fi
done
