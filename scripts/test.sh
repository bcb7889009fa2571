#!/usr/bin/env bash
# Installs what is missing, builds into build/, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh --web
jobs=$(nproc)
# Optimised without debug information: the sanitizer build below carries the line tables
# any report needs, and leaving them out here keeps a small CI machine's build short.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" \
  -DRINGWAKE_WERROR=ON >/dev/null
cmake --build build -j"$jobs"
# Among them the world board's tests on both stores: SQLite, and a PostgreSQL server the
# tests start from Debian's package in a temporary folder and stop (tests/board/PgCluster.h).
ctest --test-dir build --output-on-failure -j"$jobs"

# The web build (build-web/) in a real browser: headless Chromium with software WebGL plays
# the page as a player on a phone would, and a scripted scenario must end in the page as it
# does headless, and the page served by the real ringwake-board plays online
# (tests/web/browser_test.py; its screenshots go to build-web/test). Debian's own python3
# carries the DevTools protocol's WebSocket client.
JOBS=$jobs scripts/web.sh --build
/usr/bin/python3 tests/web/browser_test.py --page build-web --headless-game build/ringwake \
  --board build/ringwake-board

# The same engine, game and tests again with AddressSanitizer (leaks included) and
# UndefinedBehaviorSanitizer, into build-asan: every test, the scripted runs, the hostile
# files, the ad fault matrix and a short soak. Any report aborts its process, which fails
# its test and so the run. The window build and the benchmarks are left out: the window
# tests run in the normal build above, and a benchmark under a sanitizer measures nothing.
# -O1 with line tables keeps the build short on a small machine and the reports readable.
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRINGWAKE_WERROR=ON \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
  -DRINGWAKE_SANITIZE=ON -DRINGWAKE_BENCH=OFF -DRINGWAKE_WINDOW=OFF >/dev/null
cmake --build build-asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j"$jobs"

# Fuzzers (clang's libFuzzer, with address and undefined-behaviour sanitizers): each runs
# for a bounded time over its committed seed corpus; new inputs go to build/fuzz, never
# into the corpus. A crash, a hang or a sanitizer report fails the run.
if command -v clang++ >/dev/null; then
  cmake -S tests/fuzz -B build/fuzz -DCMAKE_CXX_COMPILER=clang++ >/dev/null
  cmake --build build/fuzz -j"$jobs"
  for fuzzer in scene prefs run saved; do
    mkdir -p "build/fuzz/work-$fuzzer"
    "build/fuzz/${fuzzer}_fuzz" -max_total_time=20 -timeout=5 -rss_limit_mb=2048 \
      -print_final_stats=1 "build/fuzz/work-$fuzzer" "tests/fuzz/corpus/$fuzzer"
  done
else
  echo "clang++ is not installed: the fuzzers were not run" >&2
  exit 1
fi
