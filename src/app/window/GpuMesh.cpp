/*
 * Turns a mesh into GL buffers once and then draws it whole or in parts. Upload checks the mesh,
 * adds normals if it has none, packs the vertices, groups the triangles by ground cell and keeps a
 * bounding sphere for each group. The groups lie end to end in one index buffer with no gaps, and
 * both draw methods rely on that: Draw joins visible neighbours into one call, and DrawInstances
 * reads the total index count from the last group. Uploading, drawing and destroying all need the
 * GL context current.
 */
#include "app/window/GpuMesh.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <vector>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "app/window/FrameView.h"
#include "app/window/GlApi.h"
#include "platform/base/Log.h"
#include "platform/render/Mesh.h"

namespace gf {
namespace {

// The stride, the packing order in Interleave and the attribute sizes in Upload must agree with
// this count: 12 floats make 48 bytes a vertex.
constexpr int kFloatsPerVertex = 12;  // position 3, normal 3, uv 2, colour 4
// Meshes with more triangles than this and wider than two cells are cut into cells of the ground.
constexpr std::size_t kCellTriangles = 2048;
constexpr float kCellSide = 48.0f;  // metres in the mesh's own space

// Packs the streams vertex by vertex in the order named at kFloatsPerVertex. An empty stream gets
// a constant, but a filled one is indexed by position without a check, so the mesh must have
// passed Validate first.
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

struct CutMesh {
    // Holds the same triangles as the mesh, with corner order kept; only the order of whole
    // triangles changes.
    std::vector<std::uint32_t> indices;
    std::vector<std::pair<int, int>> ranges;  // first index and count of each cell
};

/// The triangles of `mesh` ordered by the ground cell (x, z) of their first corner, row by
/// row, so cells side by side along a row are neighbours in the index buffer too.
CutMesh CutIntoCells(const Mesh& mesh, const Aabb& bounds) {
    const std::size_t triangles = mesh.indices.size() / 3;
    const glm::vec3 extent = bounds.max - bounds.min;
    CutMesh cut;
    // Both tests must pass before a mesh is cut: one with 5000 triangles but only 90 m across
    // stays in one range, since 90 is not above 96.
    if (triangles <= kCellTriangles || std::max(extent.x, extent.z) <= 2.0f * kCellSide) {
        cut.indices = mesh.indices;
        cut.ranges.emplace_back(0, static_cast<int>(cut.indices.size()));
        return cut;
    }
    // The extra column gives a corner lying exactly on the far edge a cell in its own row. With an
    // extent of 100 m in x there are floor(2.08) + 1 = 3 columns, so a corner 50 m along x and 100
    // m along z from the minimum gets cell 2 * 3 + 1 = 7.
    const int columns = static_cast<int>(std::floor(extent.x / kCellSide)) + 1;
    std::vector<int> cellOf(triangles);
    for (std::size_t t = 0; t < triangles; ++t) {
        const glm::vec3 p = mesh.positions[mesh.indices[t * 3]] - bounds.min;
        cellOf[t] = static_cast<int>(std::floor(p.z / kCellSide)) * columns + static_cast<int>(std::floor(p.x / kCellSide));
    }
    std::vector<std::size_t> order(triangles);
    std::iota(order.begin(), order.end(), std::size_t{0});
    // The stable sort keeps the mesh's own triangle order within a cell.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return cellOf[a] < cellOf[b]; });
    cut.indices.reserve(mesh.indices.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        const std::size_t t = order[i];
        // A range opens where the cell number changes, so cells without triangles get no range and
        // each range has at least one triangle.
        if (i == 0 || cellOf[t] != cellOf[order[i - 1]]) cut.ranges.emplace_back(static_cast<int>(cut.indices.size()), 0);
        cut.indices.insert(cut.indices.end(), mesh.indices.begin() + static_cast<std::ptrdiff_t>(t * 3),
                           mesh.indices.begin() + static_cast<std::ptrdiff_t>(t * 3 + 3));
        cut.ranges.back().second += 3;
    }
    return cut;
}

}  // namespace

std::unique_ptr<GpuMesh> GpuMesh::Upload(const Mesh& source) {
    if (const std::string problem = source.Validate(); !problem.empty() || source.indices.empty()) {
        LogWarningOnce("mesh \"" + source.name + "\" is not drawn: " + (problem.empty() ? "no triangles" : problem));
        return nullptr;
    }
    // The source is const, so normals are worked out on a copy, which has to live until the cell
    // bounds below have been read through the pointer.
    Mesh withNormals;
    const Mesh* mesh = &source;
    if (source.normals.empty()) {
        withNormals = source;
        withNormals.RecalculateNormals();
        mesh = &withNormals;
    }
    const std::vector<float> vertices = Interleave(*mesh);
    const Aabb bounds = mesh->Bounds();
    const CutMesh cut = CutIntoCells(*mesh, bounds);

    std::unique_ptr<GpuMesh> gpu(new GpuMesh());
    gl::GenVertexArrays(1, &gpu->vao_);
    gl::GenBuffers(1, &gpu->vbo_);
    gl::GenBuffers(1, &gpu->ebo_);
    // The vertex array is bound first because it records the element buffer binding and the
    // attribute layout that follow.
    gl::BindVertexArray(gpu->vao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, gpu->vbo_);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                   GL_STATIC_DRAW);
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu->ebo_);
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(cut.indices.size() * sizeof(std::uint32_t)),
                   cut.indices.data(), GL_STATIC_DRAW);
    constexpr GLsizei stride = kFloatsPerVertex * sizeof(float);
    const int sizes[] = {3, 3, 2, 4};
    std::size_t offset = 0;
    // Offsets run 0, 3, 6, 8 in floats, which is 0, 12, 24, 32 in bytes.
    for (GLuint attribute = 0; attribute < 4; ++attribute) {
        gl::EnableVertexAttribArray(attribute);
        gl::VertexAttribPointer(attribute, sizes[attribute], GL_FLOAT, GL_FALSE, stride,
                                reinterpret_cast<const void*>(offset * sizeof(float)));
        offset += static_cast<std::size_t>(sizes[attribute]);
    }
    // Unbinding keeps a later element buffer binding elsewhere from replacing the one recorded
    // here.
    gl::BindVertexArray(0);
    gpu->boundsCenter_ = (bounds.min + bounds.max) * 0.5f;
    gpu->boundsRadius_ = glm::length(bounds.max - bounds.min) * 0.5f;
    // Spheres come from the corners actually used, not from the cell's square, because a triangle
    // is filed by its first corner and may reach into the next cell.
    for (const auto& [first, count] : cut.ranges) {
        glm::vec3 low = mesh->positions[cut.indices[static_cast<std::size_t>(first)]];
        glm::vec3 high = low;
        for (int i = first; i < first + count; ++i) {
            const glm::vec3& p = mesh->positions[cut.indices[static_cast<std::size_t>(i)]];
            low = glm::min(low, p);
            high = glm::max(high, p);
        }
        gpu->cells_.push_back({first, count, (low + high) * 0.5f, glm::length(high - low) * 0.5f});
    }
    return gpu;
}

GpuMesh::~GpuMesh() {
    gl::DeleteBuffers(1, &ebo_);
    gl::DeleteBuffers(1, &vbo_);
    gl::DeleteVertexArrays(1, &vao_);
}

// The end of the last cell is the length of the index buffer. Upload leaves at least one cell, so
// back() is valid. A mesh of 36 indices drawn 4 times reports one call and 12 * 4 = 48 triangles.
GpuMesh::Sent GpuMesh::DrawInstances(int instances) const {
    gl::BindVertexArray(vao_);
    const int indices = cells_.back().firstIndex + cells_.back().indexCount;
    gl::DrawElementsInstanced(GL_TRIANGLES, indices, GL_UNSIGNED_INT, nullptr, instances);
    return {1, indices / 3 * instances};
}

// Grows a run of visible cells and sends it when a hidden cell breaks it. With cells of 300, 150
// and 600 indices and the middle one hidden, it draws 300 indices from 0 and 600 from 450: two
// calls, 300 triangles.
GpuMesh::Sent GpuMesh::Draw(const Frustum& frustum, const glm::mat4& model, float scale) const {
    gl::BindVertexArray(vao_);
    Sent sent;
    int runFirst = 0;
    int runCount = 0;
    const auto flush = [&] {
        if (runCount == 0) return;
        gl::DrawElements(GL_TRIANGLES, runCount, GL_UNSIGNED_INT,
                         reinterpret_cast<const void*>(static_cast<std::uintptr_t>(runFirst) * sizeof(std::uint32_t)));
        ++sent.calls;
        sent.triangles += runCount / 3;
        runCount = 0;
    };
    for (const Cell& cell : cells_) {
        // A mesh in one piece is drawn without a test, so the caller has to cull it by its whole
        // sphere beforehand.
        const bool visible = cells_.size() == 1 ||
                             frustum.SphereVisible(glm::vec3(model * glm::vec4(cell.center, 1.0f)), cell.radius * scale);
        if (!visible) {
            flush();
            continue;
        }
        if (runCount == 0) runFirst = cell.firstIndex;
        runCount += cell.indexCount;
    }
    flush();
    return sent;
}

}  // namespace gf
