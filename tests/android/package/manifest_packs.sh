#!/usr/bin/env bash
# The app's manifest and resources packed by aapt against the real framework
# resources: every attribute, theme item and resource the manifest names
# must exist there. The package name is the one the phone build's namespace
# gives the manifest.
#   manifest_packs.sh AAPT FRAMEWORK_RES_APK MANIFEST APP_RES GENERATED_RES
set -euo pipefail
aapt=$1 framework=$2 manifest=$3 res=$4 generated=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sed 's|<manifest |<manifest package="com.Quillfern.Dunmarrow" |' "$manifest" >"$work/AndroidManifest.xml"
"$aapt" package -f -M "$work/AndroidManifest.xml" -S "$res" -S "$generated" --auto-add-overlay \
  -I "$framework" -F "$work/app.apk"
badging=$("$aapt" dump badging "$work/app.apk")

fail() { echo "manifest_packs: $*" >&2; echo "$badging" >&2; exit 1; }
grep -q "^application-label:'Dunmarrow'" <<<"$badging" || fail "no label"
grep -q "^launchable-activity: name='com.Quillfern.Dunmarrow.Dunmarrow'" <<<"$badging" || fail "no launcher activity"
# The icon in every density a launcher picks from, and the adaptive one.
for density in 160 240 320 480 640; do
  grep -q "^application-icon-$density:'res/mipmap-" <<<"$badging" || fail "no icon for density $density"
done
"$aapt" list "$work/app.apk" | grep -q '^res/mipmap-anydpi-v26/ic_launcher.xml$' || fail "no adaptive icon"
for layer in background foreground; do
  for folder in mdpi hdpi xhdpi xxhdpi xxxhdpi; do
    "$aapt" list "$work/app.apk" | grep -q "^res/mipmap-$folder-v4/ic_launcher_$layer.png$" ||
      fail "no $layer layer in $folder"
  done
done
echo "manifest_packs: packed with the icon in every density"
