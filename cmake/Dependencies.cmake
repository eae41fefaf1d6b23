# Third-party libraries, all from Debian 12 packages.

if(EMSCRIPTEN)
  include(cmake/WebDependencies.cmake)
  return()
endif()

find_package(glm CONFIG REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json 3.11 CONFIG REQUIRED)

# Debian's Bullet CMake config carries relative paths; CMake's own find module
# gives absolute ones, wrapped here in one interface target.
find_package(Bullet REQUIRED)
add_library(gf_bullet INTERFACE)
target_include_directories(gf_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(gf_bullet INTERFACE ${BULLET_LIBRARIES})

# The window build: SDL2 for the window, input and GL context; OpenGL headers from GLVND
# (functions are loaded through SDL); OpenAL Soft for sound; stb for PNG writing and fonts.
if(GRIDFIRE_WINDOW)
  find_package(SDL2 CONFIG REQUIRED)
  set(OpenGL_GL_PREFERENCE GLVND)
  find_package(OpenGL REQUIRED)
  find_package(OpenAL REQUIRED)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
endif()

if(GF_BUILD_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(GF_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
