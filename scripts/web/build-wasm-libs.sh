#!/usr/bin/env bash
# Builds the libraries the browser build links that Debian packages no WebAssembly build of
# (Bullet, SDL2), from their Debian source packages, with Emscripten. Each one is installed into
# its own folder under the cache, named after the package version, so later runs reuse it.
# Prints the cache's prefix folder (headers and libraries of all of them) on stdout.
# Needs: emscripten, dpkg-dev (for dpkg-source), network access to the Debian archive.
set -euo pipefail

CACHE="${GRIDFIRE_WEB_CACHE:-$HOME/.cache/gridfire-web}"
JOBS="${GRIDFIRE_JOBS:-3}"
APT_DIR="$CACHE/apt"
mkdir -p "$APT_DIR/lists/partial" "$APT_DIR/sources.d"

# A deb-src list of our own, so the system's apt configuration stays untouched.
cat >"$APT_DIR/sources.d/bookworm-src.sources" <<SRC
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
APT_OPTS=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$APT_DIR/sources.d"
  -o "Dir::State::Lists=$APT_DIR/lists" -o Debug::NoLocking=1)

source_version() {
  apt-cache "${APT_OPTS[@]}" showsrc "$1" 2>/dev/null | awk '/^Version:/ {print $2; exit}'
}

# fetch_source PACKAGE DEST: unpacks the Debian source package (with Debian's patches) into DEST.
fetch_source() {
  local package="$1" dest="$2" work
  work="$(mktemp -d "$CACHE/fetch.XXXXXX")"
  (cd "$work" && apt-get "${APT_OPTS[@]}" source -qq --download-only "$package" >/dev/null)
  local dsc
  dsc="$(ls "$work"/*.dsc)"
  dpkg-source --no-check -x "$dsc" "$work/src" >/dev/null
  rm -rf "$dest"
  mv "$work/src" "$dest"
  rm -rf "$work"
}

# build_lib PACKAGE CMAKE-ARGS...: configures, builds and installs one package with emcmake.
build_lib() {
  local package="$1"
  shift
  local version
  version="$(source_version "$package")"
  if [ -z "$version" ]; then
    apt-get "${APT_OPTS[@]}" update -qq >/dev/null
    version="$(source_version "$package")"
  fi
  if [ -z "$version" ]; then
    echo "error: the Debian source package $package cannot be found" >&2
    exit 1
  fi
  local root="$CACHE/$package-$version"
  if [ -f "$root/installed" ]; then
    echo "$root/prefix"
    return
  fi
  echo "build-web: building $package $version for WebAssembly (once; kept in $root)" >&2
  rm -rf "$root"
  mkdir -p "$root"
  fetch_source "$package" "$root/src"
  emcmake cmake -S "$root/src" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$root/prefix" "$@" >"$root/configure.log" 2>&1 ||
    { tail -20 "$root/configure.log" >&2; exit 1; }
  cmake --build "$root/build" -j"$JOBS" >"$root/build.log" 2>&1 || { tail -30 "$root/build.log" >&2; exit 1; }
  cmake --install "$root/build" >"$root/install.log" 2>&1 || { tail -20 "$root/install.log" >&2; exit 1; }
  touch "$root/installed"
  echo "$root/prefix"
}

export NODE_PATH=/usr/share/nodejs
mkdir -p "$CACHE"
apt-get "${APT_OPTS[@]}" update -qq >/dev/null 2>&1 || true

BULLET="$(build_lib bullet -DBUILD_SHARED_LIBS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
  -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF \
  -DINSTALL_LIBS=ON -DUSE_DOUBLE_PRECISION=OFF -DUSE_GLUT=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF)"
SDL="$(build_lib libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF)"
echo "$BULLET;$SDL"
