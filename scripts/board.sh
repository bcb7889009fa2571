#!/usr/bin/env bash
# Installs what is missing, builds the world board's server into build/, and starts it on
# the loopback with its SQLite store under build/board-data/ and, when the web build is
# there (scripts/web.sh --build), the page served from build-web/ on the same address.
#   scripts/board.sh [ringwake-board options]   e.g. --listen 127.0.0.1:8080 --workers 4
# Ctrl-C stops it; the store keeps every player and run for the next start.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target ringwake-board
mkdir -p build/board-data
args=(--db sqlite:build/board-data/board.db)
if [[ -f build-web/index.html ]]; then
  args+=(--web build-web)
fi
exec build/ringwake-board "${args[@]}" "$@"
