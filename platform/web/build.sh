#!/usr/bin/env bash
# Builds targets of the browser build (emscripten) into BUILD_DIR/build, with
# the C sources it compiles itself unpacked into BUILD_DIR/sources. The page
# packs the generated assets of ASSET_DIR (a desktop build's assets/).
#   build.sh SOURCE_DIR BUILD_DIR ASSET_DIR TARGET...
set -euo pipefail
source_dir=$(realpath "$1")
build_dir=$(realpath -m "$2")
asset_dir=$(realpath -m "$3")
shift 3
here=$(dirname "$(realpath "$0")")
# Debian's emscripten finds its Node modules only here.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
"$here/sources.sh" "$build_dir/sources"
if [ ! -f "$build_dir/build/build.ninja" ]; then
  emcmake cmake -S "$source_dir" -B "$build_dir/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DDUNMARROW_WEB_SOURCES="$build_dir/sources" >/dev/null
fi
# Whichever desktop build made the assets, they are the same files.
grep -qx "DUNMARROW_WEB_ASSETS:PATH=$asset_dir" "$build_dir/build/CMakeCache.txt" ||
  cmake "$build_dir/build" -DDUNMARROW_WEB_ASSETS="$asset_dir" >/dev/null
cmake --build "$build_dir/build" --target "$@"
