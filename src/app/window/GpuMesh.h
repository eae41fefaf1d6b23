#pragma once

#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace gf {

class Frustum;
struct Mesh;

/// A mesh uploaded to the GPU: interleaved position, normal, uv and colour, plus indices.
/// Meshes without normals get smooth ones, without uvs zeros, without colours white.
/// A large mesh (a track, a spread of props) is cut into square cells of the ground, whose
/// triangles lie together in the index buffer with their own bounds, so only the cells in view
/// are drawn.
class GpuMesh {
public:
    /// Null, with a warning naming the mesh, when it is not valid or has no triangles.
    static std::unique_ptr<GpuMesh> Upload(const Mesh& mesh);
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    /// What draws sent to the GPU.
    struct Sent {
        int calls = 0;
        int triangles = 0;
    };

    /// Draws the cells that meet `frustum` when the mesh is placed by `model` (whose largest
    /// axis scale is `scale`), neighbouring cells in one call.
    Sent Draw(const Frustum& frustum, const glm::mat4& model, float scale) const;
    /// Draws the whole mesh `instances` times in one call (the program places each copy).
    Sent DrawInstances(int instances) const;
    /// A sphere around every vertex, in the mesh's own space.
    glm::vec3 BoundsCenter() const { return boundsCenter_; }
    float BoundsRadius() const { return boundsRadius_; }
    /// How many parts the mesh was cut into (1 for a mesh drawn whole).
    std::size_t Cells() const { return cells_.size(); }

private:
    struct Cell {
        int firstIndex;
        int indexCount;
        glm::vec3 center;
        float radius;
    };

    GpuMesh() = default;

    unsigned vao_ = 0;
    unsigned vbo_ = 0;
    unsigned ebo_ = 0;
    std::vector<Cell> cells_;
    glm::vec3 boundsCenter_{0.0f};
    float boundsRadius_ = 0.0f;
};

}  // namespace gf
