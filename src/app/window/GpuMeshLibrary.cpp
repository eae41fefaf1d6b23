/*
 * Finds or makes the GPU copy of a mesh so that meshes with equal contents share one. Get looks up
 * the mesh object first and falls to Upload, which searches by a hash of the contents and confirms
 * with a full comparison. The geometry table holds weak references only, so it keeps neither
 * meshes nor GPU copies alive.
 */
#include "app/window/GpuMeshLibrary.h"

#include <functional>
#include <string_view>
#include <vector>

namespace gf {
namespace {

// The view borrows the vector's memory and is valid only while the vector is unchanged.
template <class T>
std::string_view BytesOf(const std::vector<T>& values) {
    return {reinterpret_cast<const char*>(values.data()), values.size() * sizeof(T)};
}

std::size_t GeometryHash(const Mesh& mesh) {
    const std::hash<std::string_view> hash;
    std::size_t h = hash(BytesOf(mesh.positions));
    // Multiplying before each mix makes the order of the streams count, so the same bytes in
    // another stream normally give another hash.
    for (const std::string_view bytes : {BytesOf(mesh.normals), BytesOf(mesh.uvs), BytesOf(mesh.colors), BytesOf(mesh.indices)})
        h = h * 1099511628211u ^ hash(bytes);
    return h;
}

bool SameGeometry(const Mesh& a, const Mesh& b) {
    return a.positions == b.positions && a.normals == b.normals && a.uvs == b.uvs && a.colors == b.colors &&
           a.indices == b.indices;
}

}  // namespace

const GpuMesh* GpuMeshLibrary::Get(const MeshPtr& mesh) {
    return byMesh_.Get(mesh, [&](const Mesh&) { return Upload(mesh); });
}

std::shared_ptr<GpuMesh> GpuMeshLibrary::Upload(const MeshPtr& mesh) {
    const std::size_t hash = GeometryHash(*mesh);
    auto [first, last] = byGeometry_.equal_range(hash);
    for (auto it = first; it != last; ++it) {
        // Both must still exist: the source to compare against, the GPU copy to hand out. Equal
        // hashes alone never count as a match.
        const std::shared_ptr<const Mesh> source = it->second.source.lock();
        std::shared_ptr<GpuMesh> gpu = it->second.gpu.lock();
        if (source && gpu && SameGeometry(*source, *mesh)) return gpu;
    }
    std::shared_ptr<GpuMesh> gpu = GpuMesh::Upload(*mesh);
    if (gpu) byGeometry_.emplace(hash, Geometry{mesh, gpu});
    return gpu;
}

void GpuMeshLibrary::Sweep() {
    // This goes first, so that copies it releases have already expired when the geometry table is
    // cleared of dead entries.
    byMesh_.Sweep();
    std::erase_if(byGeometry_, [](const auto& entry) { return entry.second.gpu.expired(); });
}

std::size_t GpuMeshLibrary::Geometries() const {
    std::size_t held = 0;
    for (const auto& [hash, geometry] : byGeometry_) held += geometry.gpu.expired() ? 0 : 1;
    return held;
}

}  // namespace gf
