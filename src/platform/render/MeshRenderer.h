#pragma once

#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace gf {

/// Draws the mesh of the MeshFilter on the same object at the object's transform.
class MeshRenderer : public Renderer {
public:
    explicit MeshRenderer(MaterialPtr withMaterial = nullptr) { material = std::move(withMaterial); }

    /// The mesh to draw, or nullptr without a MeshFilter or mesh.
    MeshPtr GetMesh() const;
};

}  // namespace gf
