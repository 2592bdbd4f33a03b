#!/usr/bin/env bash
# Builds the app with Gradle: needs only the Android SDK (ANDROID_HOME or
# ANDROID_SDK_ROOT) with the NDK the app names, and the assets and launcher
# icon the desktop build generated (./run build). Each missing piece is one
# line and a failure, never an app built without it. Gradle is the wrapper's
# pinned distribution, checked against its SHA-256 before it runs.
#   build-apk.sh DESKTOP_BUILD_DIR [GRADLE_TASK...]
set -euo pipefail
here=$(dirname "$(realpath "$0")")
build=$(realpath -m "$1")
shift
[ $# -gt 0 ] || set -- assembleDebug

fail() { echo "apk: $*" >&2; exit 1; }

sdk=${ANDROID_HOME:-${ANDROID_SDK_ROOT:-}}
[ -n "$sdk" ] || fail "set ANDROID_HOME (or ANDROID_SDK_ROOT) to the Android SDK"
[ -d "$sdk" ] || fail "ANDROID_HOME/ANDROID_SDK_ROOT names $sdk, which is no folder"
ndk=$(sed -n "s/^ *ndkVersion '\(.*\)'/\1/p" "$here/app/build.gradle")
[ -d "$sdk/ndk/$ndk" ] || fail "no NDK $ndk in $sdk (sdkmanager --install 'ndk;$ndk')"
[ -f "$build/assets/manifest.txt" ] && [ -f "$build/android-res/mipmap-xxxhdpi/ic_launcher.png" ] ||
  fail "the generated assets are missing in $build (./run build makes them)"

if [ -x "$here/gradlew" ] && [ -f "$here/gradle/wrapper/gradle-wrapper.jar" ]; then
  exec "$here/gradlew" -p "$here" "$@"
fi
# No wrapper jar in the repository: the wrapper's own properties, fetched and
# checked as the wrapper would.
properties=$here/gradle/wrapper/gradle-wrapper.properties
url=$(sed -n 's/^distributionUrl=//p' "$properties" | sed 's/\\:/:/g')
sum=$(sed -n 's/^distributionSha256Sum=//p' "$properties")
name=$(basename "$url" .zip)
dists=${GRADLE_USER_HOME:-$HOME/.gradle}/wrapper/dists/$name/dunmarrow
if [ ! -x "$dists/${name%-bin}/bin/gradle" ]; then
  mkdir -p "$dists"
  curl -fsSL -o "$dists/$name.zip" "$url" || fail "cannot download $url"
  echo "$sum  $dists/$name.zip" | sha256sum -c --quiet - || fail "$url does not match its SHA-256 $sum"
  unzip -q -o "$dists/$name.zip" -d "$dists" && rm "$dists/$name.zip"
fi
exec "$dists/${name%-bin}/bin/gradle" -p "$here" "$@"
