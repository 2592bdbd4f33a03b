#!/usr/bin/env bash
# Unpacks Debian's arm64 builds of the libraries the game links (SQLite,
# tinyxml2) into a sysroot folder, beside the architecture-free headers it
# takes from the desktop's packages (stb, nlohmann/json). The packages come
# through apt with a state and cache folder of the sysroot's own, set to arm64
# alone: the machine's architectures, package lists and installed packages
# are never touched, so any user can run it, and it needs no root.
#   sysroot.sh DIR
# DIR/.complete marks a finished sysroot; a second call does nothing.
set -euo pipefail
dir=$(realpath -m "$1")
[ -f "$dir/.complete" ] && exit 0
packages=(libsqlite3-0 libsqlite3-dev libtinyxml2-9 libtinyxml2-dev)
apt_dir=$(dirname "$dir")/apt
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$dir"
# The machine's own package sources, read as an arm64 machine's would be;
# downloads run as the calling user (root's sandbox user cannot write here).
apt=(apt-get -q -o "Dir::State=$apt_dir" -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::State::status=/dev/null"
     -o "Dir::Cache=$apt_dir/cache" -o APT::Architecture=arm64 -o APT::Architectures=arm64
     -o APT::Sandbox::User="$(id -un)")
if ! "${apt[@]}" update --error-on=any >"$apt_dir/update.log" 2>&1; then
  echo "sysroot.sh: cannot read the arm64 package lists (no network?):" >&2
  grep -E '^(E|W):' "$apt_dir/update.log" | head -3 >&2
  exit 1
fi
rm -rf "$apt_dir/debs"
mkdir -p "$apt_dir/debs"
if ! (cd "$apt_dir/debs" && "${apt[@]}" download "${packages[@]}" >"$apt_dir/download.log" 2>&1); then
  echo "sysroot.sh: cannot download ${packages[*]} for arm64:" >&2
  grep -E '^(E|W):' "$apt_dir/download.log" | head -3 >&2
  exit 1
fi
for deb in "$apt_dir"/debs/*.deb; do dpkg-deb -x "$deb" "$dir"; done

mkdir -p "$dir/usr/include" "$dir/usr/share/cmake"
ln -sfn /usr/include/stb "$dir/usr/include/stb"
ln -sfn /usr/include/nlohmann "$dir/usr/include/nlohmann"
rm -rf "$dir/usr/share/cmake/nlohmann_json"
cp -r /usr/share/cmake/nlohmann_json "$dir/usr/share/cmake/"
touch "$dir/.complete"
