#!/usr/bin/env bash
# Unpacks the C and C++ sources the browser build compiles itself (SQLite,
# tinyxml2) from Debian's source packages into DIR, and makes SQLite's
# single-file source from them. apt works on a private list and cache of its
# own under DIR, so the machine's sources and package lists are never touched.
#   sources.sh DIR
set -euo pipefail
dir=$(realpath -m "$1")
[ -f "$dir/sqlite3.c" ] && [ -f "$dir/tinyxml2.cpp" ] && exit 0
mkdir -p "$dir/apt/lists/partial" "$dir/apt/cache/archives/partial" "$dir/unpack"
# The same mirror and release as the machine's own binary packages.
release=$(. /etc/os-release && echo "$VERSION_CODENAME")
cat >"$dir/apt/sources.list" <<LIST
deb-src http://deb.debian.org/debian $release main
deb-src http://deb.debian.org/debian-security $release-security main
LIST
apt_private=(-o "Dir::Etc::SourceList=$dir/apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
             -o "Dir::State::Lists=$dir/apt/lists" -o "Dir::Cache=$dir/apt/cache")
# apt's download user cannot write into a folder root made.
[ "$(id -u)" -eq 0 ] && apt_private+=(-o APT::Sandbox::User=root)
apt-get "${apt_private[@]}" update -q >/dev/null
cd "$dir/unpack"
apt-get "${apt_private[@]}" source --download-only -q sqlite3 tinyxml2 >/dev/null
for tarball in sqlite3_*.orig.tar.xz tinyxml2_*.orig.tar.xz; do tar xf "$tarball"; done

cp tinyxml2-*/tinyxml2.cpp tinyxml2-*/tinyxml2.h "$dir/"
# SQLite's source tree makes its single-file form with its own tools (tclsh).
mkdir -p sqlite-build
cd sqlite-build
../sqlite3-*/configure --disable-tcl >/dev/null
make -j"$(nproc)" sqlite3.c sqlite3.h >/dev/null
cp sqlite3.c sqlite3.h "$dir/"
