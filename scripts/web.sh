#!/usr/bin/env bash
# The web build: installs what is missing, builds the game for WebAssembly and WebGL2 into
# build-web/ (the page is build-web/index.html), then serves it on this machine and prints
# the address to open.
#   scripts/web.sh            build and serve (Ctrl-C stops the server)
#   scripts/web.sh --build    build only
#   scripts/web.sh --port N   serve on port N (default 8080)
set -euo pipefail
cd "$(dirname "$0")/.."
build_only=0
port=8080
while (($#)); do
  case $1 in
    --build) build_only=1 ;;
    --port) port=${2:?--port needs a number}; shift ;;
    *) echo "usage: scripts/web.sh [--build] [--port N]" >&2; exit 2 ;;
  esac
  shift
done
scripts/deps.sh --web
jobs=${JOBS:-$(nproc)}
# Debian's emcc runs its JavaScript tools on the system's node, whose modules live here.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
JOBS=$jobs scripts/web-libs.sh
# Tests, benchmarks and the desktop-only tools stay out; the page goes to build-web/ itself.
# It is the release build: the engine's invariant checks (RW_ASSERT) are compiled out.
# Node runs the icon painter at build time (emcmake's default node flags are too old for it).
emcmake cmake -S . -B build-web/cmake -DCMAKE_BUILD_TYPE=Release -DRINGWAKE_WERROR=ON \
  -DRINGWAKE_ASSERTS=OFF -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node)" \
  -DRINGWAKE_TESTS=OFF -DRINGWAKE_BENCH=OFF -DRINGWAKE_WEB_LIBS="$PWD/build-web/libs/prefix" \
  -DRINGWAKE_WEB_PAGE_DIR="$PWD/build-web" >/dev/null
cmake --build build-web/cmake -j"$jobs"
echo "The web build is in $PWD/build-web (index.html)."
((build_only)) && exit 0
echo "Serving it on this machine only; open the address below (Ctrl-C stops the server)."
exec python3 web/serve.py build-web --port "$port"
