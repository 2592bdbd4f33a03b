#!/usr/bin/env bash
# The phone's library, cross-built for arm64 with Debian's cross toolchain
# against Debian's copies of the NDK's headers, has every LOAD segment aligned
# to 16 KB (0x4000), as phones with 16 KB pages need. It reuses the arm64
# build's sysroot (build-arm64/sysroot) and builds in build-arm64/phone.
# Exit 77 (skipped) without the cross tools, the headers or the sysroot.
#   check.sh SOURCE_DIR ARM64_DIR JDK_INCLUDE_DIR
set -euo pipefail
source_dir=$(realpath "$1")
arm64=$(realpath -m "$2")
jdk_include=$3
for tool in aarch64-linux-gnu-g++ aarch64-linux-gnu-readelf flock; do
  command -v "$tool" >/dev/null || { echo "check: no $tool (./run arm64 installs the cross tools)"; exit 77; }
done
for header in /usr/include/android/android/asset_manager_jni.h /usr/include/GLES2/gl2.h "$jdk_include/jni.h"; do
  [ -f "$header" ] || { echo "check: no $header"; exit 77; }
done
mkdir -p "$arm64"
exec 9>"$arm64/phone.lock"
flock 9  # one build in the folder at a time

sysroot=$arm64/sysroot
[ -f "$sysroot/.complete" ] ||
  { echo "check: no arm64 sysroot in $sysroot (./run test and ./run arm64 fetch it)"; exit 77; }

# The NDK's headers as the phone build sees them, and nothing else of this
# machine's own include folder.
headers=$arm64/phone-headers
mkdir -p "$headers"
ln -sfn /usr/include/android/android "$headers/android"
ln -sfn /usr/include/GLES2 "$headers/GLES2"
ln -sfn /usr/include/KHR "$headers/KHR"
ln -sfn "$jdk_include/jni.h" "$headers/jni.h"
ln -sfn "$jdk_include/linux/jni_md.h" "$headers/jni_md.h"

export PKG_CONFIG_LIBDIR=$sysroot/usr/lib/aarch64-linux-gnu/pkgconfig
export PKG_CONFIG_SYSROOT_DIR=$sysroot
build=$arm64/phone
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$source_dir" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_TOOLCHAIN_FILE="$source_dir/platform/desktop/arm64/toolchain.cmake" -DDUNMARROW_ARM64_SYSROOT="$sysroot" \
    -DDUNMARROW_RUNNER_ONLY=ON -DDUNMARROW_PHONE_LIBRARY_CHECK=ON -DDUNMARROW_PHONE_CHECK_HEADERS="$headers" >/dev/null
fi
nice cmake --build "$build" --target dunmarrow -- -j8 >"$build/build.log" 2>&1 || { tail -30 "$build/build.log"; exit 1; }

library=$(find "$build" -name libdunmarrow.so | head -1)
segments=$(aarch64-linux-gnu-readelf -lW "$library")
aarch64-linux-gnu-readelf -hW "$library" | grep -q 'Machine: *AArch64' || { echo "check: $library is not arm64"; exit 1; }
loads=$(grep -E '^ *LOAD ' <<<"$segments")
echo "$loads"
[ -n "$loads" ] || { echo "check: no LOAD segment"; exit 1; }
if awk '$NF != "0x4000" { bad = 1 } END { exit !bad }' <<<"$loads"; then
  echo "check: a LOAD segment of $library is not aligned to 16 KB"
  exit 1
fi
echo "check: every LOAD segment of the arm64 library is aligned to 0x4000"
