#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace gf {

/// A linked GLSL 3.30 program with its uniform locations cached by name (by the address of the
/// name: callers pass string literals, so a lookup neither copies nor compares text). Vertex attributes
/// are bound by the names listed in kAttributeNames, at their index there, so every program
/// reads meshes the same way. Needs a current GL context for its whole life.
class GlProgram {
public:
    /// Attribute names at their locations: 0 position, 1 normal, 2 uv, 3 colour, 4 extra.
    static constexpr const char* kAttributeNames[] = {"aPosition", "aNormal", "aUv", "aColor", "aExtra"};

    /// Compiles and links; on failure the program is invalid and Error() says why (with the
    /// `name` given for messages). `preamble` goes before both sources: "#define NAME\n" lines
    /// that pick a variant of them, and GLSL they share.
    GlProgram(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource,
              std::string_view preamble = {});
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    bool Valid() const { return program_ != 0; }
    const std::string& Error() const { return error_; }

    void Use() const;
    /// Setters for the program in use; unknown names are ignored (the compiler may drop
    /// uniforms a variant does not read).
    void Set(const char* name, int value);
    void Set(const char* name, float value);
    void Set(const char* name, const glm::vec2& value);
    void Set(const char* name, const glm::vec3& value);
    void Set(const char* name, const glm::vec4& value);
    void Set(const char* name, const glm::mat4& value);
    void SetArray(const char* name, const glm::vec4* values, int count);
    void SetArray(const char* name, const glm::mat3* values, int count);
    void SetArray(const char* name, const glm::mat4* values, int count);

private:
    int Location(const char* name);

    unsigned program_ = 0;
    std::string error_;
    std::unordered_map<const char*, int> locations_;
};

}  // namespace gf
