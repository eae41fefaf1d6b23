# Third-party libraries of the browser build (Emscripten). Header-only libraries come from the
# same Debian packages as the desktop build, seen through a folder of links to exactly those
# headers (the rest of /usr/include is the host's C library and must stay out of sight). Bullet
# and SDL2 are WebAssembly builds of their Debian source packages made by
# scripts/web/build-wasm-libs.sh, passed in as GF_WEB_BULLET and GF_WEB_SDL2 (install prefixes).
# OpenGL (WebGL2) and OpenAL (Web Audio) are implemented by Emscripten; their headers are the
# desktop ones (the same standard API; the GL functions are loaded by name at run time).

set(GF_WEB_BULLET "" CACHE PATH "Install prefix of the WebAssembly Bullet build")
set(GF_WEB_SDL2 "" CACHE PATH "Install prefix of the WebAssembly SDL2 build")
foreach(prefix GF_WEB_BULLET GF_WEB_SDL2)
  if(NOT EXISTS "${${prefix}}/include")
    message(FATAL_ERROR "${prefix} must name an install prefix (run scripts/build-web.sh)")
  endif()
endforeach()

set(host_headers ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${host_headers}/GL)
foreach(link glm nlohmann GL/glcorearb.h AL)
  if(NOT EXISTS /usr/include/${link})
    message(FATAL_ERROR "/usr/include/${link} is missing (scripts/install-deps.sh installs it)")
  endif()
  if(NOT IS_SYMLINK ${host_headers}/${link})
    file(CREATE_LINK /usr/include/${link} ${host_headers}/${link} SYMBOLIC)
  endif()
endforeach()

add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE ${host_headers})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${host_headers})
add_library(gf_web_stb STATIC ${PROJECT_SOURCE_DIR}/cmake/web/StbImplementation.cpp)
target_include_directories(gf_web_stb SYSTEM PUBLIC /usr/include/stb)
add_library(PkgConfig::STB ALIAS gf_web_stb)
add_library(Threads::Threads INTERFACE IMPORTED)

add_library(gf_bullet INTERFACE)
target_include_directories(gf_bullet SYSTEM INTERFACE ${GF_WEB_BULLET}/include/bullet)
foreach(lib BulletDynamics BulletCollision LinearMath)
  target_link_libraries(gf_bullet INTERFACE ${GF_WEB_BULLET}/lib/lib${lib}.a)
endforeach()

add_library(SDL2::SDL2 INTERFACE IMPORTED)
target_include_directories(SDL2::SDL2 SYSTEM INTERFACE ${GF_WEB_SDL2}/include/SDL2 ${host_headers})
target_link_libraries(SDL2::SDL2 INTERFACE ${GF_WEB_SDL2}/lib/libSDL2.a)
add_library(OpenGL::GL INTERFACE IMPORTED)
target_link_options(OpenGL::GL INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
add_library(OpenAL::OpenAL INTERFACE IMPORTED)
target_include_directories(OpenAL::OpenAL SYSTEM INTERFACE ${host_headers})
target_link_options(OpenAL::OpenAL INTERFACE -lopenal)
