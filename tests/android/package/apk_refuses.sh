#!/usr/bin/env bash
# ./run apk without the SDK, without the NDK or without the generated assets
# says so in one line and fails, before anything is built.
#   apk_refuses.sh SOURCE_DIR
set -uo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
expect() {  # expect WHAT PATTERN COMMAND...
  local what=$1 pattern=$2
  shift 2
  local out rc
  out=$("$@" 2>&1)
  rc=$?
  if [ $rc -eq 0 ] || [ "$(wc -l <<<"$out")" -ne 1 ] || ! grep -q "$pattern" <<<"$out"; then
    echo "apk_refuses: $what: exit $rc, said: $out" >&2
    failures=$((failures + 1))
  fi
}
expect "no SDK" "set ANDROID_HOME" env -u ANDROID_HOME -u ANDROID_SDK_ROOT "$source_dir/run" apk
mkdir -p "$work/sdk"
expect "no NDK" "no NDK 28" env -u ANDROID_HOME ANDROID_SDK_ROOT="$work/sdk" "$source_dir/run" apk
mkdir -p "$work/sdk/ndk/$(sed -n "s/^ *ndkVersion '\(.*\)'/\1/p" "$source_dir/platform/android/app/build.gradle")"
expect "no assets" "generated assets are missing" env ANDROID_HOME="$work/sdk" \
  "$source_dir/platform/android/build-apk.sh" "$work/empty-build"
[ $failures -eq 0 ] && echo "apk_refuses: every missing piece named in one line"
exit $((failures > 0))
