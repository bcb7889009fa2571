#!/usr/bin/env bash
# Installs the Debian 12 packages the game and its tests need, skipping those present.
#   scripts/deps.sh         the desktop game, its tests and tools, and the world board's
#                           server (HTTP, SQLite, PostgreSQL with a server for its tests)
#                           and the game's client of it (libcurl)
#   scripts/deps.sh --web   also the web build and its browser test: Emscripten, the tools
#                           that fetch and unpack Debian's source packages of SDL2 and Bullet,
#                           Chromium and the DevTools protocol's WebSocket client
set -euo pipefail
packages=(cmake g++ make pkg-config googletest libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libbullet-dev libsdl2-dev libepoxy-dev libopenal-dev libstb-dev
  fonts-dejavu-core xvfb xauth clang dpkg-dev desktop-file-utils python3 valgrind
  libcpp-httplib-dev libsqlite3-dev libpqxx-dev libpq-dev libssl-dev postgresql
  libcurl4-openssl-dev)
if [[ ${1:-} == --web ]]; then
  packages+=(emscripten xz-utils debian-archive-keyring chromium python3-websocket)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [[ $(id -u) -ne 0 ]] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
