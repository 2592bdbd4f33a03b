#!/usr/bin/env bash
# Cross-builds the engine, the game and the SDL-free headless runner for
# arm64 into BUILD_DIR/build, with Debian's arm64 libraries unpacked into
# BUILD_DIR/sysroot (sysroot.sh makes it; ./run does before the tests).
# Needs crossbuild-essential-arm64.
#   cross-build.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$(realpath "$1")
build_dir=$(realpath -m "$2")
here=$(dirname "$(realpath "$0")")
if [ ! -f "$build_dir/sysroot/.complete" ]; then
  echo "cross-build.sh: no arm64 sysroot in $build_dir/sysroot; $here/sysroot.sh $build_dir/sysroot makes it" >&2
  exit 1
fi
export PKG_CONFIG_LIBDIR=$build_dir/sysroot/usr/lib/aarch64-linux-gnu/pkgconfig
export PKG_CONFIG_SYSROOT_DIR=$build_dir/sysroot
if [ ! -f "$build_dir/build/build.ninja" ]; then
  cmake -S "$source_dir" -B "$build_dir/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_TOOLCHAIN_FILE="$here/toolchain.cmake" -DDUNMARROW_ARM64_SYSROOT="$build_dir/sysroot" \
    -DDUNMARROW_RUNNER_ONLY=ON >/dev/null
fi
cmake --build "$build_dir/build" --target dunmarrow-headless
