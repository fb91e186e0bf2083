#!/usr/bin/env bash
# Configures and builds into $BUILD_DIR (default build); SANITIZE=ON adds ASan and UBSan.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build}
launcher=()
if command -v ccache >/dev/null; then
  # Relative paths in the cache key let a fresh clone in another folder reuse earlier builds.
  export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=true
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$build_dir" -G Ninja "${launcher[@]}" -DSANITIZE="${SANITIZE:-OFF}" >/dev/null
cmake --build "$build_dir" -j "$(nproc)"
