# Sourced by the sanitizer scripts: builds the game and its tests with AddressSanitizer and
# UndefinedBehaviorSanitizer into build-asan/ (gcc) or build-asan-clang/ (GF_SANITIZE_COMPILER=clang),
# and exports the sanitizer options every run under it uses. Sets SAN_DIR to the build folder.
# Debug at -O1 keeps the sanitized build quick to compile and the races quick to run; line
# tables (-g1) are all the sanitizers' reports read.
case "${GF_SANITIZE_COMPILER:-gcc}" in
    gcc) SAN_CXX=g++ SAN_DIR=build-asan ;;
    clang) SAN_CXX=clang++ SAN_DIR=build-asan-clang ;;
    *) echo "error: GF_SANITIZE_COMPILER must be gcc or clang" >&2; exit 2 ;;
esac
SAN_FLAGS="-O1 -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
scripts/install-deps.sh
cmake -S . -B "$SAN_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_CXX_COMPILER="$SAN_CXX" \
    -DCMAKE_CXX_FLAGS="$SAN_FLAGS" -DGF_WERROR=ON ${GF_SANITIZE_CMAKE_ARGS:-} >/dev/null
cmake --build "$SAN_DIR" --parallel "${GF_JOBS:-$(nproc)}" ${GF_SANITIZE_TARGETS:+--target $GF_SANITIZE_TARGETS}

# verify_asan_link_order=0 lets the GL driver be preloaded ahead of gcc's ASan runtime (below).
export ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=1:verify_asan_link_order=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# Leaks inside the GL driver (not the game's) are suppressed by library name.
export LSAN_OPTIONS="suppressions=$PWD/scripts/sanitizers/lsan.supp:print_suppressions=0"
# SDL unloads the GL driver when its window closes, before the leak check at exit: what the
# driver still holds then has no library name to match and reads as leaked. Preloading the
# driver keeps it mapped, so its memory stays reachable from its own data or is named in
# the suppressions. Only the window tests load it; the others just carry it.
SAN_GL_PRELOAD=""
for lib in libEGL_mesa.so.0 libGLX_mesa.so.0 "/usr/lib/$(gcc -print-multiarch)/dri/swrast_dri.so"; do
    if [ -e "$lib" ] || ldconfig -p | grep -q "^\s*$lib "; then SAN_GL_PRELOAD="${SAN_GL_PRELOAD:+$SAN_GL_PRELOAD:}$lib"; fi
done
