# Shared target helpers: warnings, and one static library per source folder whose headers
# are the only ones it can see.

function(gf_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow
    -Wnon-virtual-dtor -Wold-style-cast -Wcast-align -Woverloaded-virtual
    -Wformat=2)
  if(GF_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# Precompiled headers: the standard library and glm headers nearly every file reaches through
# the scene headers, compiled once per target instead of once per file. Only library headers go
# in (never the game's own, which change often). -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON builds
# without them, which shows a file that forgot an include of its own.
set(GF_PRECOMPILED <algorithm> <array> <cmath> <cstdint> <functional> <map> <memory> <optional> <string>
  <string_view> <typeindex> <unordered_map> <utility> <variant> <vector>
  <glm/glm.hpp> <glm/gtc/quaternion.hpp> <glm/gtc/matrix_transform.hpp>)

# gf_precompile(TARGET [HEADER...]): the common precompiled headers and the target's own heavy ones.
# With gcc, every target asking for the same headers shares one precompiled header, compiled
# once for the build by a target of its own (gf_pch, gf_pch_gtest_gtest_h_, ...) with the flags
# of the first target that asked; a target whose flags would not fit it gets -Winvalid-pch,
# an error under GF_WERROR. Other compilers (the browser and fuzz builds) compile one per target.
# What ccache needs of the compilers: GCC marks the header in preprocessed output, clang leaves
# the build time out of the header.
function(gf_precompile target)
  target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-fpch-preprocess>
    "$<$<CXX_COMPILER_ID:Clang>:SHELL:-Xclang -fno-pch-timestamp>")
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_precompile_headers(${target} PRIVATE ${GF_PRECOMPILED} ${ARGN})
    return()
  endif()
  string(MAKE_C_IDENTIFIER "gf_pch${ARGN}" owner)
  if(NOT TARGET ${owner})
    set(empty ${CMAKE_CURRENT_BINARY_DIR}/${owner}.cpp)
    file(WRITE ${empty} "")
    add_library(${owner} OBJECT ${empty})
    foreach(property INCLUDE_DIRECTORIES COMPILE_DEFINITIONS COMPILE_OPTIONS)
      set_property(TARGET ${owner} PROPERTY ${property} "$<TARGET_PROPERTY:${target},${property}>")
    endforeach()
    target_precompile_headers(${owner} PRIVATE ${GF_PRECOMPILED} ${ARGN})
  endif()
  target_precompile_headers(${target} REUSE_FROM ${owner})
endfunction()

# The headers nearly all game code reaches. Files that never reach them are batched apart
# from those that do, so an edit of one of these leaves their batches alone.
set(GF_CENTRAL_HEADERS platform/scene/SceneObject.h)

# gf_reaches_central(FILE OUT): whether FILE includes a central header, directly or through the
# project's own headers (as "folder/File.h" from src/ or tests/, or beside FILE). Remembered per
# file for the whole configure run.
function(gf_reaches_central file out)
  string(MAKE_C_IDENTIFIER "${file}" key)
  get_property(known GLOBAL PROPERTY gf_central_${key} SET)
  if(NOT known)
    set_property(GLOBAL PROPERTY gf_central_${key} 0)  # an include cycle ends here
    get_filename_component(dir ${file} DIRECTORY)
    file(STRINGS ${file} includes REGEX "^#include \"")
    set(reaches 0)
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" header "${line}")
      if(header IN_LIST GF_CENTRAL_HEADERS)
        set(reaches 1)
        break()
      endif()
      foreach(root ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests ${dir})
        if(EXISTS ${root}/${header})
          gf_reaches_central(${root}/${header} found)
          if(found)
            set(reaches 1)
          endif()
          break()
        endif()
      endforeach()
      if(reaches)
        break()
      endif()
    endforeach()
    set_property(GLOBAL PROPERTY gf_central_${key} ${reaches})
  endif()
  get_property(reaches GLOBAL PROPERTY gf_central_${key})
  set(${out} ${reaches} PARENT_SCOPE)
endfunction()

# gf_batch(TARGET SIZE): compiles about SIZE of the target's files at a time as one (a unity
# build). What the scene headers, the standard library and glm make of each file is mostly the
# same code, compiled once per batch instead of once per file. So names at file scope, anonymous
# namespaces included, must differ between the files of one target; a SIZE of 1 compiles each
# file on its own, which shows a file that leans on another's includes. The files that never
# reach a central header are batched apart from those that do, each kind in batches of
# near-equal size, in the order of the sources.
function(gf_batch target size)
  if(NOT size GREATER 1)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  set(apart "")
  set(central "")
  foreach(source IN LISTS sources)
    gf_reaches_central(${source} reaches)
    if(reaches)
      list(APPEND central ${source})
    else()
      list(APPEND apart ${source})
    endif()
  endforeach()
  foreach(kind apart central)
    list(LENGTH ${kind} count)
    math(EXPR batches "(${count} + ${size} - 1) / ${size}")
    set(index 0)
    foreach(source IN LISTS ${kind})
      math(EXPR batch "${index} * ${batches} / ${count}")
      set_property(SOURCE ${source} PROPERTY UNITY_GROUP ${kind}_${batch})
      math(EXPR index "${index} + 1")
    endforeach()
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
endfunction()

# The source folders, lowest layer first. Code includes headers as "folder/File.h" and may
# include only its own folder and those below it: an upward include does not compile.
set(GF_LAYERS platform core vehicle race combat frontend ads sandbox content app)

# gf_layer_view(TARGET TOP): gives TARGET an include folder that holds TOP and every layer below
# it (as links to src/<layer>), and nothing above. Layers at one level (frontend, ads, sandbox)
# do not see each other.
function(gf_layer_view target top)
  set(view ${CMAKE_BINARY_DIR}/layer-views/${top})
  file(MAKE_DIRECTORY ${view})
  set(peers frontend ads sandbox)
  foreach(layer ${GF_LAYERS})
    list(FIND peers ${layer} peerIndex)
    list(FIND peers ${top} topIsPeer)
    if(peerIndex GREATER -1 AND topIsPeer GREATER -1 AND NOT layer STREQUAL top)
      continue()
    endif()
    if(EXISTS ${PROJECT_SOURCE_DIR}/src/${layer} AND NOT IS_SYMLINK ${view}/${layer})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${layer} ${view}/${layer} SYMBOLIC)
    endif()
    if(layer STREQUAL top)
      break()
    endif()
  endforeach()
  target_include_directories(${target} PRIVATE ${view})
endfunction()

# gf_library(NAME LAYER DIR [EXCLUDE regex])
# Builds every .cpp under DIR (recursively) into a static library that sees LAYER and below,
# GF_LIBRARY_BATCH files at a time (gf_batch).
function(gf_library name layer dir)
  cmake_parse_arguments(ARG "" "EXCLUDE" "" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${ARG_EXCLUDE}")
  endif()
  if(NOT sources)
    # A folder whose first files are yet to come still yields a linkable target.
    set(placeholder ${CMAKE_CURRENT_BINARY_DIR}/${name}_placeholder.cpp)
    file(WRITE ${placeholder} "")
    set(sources ${placeholder})
  endif()
  add_library(${name} STATIC ${sources})
  gf_batch(${name} ${GF_LIBRARY_BATCH})
  gf_layer_view(${name} ${layer})
  target_compile_features(${name} PUBLIC cxx_std_20)
  gf_warnings(${name})
  gf_optimise(${name})
  gf_precompile(${name})
endfunction()

# gf_test(NAME DIR LAYER LIBS... [PRECOMPILE HEADER...])
# One GoogleTest executable from every .cpp under DIR, seeing LAYER and below plus tests/;
# PRECOMPILE adds heavy headers of its own to the precompiled ones. Test files are compiled
# GF_TEST_BATCH at a time as one (gf_batch), which also saves compiling GoogleTest's code again
# for every file.
function(gf_test name dir layer)
  cmake_parse_arguments(ARG "" "" "PRECOMPILE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  gf_batch(${name} ${GF_TEST_BATCH})
  target_link_libraries(${name} PRIVATE ${ARG_UNPARSED_ARGUMENTS} GTest::gtest GTest::gmock GTest::gtest_main)
  gf_layer_view(${name} ${layer})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  gf_precompile(${name} <gtest/gtest.h> ${ARG_PRECOMPILE})
  gf_warnings(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "GRIDFIRE_TEST_TMP=${CMAKE_CURRENT_BINARY_DIR}/tmp")
endfunction()
