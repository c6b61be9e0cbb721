#!/usr/bin/env bash
# Builds the browser build's compiled dependencies, SDL2 and Bullet, from their Debian source
# packages with Debian's emscripten, once: the results live in a cache outside the tree
# (ORBDANCE_WEB_CACHE, default ${XDG_CACHE_HOME:-~/.cache}/orbdance-web), one folder per package,
# version and build flags, so every later build and every clone on the machine reuses them.
# As root it installs the Debian packages it needs and adds the deb-src entry that
# `apt-get source` needs; otherwise it prints the exact commands and fails.
# Prints the cache's root, the CMake prefix the web preset searches, as its last line.
# Usage: scripts/web_deps.sh [--print-prefix]
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${JOBS:-$(nproc)}"
[ "$jobs" -gt 4 ] && jobs=4
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"  # Debian's emcc finds acorn and friends there

# The pinned versions: the browser build is tested against exactly these.
sdl_version=2.26.5
bullet_version=3.24
# Flags every dependency is compiled with; part of the cache key, so changing them rebuilds.
dep_flags="-O2"

scripts/ensure_packages.sh emscripten binaryen nodejs dpkg-dev >/dev/null

cache="${ORBDANCE_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/orbdance-web}"
emcc_version=$(emcc -dumpversion)
prefix="$cache/emcc-$emcc_version$(echo " $dep_flags" | tr ' ' '-' | tr -cd 'A-Za-z0-9.=_-')"
if [ "${1:-}" = --print-prefix ]; then
  echo "$prefix"
  exit 0
fi

# The deb-src entry: the same archives and suites as the system's deb entries, in a file of its
# own so the system's list stays as it was.
src_list=/etc/apt/sources.list.d/orbdance-deb-src.sources
have_deb_src() {
  grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/
}
deb_src_entry() {
  # deb822 files: each stanza's Types becomes deb-src; one-line lists: deb becomes deb-src.
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && [ "$f" != "$src_list" ] || continue
    grep -qE '^URIs:.*debian' "$f" || continue
    sed -E 's/^Types:.*/Types: deb-src/' "$f"
    echo
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    grep -E '^deb .*debian' "$f" | sed -E 's/^deb /deb-src /' |
      awk '{print "Types: deb-src\nURIs: " $2 "\nSuites: " $3 "\nComponents: " substr($0, index($0, $4)) "\n"}'
  done
}
ensure_deb_src() {
  have_deb_src && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "apt has no deb-src entry; add one (as root) and fetch the lists:"
    echo "  deb_src=\$(sed -E 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources)"
    echo "  echo \"\$deb_src\" | sudo tee $src_list && sudo apt-get update"
    exit 1
  fi
  echo "adding the deb-src entry $src_list"
  deb_src_entry >"$src_list.tmp"
  mv "$src_list.tmp" "$src_list"
  apt-get update -q >/dev/null
}

# Fetches and unpacks a source package of the given upstream version into $cache/src.
fetch_source() {
  local name=$1 version=$2 dir=$3
  [ -d "$dir" ] && return 0
  ensure_deb_src
  local full
  full=$(apt-cache showsrc "$name" 2>/dev/null | awk -v v="$version" '$1 == "Version:" && index($2, v) {print $2; exit}')
  if [ -z "$full" ]; then
    [ "$(id -u)" -eq 0 ] && apt-get update -q >/dev/null
    full=$(apt-cache showsrc "$name" 2>/dev/null | awk -v v="$version" '$1 == "Version:" && index($2, v) {print $2; exit}')
  fi
  if [ -z "$full" ]; then
    echo "no source package $name $version in apt's lists (apt-cache showsrc $name)" >&2
    exit 1
  fi
  local work="$cache/src/download-$name"
  rm -rf "$work" && mkdir -p "$work"
  (cd "$work" && apt-get source -q --download-only "$name=$full" >/dev/null)
  (cd "$work" && dpkg-source --no-check -x ./*.dsc unpacked >/dev/null)
  mv "$work/unpacked" "$dir"
  rm -rf "$work"
}

# Builds one CMake project with emcmake into the shared prefix; a stamp file marks it done.
build_dep() {
  local name=$1 version=$2
  shift 2
  local stamp="$prefix/.built-$name-$version"
  [ -f "$stamp" ] && return 0
  local src="$cache/src/$name-$version"
  fetch_source "$name" "$version" "$src"
  local build="$cache/build/$name-$version"
  rm -rf "$build"
  echo "building $name $version for wasm (once; cached in $prefix)"
  emcmake cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS="$dep_flags" -DCMAKE_CXX_FLAGS="$dep_flags" \
    -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >"$build.log" 2>&1 ||
    { tail -30 "$build.log"; exit 1; }
  cmake --build "$build" -j "$jobs" >>"$build.log" 2>&1 || { tail -30 "$build.log"; exit 1; }
  cmake --install "$build" >>"$build.log" 2>&1 || { tail -30 "$build.log"; exit 1; }
  rm -rf "$build"
  touch "$stamp"
}

mkdir -p "$cache/src" "$cache/build" "$prefix"
# SDL: the emscripten video, input and audio back ends, static, no threads (the page runs on
# the browser's main thread).
build_dep libsdl2 "$sdl_version" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
# Bullet: the three libraries the physics module links, static, double-free of extras and demos.
build_dep bullet "$bullet_version" -DBUILD_SHARED_LIBS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF \
  -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF \
  -DUSE_DOUBLE_PRECISION=OFF -DINSTALL_LIBS=ON -DINSTALL_CMAKE_FILES=ON
echo "$prefix"
