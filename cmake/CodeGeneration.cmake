# How the game's code is compiled. A race must come out the same, bit for bit, from every
# compiler and on every x86-64 machine, so nothing here may change a floating-point result: no
# -ffast-math, no instruction set beyond the x86-64 baseline (-march), and no contraction of a
# multiply and an add into one fused instruction, which rounds once instead of twice. The
# baseline has no fused multiply-add; turning contraction off keeps a race the same even where
# a -march given from outside brings one in (gcc contracts freely by default, clang within an
# expression).
add_compile_options(-ffp-contract=off)

# gf_optimise(TARGET): the game's own code (libraries, gridfire, benchmarks; not the tests) in
# the optimised desktop builds (RelWithDebInfo and Release: CI, ./play, the benchmarks) at -O3,
# which races in about 3 % fewer instructions and wall time than -O2, and without errno from
# the maths functions (nothing reads it after one): a square root is one instruction, and sine
# and cosine of one angle are one call under clang too, as under gcc. Targets that share a
# precompiled header must agree on these (-fno-math-errno defines a macro). What was measured,
# and tried and left out (link-time and profile-guided optimisation among them): docs/engine.md.
function(gf_optimise target)
  if(EMSCRIPTEN)
    return()
  endif()
  set(optimised $<CONFIG:RelWithDebInfo,Release>)
  target_compile_options(${target} PRIVATE $<${optimised}:-O3> $<${optimised}:-fno-math-errno>)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    # gcc 12's -O3 inlining shows these checks paths that cannot run, inside libstdc++'s
    # strings (a copy "larger than any object") and in arrays read only as far as they were
    # filled: false alarms that -Werror would turn into a failed build. The tests, the Debug
    # build and the sanitizer build keep them.
    foreach(warning array-bounds stringop-overflow stringop-overread restrict free-nonheap-object
        maybe-uninitialized)
      target_compile_options(${target} PRIVATE $<${optimised}:-Wno-${warning}>)
    endforeach()
  endif()
endfunction()
