#!/usr/bin/env bash
# Installs the Debian 12 packages the build needs, skipping those already present.
# --fuzz adds what scripts/fuzz.sh needs; --peers adds the open-source racing game that
# bench/peers.sh compares our headless speed with.
set -euo pipefail

PACKAGES=(
  g++ cmake ninja-build pkg-config ccache python3 lld
  clang libclang-rt-14-dev
  libsqlite3-dev sqlite3 libbullet-dev libglm-dev nlohmann-json3-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libgl-dev libgl1-mesa-dri libegl-dev libopenal-dev libstb-dev fonts-dejavu-core
)
# scripts/fuzz.sh asks for clang and its libFuzzer runtime too; the normal build stays gcc.
if [ "${1:-}" = "--fuzz" ]; then
  PACKAGES+=(clang libclang-rt-14-dev)
fi
if [ "${1:-}" = "--peers" ]; then
  PACKAGES+=(supertuxkart)
fi
# The browser build (scripts/build-web.sh): Emscripten, and dpkg-source to unpack the Debian
# source packages of Bullet and SDL2 it compiles; its test adds headless Chromium and the
# websocket and imaging modules of its DevTools client.
WEB_PACKAGES=(emscripten dpkg-dev)
WEB_TEST_PACKAGES=(chromium python3-websocket python3-pil)
case "${1:-}" in
  --web) PACKAGES+=("${WEB_PACKAGES[@]}") ;;
  --web-test) PACKAGES+=("${WEB_PACKAGES[@]}" "${WEB_TEST_PACKAGES[@]}") ;;
esac

missing=()
for pkg in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing missing packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  SUDO=()
elif command -v sudo >/dev/null 2>&1; then
  SUDO=(sudo)
else
  echo "error: these packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
  echo "       install them with: apt-get install ${missing[*]}" >&2
  exit 1
fi

APT=(apt-get -o DPkg::Lock::Timeout=300)
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" "${APT[@]}" update -qq
"${SUDO[@]}" "${APT[@]}" install -y -qq --no-install-recommends "${missing[@]}"
