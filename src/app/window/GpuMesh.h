#pragma once

#include <memory>

#include <glm/vec3.hpp>

namespace gf {

struct Mesh;

/// A mesh uploaded to the GPU: interleaved position, normal, uv and colour, plus indices.
/// Meshes without normals get smooth ones, without uvs zeros, without colours white.
class GpuMesh {
public:
    /// Null, with a warning naming the mesh, when it is not valid or has no triangles.
    static std::unique_ptr<GpuMesh> Upload(const Mesh& mesh);
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    void Draw() const;
    /// A sphere around every vertex, in the mesh's own space.
    glm::vec3 BoundsCenter() const { return boundsCenter_; }
    float BoundsRadius() const { return boundsRadius_; }
    int IndexCount() const { return indexCount_; }

private:
    GpuMesh() = default;

    unsigned vao_ = 0;
    unsigned vbo_ = 0;
    unsigned ebo_ = 0;
    int indexCount_ = 0;
    glm::vec3 boundsCenter_{0.0f};
    float boundsRadius_ = 0.0f;
};

}  // namespace gf
