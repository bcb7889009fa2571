#!/usr/bin/env bash
# The world board's figures (docs/board.md), on this machine over the loopback, each loop
# bounded: board reads per second and their latencies at 1, 16 and 128 clients on a course
# of 100,000 entries, and the cost of a read at the top, the middle and the end of that
# board, on SQLite and on a PostgreSQL started for the purpose in a temporary folder; then
# runs validated per second with one worker and with several. Prints markdown table rows
# with the processor, the cores and the load average before and after each part.
#   scripts/board-figures.sh [build-folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cmake --build "$build" -j"$(nproc)" --target board_figures ringwake-board ringwake >/dev/null
for store in sqlite postgresql; do
  "$build/bench/board/board_figures" --store "$store" --entries 100000 --seconds 5 2>/dev/null
done
echo "| store | workers | runs | took | runs/s | runs/s a worker |"
for workers in 1 4; do
  "$build/bench/board/board_figures" --validate 40 --workers "$workers" 2>/dev/null
done
