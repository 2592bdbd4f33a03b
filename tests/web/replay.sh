#!/usr/bin/env bash
# The scenario scripts on the machine's own headless runner and on its
# WebAssembly build under Node: traces and dumps must be byte for byte the same.
#   replay.sh NATIVE_RUNNER WASM_RUNNER_JS ASSET_DIR SOURCE_DIR
set -euo pipefail
native=$1 wasm=$2 assets=$3 source=$4
# Node's own fetch cannot load a file path, which emscripten's loader tries first.
exec "$(dirname "$0")/../support/replay_beside_native.sh" "$native" "$assets" "$source" wasm \
  node --no-experimental-fetch "$wasm"
