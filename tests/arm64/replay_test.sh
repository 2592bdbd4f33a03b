#!/usr/bin/env bash
# The arm64 replay as a test: cross-builds the headless runner, then replays.
# What the test cannot run without is named in one line and the test is
# skipped (exit 77): the cross tools, qemu and sqlite3 are packages ./run
# installs, and the arm64 sysroot is what ./run test and ./run arm64 fetch.
#   replay_test.sh SOURCE_DIR NATIVE_RUNNER ASSET_DIR
set -euo pipefail
source=$1 native=$2 assets=$3
arm64_dir=$source/build-arm64
missing=()
for tool in aarch64-linux-gnu-g++ qemu-aarch64 sqlite3; do
  command -v "$tool" >/dev/null || missing+=("$tool")
done
[ -f "$arm64_dir/sysroot/.complete" ] || missing+=("the arm64 sysroot in $arm64_dir/sysroot")
if [ ${#missing[@]} -gt 0 ]; then
  list=$(printf '%s, ' "${missing[@]}")
  echo "skipped, missing ${list%, } (./run test installs the tools and fetches the sysroot)"
  exit 77
fi
# One cross build at a time in the shared folder, whoever else runs the test.
exec 9>"$arm64_dir/cross-build.lock"
flock 9
"$source/platform/desktop/arm64/cross-build.sh" "$source" "$arm64_dir" >"$arm64_dir/cross-build.log" 2>&1 ||
  { tail -30 "$arm64_dir/cross-build.log"; echo "the arm64 cross build failed (log: $arm64_dir/cross-build.log)"; exit 1; }
flock -u 9
"$source/tests/arm64/replay.sh" "$native" "$arm64_dir/build/dunmarrow-headless" "$arm64_dir/sysroot" "$assets" "$source"
