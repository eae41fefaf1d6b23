#include "app/window/GpuMesh.h"

#include <vector>

#include <glm/geometric.hpp>

#include "app/window/GlApi.h"
#include "platform/base/Log.h"
#include "platform/render/Mesh.h"

namespace gf {
namespace {

constexpr int kFloatsPerVertex = 12;  // position 3, normal 3, uv 2, colour 4

std::vector<float> Interleave(const Mesh& mesh) {
    std::vector<float> data;
    data.reserve(mesh.positions.size() * kFloatsPerVertex);
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        const glm::vec3 p = mesh.positions[i];
        const glm::vec3 n = mesh.normals.empty() ? glm::vec3(0, 1, 0) : mesh.normals[i];
        const glm::vec2 uv = mesh.uvs.empty() ? glm::vec2(0.0f) : mesh.uvs[i];
        const glm::vec4 c = mesh.colors.empty() ? glm::vec4(1.0f) : mesh.colors[i];
        data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y, c.x, c.y, c.z, c.w});
    }
    return data;
}

}  // namespace

std::unique_ptr<GpuMesh> GpuMesh::Upload(const Mesh& source) {
    if (const std::string problem = source.Validate(); !problem.empty() || source.indices.empty()) {
        LogWarningOnce("mesh \"" + source.name + "\" is not drawn: " + (problem.empty() ? "no triangles" : problem));
        return nullptr;
    }
    Mesh withNormals;
    const Mesh* mesh = &source;
    if (source.normals.empty()) {
        withNormals = source;
        withNormals.RecalculateNormals();
        mesh = &withNormals;
    }
    const std::vector<float> vertices = Interleave(*mesh);

    std::unique_ptr<GpuMesh> gpu(new GpuMesh());
    gl::GenVertexArrays(1, &gpu->vao_);
    gl::GenBuffers(1, &gpu->vbo_);
    gl::GenBuffers(1, &gpu->ebo_);
    gl::BindVertexArray(gpu->vao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, gpu->vbo_);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                   GL_STATIC_DRAW);
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu->ebo_);
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(std::uint32_t)),
                   mesh->indices.data(), GL_STATIC_DRAW);
    constexpr GLsizei stride = kFloatsPerVertex * sizeof(float);
    const int sizes[] = {3, 3, 2, 4};
    std::size_t offset = 0;
    for (GLuint attribute = 0; attribute < 4; ++attribute) {
        gl::EnableVertexAttribArray(attribute);
        gl::VertexAttribPointer(attribute, sizes[attribute], GL_FLOAT, GL_FALSE, stride,
                                reinterpret_cast<const void*>(offset * sizeof(float)));
        offset += static_cast<std::size_t>(sizes[attribute]);
    }
    gl::BindVertexArray(0);
    gpu->indexCount_ = static_cast<int>(mesh->indices.size());
    const Aabb bounds = mesh->Bounds();
    gpu->boundsCenter_ = (bounds.min + bounds.max) * 0.5f;
    gpu->boundsRadius_ = glm::length(bounds.max - bounds.min) * 0.5f;
    return gpu;
}

GpuMesh::~GpuMesh() {
    gl::DeleteBuffers(1, &ebo_);
    gl::DeleteBuffers(1, &vbo_);
    gl::DeleteVertexArrays(1, &vao_);
}

void GpuMesh::Draw() const {
    gl::BindVertexArray(vao_);
    gl::DrawElements(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr);
}

}  // namespace gf
