#pragma once

#include "platform/render/Mesh.h"
#include "platform/scene/Component.h"

namespace gf {

/// The mesh of its object, drawn by the object's MeshRenderer. In a run that is never drawn
/// (RunContext::Drawn) the filter lets its mesh go at once: nothing else reads the vertices.
class MeshFilter : public Component {
public:
    explicit MeshFilter(MeshPtr withMesh = nullptr) : mesh(std::move(withMesh)) {}
    void OnAttached();

    MeshPtr mesh;
};

}  // namespace gf
