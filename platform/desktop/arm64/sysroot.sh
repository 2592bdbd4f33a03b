#!/usr/bin/env bash
# Unpacks Debian's arm64 builds of the libraries the game links (SQLite,
# tinyxml2) into a sysroot folder, beside the architecture-free headers it
# takes from the desktop's packages (stb, nlohmann/json). Nothing is installed
# into the system, so the machine's own packages are never touched.
#   sysroot.sh DIR
set -euo pipefail
dir=$(realpath -m "$1")
mkdir -p "$dir/debs"
cd "$dir/debs"
packages=(libsqlite3-0:arm64 libsqlite3-dev:arm64 libtinyxml2-9:arm64 libtinyxml2-dev:arm64)
if ! ls ./*.deb >/dev/null 2>&1; then
  if ! apt-cache show libsqlite3-0:arm64 >/dev/null 2>&1; then
    dpkg --print-foreign-architectures | grep -qx arm64 || dpkg --add-architecture arm64
    apt-get update -q >/dev/null
  fi
  apt-get download "${packages[@]}" 2>/dev/null
fi
for deb in ./*.deb; do dpkg -x "$deb" "$dir"; done

mkdir -p "$dir/usr/include" "$dir/usr/share/cmake"
ln -sfn /usr/include/stb "$dir/usr/include/stb"
ln -sfn /usr/include/nlohmann "$dir/usr/include/nlohmann"
rm -rf "$dir/usr/share/cmake/nlohmann_json"
cp -r /usr/share/cmake/nlohmann_json "$dir/usr/share/cmake/"
