/*
 * Expands the shared function list twice: into null pointers, then into SDL lookups.
 */
#include "app/window/GlApi.h"

#include <SDL.h>

namespace gf::gl {

#define GF_GL_DEFINE(type, name, symbol) type name = nullptr;
GF_GL_FUNCTIONS(GF_GL_DEFINE)
#undef GF_GL_DEFINE

const char* LoadFunctions() {
// The early return leaves the pointers after the missing one unset.
#define GF_GL_LOAD(type, name, symbol)                             \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress(#symbol)); \
    if (!name) return #symbol;
    GF_GL_FUNCTIONS(GF_GL_LOAD)
#undef GF_GL_LOAD
    return nullptr;
}

}  // namespace gf::gl
