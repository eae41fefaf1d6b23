/*
 * Looks the mesh up on each call, so a mesh replaced in the filter shows at the next one.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/render/MeshFilter.h"
#include "platform/scene/SceneObject.h"

namespace gf {

MeshPtr MeshRenderer::GetMesh() const {
    const MeshFilter* filter = Object().GetComponent<MeshFilter>();
    return filter ? filter->mesh : nullptr;
}

}  // namespace gf
