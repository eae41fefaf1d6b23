#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>

#include "app/window/DeviceCache.h"
#include "app/window/GpuMesh.h"
#include "platform/render/Mesh.h"

namespace gf {

/// The GPU copies of meshes, one per distinct geometry. Content builds the same mesh again for
/// each copy of a part (a car's four wheels, the hub caps on each side); copies that share one
/// GpuMesh can be drawn in one instanced call, and the geometry is stored once.
class GpuMeshLibrary {
public:
    /// The copy of `mesh`, uploaded the first time its geometry is seen; null when it cannot be
    /// drawn (GpuMesh::Upload says why).
    const GpuMesh* Get(const MeshPtr& mesh);
    /// Releases the copies of meshes that no longer exist.
    void Sweep();
    /// Distinct geometries held.
    std::size_t Geometries() const;

private:
    struct Geometry {
        std::weak_ptr<const Mesh> source;  // compared with a new mesh of the same hash
        std::weak_ptr<GpuMesh> gpu;
    };

    std::shared_ptr<GpuMesh> Upload(const MeshPtr& mesh);

    DeviceCache<Mesh, GpuMesh> byMesh_;
    std::unordered_multimap<std::size_t, Geometry> byGeometry_;
};

}  // namespace gf
