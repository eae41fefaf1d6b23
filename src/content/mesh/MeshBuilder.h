#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/render/Mesh.h"

namespace gf {

/// Builds procedural meshes piece by piece: quads, boxes, cylinders and cones, each with flat
/// normals and a vertex colour, in the object's coordinates. Faces wind clockwise seen from
/// the front (left-handed), the renderer's convention.
class MeshBuilder {
public:
    explicit MeshBuilder(std::string name) { mesh_.name = std::move(name); }
    /// A builder whose mesh is not `kept` (in a run that is never drawn, RunContext::Drawn)
    /// skips every shape: Finish gives an empty mesh, Empty still says whether any was asked for.
    MeshBuilder(std::string name, bool kept) : MeshBuilder(std::move(name)) { kept_ = kept; }

    /// A quad a→b→c→d (clockwise seen from the front).
    void Quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d, const glm::vec4& color);
    /// A quad a→b→c→d wound so that its front faces along `outward`, whichever way round the
    /// corners were given.
    void QuadFacing(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                    const glm::vec4& color, const glm::vec3& outward);
    void Triangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec4& color);
    /// A box of full edge lengths `size` centred at `center`, turned by `rotation`.
    void Box(const glm::vec3& center, const glm::vec3& size, const glm::vec4& color,
             const glm::quat& rotation = {1, 0, 0, 0});
    /// A cylinder along `axis` (unit) through `center`, with `sides` flat faces and capped ends.
    void Cylinder(const glm::vec3& center, const glm::vec3& axis, float radius, float length, int sides,
                  const glm::vec4& sideColor, const glm::vec4& capColor);
    /// A cone standing on its base at `base`, pointing up +Y.
    void Cone(const glm::vec3& base, float radius, float height, int sides, const glm::vec4& color);

    bool Empty() const { return mesh_.positions.empty() && !skipped_; }
    /// The finished mesh; the builder is left empty.
    MeshPtr Finish();

private:
    Mesh mesh_;
    bool kept_ = true;
    bool skipped_ = false;
};

}  // namespace gf
