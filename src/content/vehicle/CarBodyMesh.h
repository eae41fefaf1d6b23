#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace gf {

class MeshBuilder;
struct CarTuning;

/// The colours a body is drawn in besides its paint.
struct BodyFinish {
    glm::vec4 glass;
    glm::vec4 trim;
    glm::vec4 chrome;
};

/// Where the lamps sit on the drawn body: the centre of the right-hand lamp of each pair, on
/// the front and the rear face (mirror x for the left one).
struct LampSpots {
    glm::vec3 head;
    glm::vec3 tail;
};

/// Adds the drawn body of a car to `mesh`: a lower shell lofted along the car from its shape,
/// with cut-out wheel arches and their lips, a cabin with windscreen, side windows between
/// painted pillars and a rear window, bumpers, number plates and the livery stripe.
LampSpots CarBodyMesh(const CarTuning& tuning, const BodyFinish& finish, MeshBuilder& mesh);

}  // namespace gf
