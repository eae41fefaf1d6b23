#pragma once

#include "platform/render/Mesh.h"
#include "platform/scene/Component.h"

namespace gf {

/// The mesh of its object, drawn by the object's MeshRenderer.
class MeshFilter : public Component {
public:
    explicit MeshFilter(MeshPtr withMesh = nullptr) : mesh(std::move(withMesh)) {}

    MeshPtr mesh;
};

}  // namespace gf
