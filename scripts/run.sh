#!/usr/bin/env bash
# Installs the dependencies, builds the game with the debug preset and starts it; the arguments go
# to the game. Without --frames or --seconds it runs until interrupted (Ctrl+C), then saves.
# Usage: scripts/run.sh [--desktop] [--data-dir <path>] [--frames N] [--seconds S]
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake --preset debug
cmake --build --preset debug --target tillstorm -j "$(nproc)"
exec build/debug/app/tillstorm "$@"
