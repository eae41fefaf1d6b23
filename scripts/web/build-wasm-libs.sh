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
  # Downloaded as the calling user into a folder of its own (apt's _apt user could not write there).
  (cd "$work" && apt-get "${APT_OPTS[@]}" -o APT::Sandbox::User="$(id -un)" source -qq --download-only "$package" >/dev/null)
  local dsc
  dsc="$(ls "$work"/*.dsc)"
  dpkg-source --no-check -x "$dsc" "$work/src" >/dev/null
  rm -rf "$dest"
  mv "$work/src" "$dest"
  rm -rf "$work"
}

# The build recipes below, by version: a cache folder made by an older recipe is not reused.
RECIPE=r2

# install_lib PACKAGE BUILDER ARGS...: the install prefix of PACKAGE, built by `BUILDER ROOT ARGS...`
# from its unpacked source in ROOT/src into ROOT/prefix unless the cache has it already.
install_lib() {
  local package="$1" builder="$2"
  shift 2
  local version
  version="$(source_version "$package")"
  if [ -z "$version" ]; then
    apt-get "${APT_OPTS[@]}" update -qq >/dev/null
    version="$(source_version "$package")"
  fi
  if [ -z "$version" ]; then
    echo "error: the Debian source package $package cannot be found (is the Debian archive reachable?)" >&2
    exit 1
  fi
  local root="$CACHE/$package-$version-$RECIPE"
  if [ -f "$root/installed" ]; then
    echo "$root/prefix"
    return
  fi
  echo "build-web: building $package $version for WebAssembly (once; kept in $root)" >&2
  rm -rf "$root"
  mkdir -p "$root"
  fetch_source "$package" "$root/src"
  "$builder" "$root" "$@"
  touch "$root/installed"
  echo "$root/prefix"
}

# cmake_build ROOT CMAKE-ARGS...: configures, builds and installs with emcmake.
cmake_build() {
  local root="$1"
  shift
  emcmake cmake -S "$root/src" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$root/prefix" "$@" >"$root/configure.log" 2>&1 ||
    { tail -20 "$root/configure.log" >&2; exit 1; }
  cmake --build "$root/build" -j"$JOBS" >"$root/build.log" 2>&1 || { tail -30 "$root/build.log" >&2; exit 1; }
  cmake --install "$root/build" >"$root/install.log" 2>&1 || { tail -20 "$root/install.log" >&2; exit 1; }
}

# sdl2_build ROOT: SDL2 compiled with the configuration SDL ships for Emscripten
# (include/SDL_config_emscripten.h, chosen by its SDL_config.h), from the folders of the parts
# that configuration enables. SDL's CMake configure runs some two hundred checks one by one,
# each an Emscripten link, which takes minutes; this takes seconds.
sdl2_build() {
  local root="$1" folder
  local folders=(src src/atomic src/audio src/audio/disk src/audio/dummy src/audio/emscripten src/cpuinfo
    src/dynapi src/events src/file src/filesystem/emscripten src/haptic src/haptic/dummy src/hidapi
    src/joystick src/joystick/emscripten src/libm src/loadso/dlopen src/locale src/locale/emscripten
    src/misc src/misc/emscripten src/power src/power/emscripten src/render src/render/opengles2
    src/render/software src/sensor src/sensor/dummy src/stdlib src/thread src/thread/generic src/timer
    src/timer/unix src/video src/video/emscripten src/video/yuv2rgb)
  mkdir -p "$root/build" "$root/prefix/lib" "$root/prefix/include/SDL2"
  (
    cd "$root/src"
    for folder in "${folders[@]}"; do ls "$folder"/*.c; done |
      xargs -P "$JOBS" -I{} sh -c 'emcc -O3 -DNDEBUG -fno-strict-aliasing -Iinclude -c "$1" -o "$2/$(echo "$1" | tr / _).o"' \
        compile {} "$root/build"
  ) >"$root/build.log" 2>&1 || { tail -30 "$root/build.log" >&2; exit 1; }
  emar rcs "$root/prefix/lib/libSDL2.a" "$root/build"/*.o
  cp "$root/src/include"/*.h "$root/prefix/include/SDL2/"
}

export NODE_PATH=/usr/share/nodejs
mkdir -p "$CACHE"
apt-get "${APT_OPTS[@]}" update -qq >/dev/null 2>&1 || true

# Only Bullet's classic libraries are linked (BulletDynamics, BulletCollision, LinearMath): the
# Bullet3 ones (OpenCL and the rest) are left out.
BULLET="$(install_lib bullet cmake_build -DBUILD_SHARED_LIBS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
  -DBUILD_BULLET3=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF \
  -DINSTALL_LIBS=ON -DUSE_DOUBLE_PRECISION=OFF -DUSE_GLUT=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF)"
SDL="$(install_lib libsdl2 sdl2_build)"
echo "$BULLET;$SDL"
