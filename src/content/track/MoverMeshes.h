#pragma once

#include <string>

namespace gf {

class MeshBuilder;

/// Adds the low-poly model of a travelling piece of scenery ("boat", "helicopter", "tram",
/// "balloon") to `mesh`, its base or waterline at the origin, pointing along +Z.
void AddMoverMesh(const std::string& kind, MeshBuilder& mesh);

}  // namespace gf
