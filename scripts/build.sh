#!/usr/bin/env bash
# Configures and builds into $BUILD_DIR (default build); SANITIZE=ON adds ASan and UBSan.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build}
launcher=(); command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$build_dir" -G Ninja "${launcher[@]}" -DSANITIZE="${SANITIZE:-OFF}" >/dev/null
cmake --build "$build_dir" -j "$(nproc)"
