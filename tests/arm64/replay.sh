#!/usr/bin/env bash
# The scenario scripts on the machine's own headless runner and on the arm64
# one under qemu: traces and dumps must be byte for byte the same.
#   replay.sh NATIVE_RUNNER ARM64_RUNNER ARM64_SYSROOT ASSET_DIR SOURCE_DIR
set -euo pipefail
native=$1 arm64=$2 sysroot=$3 assets=$4 source=$5
exec "$(dirname "$0")/../support/replay_beside_native.sh" "$native" "$assets" "$source" arm64 \
  qemu-aarch64 -L /usr/aarch64-linux-gnu -E "LD_LIBRARY_PATH=$sysroot/usr/lib/aarch64-linux-gnu" "$arm64"
