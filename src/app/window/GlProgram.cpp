/*
 * Builds a shader program from two sources and passes uniform values to it. The constructor
 * compiles both stages, fixes the attribute locations, links, and keeps either a program id or an
 * error text, never both. The setters all go through Location, which asks the driver once per name
 * and remembers the answer. Use has to come before a setter, because the location is looked up in
 * this program while the value goes to whichever program is current.
 */
#include "app/window/GlProgram.h"

#include <glm/gtc/type_ptr.hpp>

#include "app/window/GlApi.h"

namespace gf {
namespace {

// Shader sources are written once, in the common ground of GLSL 3.30 and GLSL ES 3.00 (explicit
// float literals, no implicit int to float conversion); each target puts its own first lines
// before them.
#ifdef __EMSCRIPTEN__
constexpr std::string_view kPrelude =
    "#version 300 es\n"
    "precision highp float;\n"
    "precision highp int;\n"
    "precision highp sampler2DShadow;\n";
#else
// GLSL requires the version line ahead of all other code, so this goes in as the first of the
// three source pieces.
constexpr std::string_view kPrelude = "#version 330 core\n";
#endif

/// A compiled shader, or 0 with `error` set.
GLuint Compile(GLenum stage, std::string_view preamble, std::string_view source, std::string& error) {
    const GLuint shader = gl::CreateShader(stage);
    // An empty view may hold a null pointer, so an empty string stands in for it. The lengths are
    // passed along because a string_view need not end in a zero.
    const GLchar* texts[] = {kPrelude.data(), preamble.empty() ? "" : preamble.data(), source.data()};
    const GLint lengths[] = {static_cast<GLint>(kPrelude.size()), static_cast<GLint>(preamble.size()),
                             static_cast<GLint>(source.size())};
    gl::ShaderSource(shader, 3, texts, lengths);
    gl::CompileShader(shader);
    GLint ok = 0;
    gl::GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    char log[2048] = {};
    gl::GetShaderInfoLog(shader, sizeof log, nullptr, log);
    error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
    gl::DeleteShader(shader);
    return 0;
}

}  // namespace

GlProgram::GlProgram(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource,
                     std::string_view preamble) {
    std::string error;
    const GLuint vertex = Compile(GL_VERTEX_SHADER, preamble, vertexSource, error);
    // Skipped when the vertex stage failed, so the error text still describes that first failure.
    const GLuint fragment = vertex ? Compile(GL_FRAGMENT_SHADER, preamble, fragmentSource, error) : 0;
    if (!fragment) {
        if (vertex) gl::DeleteShader(vertex);
        error_ = std::string(name) + ": " + error;
        return;
    }
    const GLuint program = gl::CreateProgram();
    gl::AttachShader(program, vertex);
    gl::AttachShader(program, fragment);
    // Bindings take effect only at link time, so this has to precede LinkProgram.
    for (GLuint i = 0; i < std::size(kAttributeNames); ++i) gl::BindAttribLocation(program, i, kAttributeNames[i]);
    gl::LinkProgram(program);
    // Still attached, the shaders are merely marked here; the driver frees them when the program
    // is deleted, on the failure path below as well.
    gl::DeleteShader(vertex);
    gl::DeleteShader(fragment);
    GLint ok = 0;
    gl::GetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        gl::GetProgramInfoLog(program, sizeof log, nullptr, log);
        error_ = std::string(name) + ": link: " + log;
        gl::DeleteProgram(program);
        return;
    }
    // Set only after a successful link, which is what Valid relies on.
    program_ = program;
}

GlProgram::~GlProgram() {
    if (program_) gl::DeleteProgram(program_);
}

void GlProgram::Use() const { gl::UseProgram(program_); }

int GlProgram::Location(const char* name) {
    auto it = locations_.find(name);
    // A missing uniform is cached too, as -1, a location GL silently ignores. As the key is the
    // pointer, a reused buffer holding new text would get the old location; equal literals at two
    // addresses merely make two entries.
    if (it == locations_.end()) it = locations_.emplace(name, gl::GetUniformLocation(program_, name)).first;
    return it->second;
}

void GlProgram::Set(const char* name, int value) { gl::Uniform1i(Location(name), value); }
void GlProgram::Set(const char* name, float value) { gl::Uniform1f(Location(name), value); }
void GlProgram::Set(const char* name, const glm::vec2& value) { gl::Uniform2f(Location(name), value.x, value.y); }
void GlProgram::Set(const char* name, const glm::vec3& value) {
    gl::Uniform3f(Location(name), value.x, value.y, value.z);
}
void GlProgram::Set(const char* name, const glm::vec4& value) {
    gl::Uniform4f(Location(name), value.x, value.y, value.z, value.w);
}
void GlProgram::Set(const char* name, const glm::mat4& value) {
    // No transpose: glm and GL both store matrices by column.
    gl::UniformMatrix4fv(Location(name), 1, GL_FALSE, glm::value_ptr(value));
}
void GlProgram::SetArray(const char* name, const glm::vec4* values, int count) {
    // Reads values[0] to get the address, so the array needs at least one element.
    gl::Uniform4fv(Location(name), count, glm::value_ptr(values[0]));
}
void GlProgram::SetArray(const char* name, const glm::mat3* values, int count) {
    gl::UniformMatrix3fv(Location(name), count, GL_FALSE, glm::value_ptr(values[0]));
}
void GlProgram::SetArray(const char* name, const glm::mat4* values, int count) {
    gl::UniformMatrix4fv(Location(name), count, GL_FALSE, glm::value_ptr(values[0]));
}

}  // namespace gf
