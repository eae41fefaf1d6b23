/*
 * Generates a car's body from its tuning as triangles appended to the caller's mesh, with x
 * across, y up and the nose towards positive z. LowerShell is the shared source of shape: for a
 * given z it yields underside, top and width, and the skin, arch lips and cabin all read it, so
 * their edges follow the same lines. The skin is made by cutting the shell at a sorted list of
 * stations and joining neighbouring outlines. Bumpers and plates are then set against the ends,
 * and the positions for the lamps are returned to the caller.
 */
#include "content/vehicle/CarBodyMesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include <glm/glm.hpp>

#include "content/mesh/MeshBuilder.h"
#include "content/vehicle/CarTuning.h"

namespace gf {
namespace {

constexpr float kChamfer = 0.08f;       // the bevel between sides and top
constexpr float kEndRun = 0.3f;         // nose and tail: where the plan view rounds and the belt dips
constexpr float kEndTaper = 0.06f;      // share of the width the very ends lose
constexpr float kBumperLift = 0.06f;    // the underside rises this much towards the bumpers
constexpr float kArchClearance = 0.07f; // between tyre and arch
constexpr float kArchLip = 0.06f;
constexpr float kArchWall = 0.05f;  // least body above an arch
constexpr int kArchSteps = 8;
constexpr float kSillBand = 0.14f;  // share of the cabin side painted below the windows
const glm::vec4 kPlate{0.95f, 0.93f, 0.82f, 1.0f};

/// One cross-section of the lower shell.
struct Ring {
    float z;
    float bottom;
    float top;
    // Half the width at the sides; the flat top is narrower by kChamfer on each side.
    float half;
};

// A circle in side view, serving the wheels on both sides of the car. The radius already includes
// the clearance.
struct Arch {
    float z;
    float y;
    float radius;
};

/// The body's top line from nose to tail as (z, y) points, front first.
std::vector<glm::vec2> BeltLine(const CarShape& shape) {
    const float half = shape.length / 2.0f;
    std::vector<glm::vec2> points{{half, shape.nose}};
    // Added only when it lies ahead of the cabin, because TopAt needs the points in falling z.
    // With half 2.2 and the cabin ending at 0.9 it sits at 1.9; a cabin reaching 2.0 leaves it
    // out.
    if (half - kEndRun > shape.cabin[3]) points.push_back({half - kEndRun, glm::mix(shape.nose, shape.bonnet, 0.6f)});
    points.push_back({shape.cabin[3], shape.bonnet});
    points.push_back({shape.cabin[0], shape.deck});
    if (-half + kEndRun < shape.cabin[0]) points.push_back({-half + kEndRun, glm::mix(shape.deck, shape.tail, 0.5f)});
    points.push_back({-half, shape.tail});
    return points;
}

// Finds the first point at or behind z and blends it with the one ahead. Between (2, 0.7) and (1,
// 0.9), z = 1.25 gives t = 0.25 and a height of 0.85. Behind the tail the last height holds; ahead
// of the nose the first slope simply continues.
float TopAt(const std::vector<glm::vec2>& belt, float z) {
    for (std::size_t i = 1; i < belt.size(); ++i) {
        if (z >= belt[i].x) {
            const float span = belt[i - 1].x - belt[i].x;
            const float t = span > 0.0f ? (z - belt[i].x) / span : 0.0f;
            return glm::mix(belt[i].y, belt[i - 1].y, t);
        }
    }
    return belt.back().y;
}

class LowerShell {
public:
    // The shape is held by reference, so the tuning must outlive the shell. The right-hand wheels
    // supply both arches, and the body is mirrored from them.
    LowerShell(const CarTuning& tuning) : shape_(tuning.shape), belt_(BeltLine(tuning.shape)) {
        const float radius = tuning.wheelSetting.Radius + kArchClearance;
        arches_ = {Arch{tuning.frontRight.z, tuning.frontRight.y, radius},
                   Arch{tuning.backRight.z, tuning.backRight.y, radius}};
    }

    const std::array<Arch, 2>& Arches() const { return arches_; }
    /// The belt line, bulging over an arch that would otherwise reach it.
    float Top(float z) const { return std::max(TopAt(belt_, z), ArchTop(z) + kChamfer + kArchWall); }

    /// The height of the arches' outline at z, or the sill where no arch is.
    float ArchTop(float z) const {
        // With the axle at y 0.3 and a radius of 0.4, the outline is 0.7 high at the centre and
        // 0.3 + 0.32 = 0.62 at 0.24 m to either side. At exactly the radius the test fails and the
        // sill is returned, which Stations relies on.
        float top = shape_.sill;
        for (const Arch& arch : arches_) {
            const float along = z - arch.z;
            if (std::abs(along) < arch.radius)
                top = std::max(top, arch.y + std::sqrt(arch.radius * arch.radius - along * along));
        }
        return top;
    }

    // Constant along the middle, then falling evenly over the last kEndRun: a 1.8 m wide car goes
    // from 0.9 to 0.846 at its very ends.
    float HalfWidth(float z) const {
        const float half = shape_.length / 2.0f;
        const float intoEnd = std::max(std::abs(z) - (half - kEndRun), 0.0f) / kEndRun;
        return shape_.width / 2.0f * (1.0f - kEndTaper * intoEnd);
    }

    Ring At(float z) const {
        const float half = shape_.length / 2.0f;
        const float top = Top(z);
        const float lift = kBumperLift * std::max(std::abs(z) - (half - kEndRun), 0.0f) / kEndRun;
        const float bottom = std::max(shape_.sill + lift, ArchTop(z));
        // Leaves at least 0.13 m between underside and top, so the side panel cannot turn over.
        // Top already keeps that distance from the arches, so this matters where the sill, raised
        // towards a bumper, nears a low belt.
        return {z, std::min(bottom, top - kChamfer - kArchWall), top, HalfWidth(z)};
    }

    /// Stations front to rear: the belt's corners and the arches' outlines, with the arches'
    /// ends doubled so their edges stand upright.
    std::vector<float> Stations() const {
        const float half = shape_.length / 2.0f;
        std::vector<float> z;
        for (const glm::vec2& point : belt_) z.push_back(point.x);
        for (const Arch& arch : arches_) {
            for (int i = 0; i <= kArchSteps; ++i) {
                const float angle = std::numbers::pi_v<float> * static_cast<float>(i) / kArchSteps;
                // Equal angles crowd the stations near the arch's ends, where the outline is
                // steepest. The radius is cut by 2 mm so the outermost ones still count as inside
                // the arch; the exact radius, added below, falls back to the sill, and the jump
                // between the two forms the upright edge.
                z.push_back(arch.z + (arch.radius - 0.002f) * std::cos(angle));
            }
            z.push_back(arch.z + arch.radius);
            z.push_back(arch.z - arch.radius);
        }
        // An arch may reach past the bumper; its stations out there are dropped, while the belt's
        // own end points stay.
        std::erase_if(z, [half](float s) { return s > half || s < -half; });
        std::sort(z.begin(), z.end(), std::greater<>());
        // Needs the falling order from the sort, which makes a - b non-negative. It removes near
        // duplicates that would give panels of no length, yet its limit is far below the 2 mm
        // between an arch's paired ends.
        z.erase(std::unique(z.begin(), z.end(), [](float a, float b) { return a - b < 1e-4f; }), z.end());
        return z;
    }

private:
    const CarShape& shape_;
    std::vector<glm::vec2> belt_;
    std::array<Arch, 2> arches_;
};

/// The section's outline, anticlockwise seen from the front: underside, right side, bevel, top,
/// bevel, left side.
std::array<glm::vec3, 6> Outline(const Ring& ring) {
    // The corner order is relied on by ShellMesh: the edge from 0 to 1 is the underside and the
    // edge from 3 to 4 is the top.
    const float w = ring.half;
    const float inner = w - kChamfer;
    return {glm::vec3{-w, ring.bottom, ring.z},         glm::vec3{w, ring.bottom, ring.z},
            glm::vec3{w, ring.top - kChamfer, ring.z},  glm::vec3{inner, ring.top, ring.z},
            glm::vec3{-inner, ring.top, ring.z},        glm::vec3{-w, ring.top - kChamfer, ring.z}};
}

/// A panel across the car from a to b (both at one height), split into paint and a middle
/// stripe when the livery has one.
void StripedPanel(const glm::vec3& frontA, const glm::vec3& frontB, const glm::vec3& rearB, const glm::vec3& rearA,
                  const CarShape& shape, const glm::vec4& paint, MeshBuilder& mesh) {
    // The stripe colour's alpha doubles as the switch: zero or less means a single plain panel.
    if (shape.stripe.w <= 0.0f) {
        mesh.QuadFacing(frontA, rearA, rearB, frontB, paint, {0, 1, 0});
        return;
    }
    // Finds the point of an edge at a given x, so the edge's two ends must differ in x.
    const auto across = [](const glm::vec3& from, const glm::vec3& to, float x) {
        const float t = (x - from.x) / (to.x - from.x);
        return glm::mix(from, to, t);
    };
    // Capped at nine tenths of the half width, so some paint remains on both sides of a very wide
    // stripe.
    const float s = std::min(shape.stripeWidth / 2.0f, std::abs(frontA.x) * 0.9f);
    // The sign lets the panel run from either side. With a corner at x = 0.8 and a stripe 0.4
    // wide, the cuts are 0.8, 0.2, -0.2 and -0.8.
    const std::array<float, 4> xs{frontA.x, s * glm::sign(frontA.x), -s * glm::sign(frontA.x), frontB.x};
    for (int i = 0; i < 3; ++i) {
        const glm::vec3 f0 = across(frontA, frontB, xs[i]);
        const glm::vec3 f1 = across(frontA, frontB, xs[i + 1]);
        const glm::vec3 r0 = across(rearA, rearB, xs[i]);
        const glm::vec3 r1 = across(rearA, rearB, xs[i + 1]);
        mesh.QuadFacing(f0, r0, r1, f1, i == 1 ? shape.stripe : paint, {0, 1, 0});
    }
}

void ShellMesh(const LowerShell& shell, const CarTuning& tuning, const BodyFinish& finish, MeshBuilder& mesh) {
    const std::vector<float> stations = shell.Stations();
    std::vector<std::array<glm::vec3, 6>> outlines;
    for (float z : stations) outlines.push_back(Outline(shell.At(z)));
    // Written as i + 1 < size because size - 1 would wrap round for an empty list.
    for (std::size_t i = 0; i + 1 < outlines.size(); ++i) {
        const auto& front = outlines[i];
        const auto& rear = outlines[i + 1];
        for (std::size_t k = 0; k < 6; ++k) {
            const std::size_t next = (k + 1) % 6;
            // The top may carry the stripe, so it leaves the general path; the underside, k = 0,
            // takes the trim colour instead of paint.
            if (k == 3) {
                StripedPanel(front[3], front[4], rear[4], rear[3], tuning.shape, tuning.paint, mesh);
                continue;
            }
            // Front ring first, then the rear: the outline's turn makes every panel face out.
            mesh.Quad(front[k], rear[k], rear[next], front[next], k == 0 ? finish.trim : tuning.paint);
        }
    }
    // Closes both ends with a fan of six triangles. The tail takes its corners in reverse order,
    // since it has to face the other way.
    for (std::size_t k = 0; k < 6; ++k) {
        const std::size_t next = (k + 1) % 6;
        const auto& nose = outlines.front();
        const auto& tail = outlines.back();
        // Leaves out the bevel corners 2 and 5, so the middle lies halfway between underside and
        // top.
        const glm::vec3 noseMiddle = (nose[0] + nose[1] + nose[3] + nose[4]) * 0.25f;
        const glm::vec3 tailMiddle = (tail[0] + tail[1] + tail[3] + tail[4]) * 0.25f;
        mesh.Triangle(noseMiddle, nose[k], nose[next], tuning.paint);
        mesh.Triangle(tailMiddle, tail[next], tail[k], tuning.paint);
    }
}

/// The lips standing out round each wheel arch on both sides.
void ArchLips(const LowerShell& shell, const CarShape& shape, const glm::vec4& paint, MeshBuilder& mesh) {
    if (shape.flare <= 0.0f) return;
    for (const Arch& arch : shell.Arches()) {
        for (float side : {-1.0f, 1.0f}) {
            // The width is read once, at the arch's centre, so the whole lip lies in one plane
            // even where the body narrows towards an end.
            const float body = side * shell.HalfWidth(arch.z);
            const float face = body + side * shape.flare;
            for (int i = 0; i < kArchSteps; ++i) {
                // The angle runs from the front of the arch over the top to its rear.
                const float a0 = std::numbers::pi_v<float> * static_cast<float>(i) / kArchSteps;
                const float a1 = std::numbers::pi_v<float> * static_cast<float>(i + 1) / kArchSteps;
                const glm::vec2 d0{std::cos(a0), std::sin(a0)};
                const glm::vec2 d1{std::cos(a1), std::sin(a1)};
                // The circle's cosine goes to z and its sine to y; x chooses between the body's
                // side and the lip's outer face.
                const auto point = [&](float x, const glm::vec2& d, float r) {
                    return glm::vec3{x, arch.y + d.y * r, arch.z + d.x * r};
                };
                const float inner = arch.radius;
                const float outer = arch.radius + kArchLip;
                mesh.QuadFacing(point(face, d0, inner), point(face, d0, outer), point(face, d1, outer),
                                point(face, d1, inner), paint, {side, 0, 0});
                // The mean direction of the segment's two ends tells QuadFacing which way is
                // outward for the outer rim; its negative, towards the wheel, serves the inner
                // rim.
                const glm::vec3 radial{0, (d0.y + d1.y) * 0.5f, (d0.x + d1.x) * 0.5f};
                mesh.QuadFacing(point(body, d0, outer), point(face, d0, outer), point(face, d1, outer),
                                point(body, d1, outer), paint, radial);
                mesh.QuadFacing(point(body, d0, inner), point(face, d0, inner), point(face, d1, inner),
                                point(body, d1, inner), paint, -radial);
            }
        }
    }
}

/// The glasshouse: windscreen and rear window, a painted roof, and on each side two windows
/// between the roof pillars above a painted sill.
void CabinMesh(const LowerShell& shell, const CarTuning& tuning, const BodyFinish& finish, MeshBuilder& mesh) {
    const CarShape& shape = tuning.shape;
    const float rearZ = shape.cabin[0];
    const float frontZ = shape.cabin[3];
    // Narrower by the bevel, so the cabin's foot stands on the flat part of the shell's top.
    const float rearHalf = shell.HalfWidth(rearZ) - kChamfer;
    const float frontHalf = shell.HalfWidth(frontZ) - kChamfer;
    const float roofHalf = shape.roofWidth / 2.0f;
    // The foot takes its height from the shell rather than the plain bonnet or deck, so it follows
    // the top where an arch makes it bulge.
    const auto base = [&](float side, float z, float half) { return glm::vec3{side * half, shell.Top(z), z}; };
    const auto roof = [&](float side, float z) { return glm::vec3{side * roofHalf, shape.roof, z}; };

    mesh.QuadFacing(base(-1, frontZ, frontHalf), base(1, frontZ, frontHalf), roof(1, shape.cabin[2]),
                    roof(-1, shape.cabin[2]), finish.glass, {0, 1, 1});
    mesh.QuadFacing(base(1, rearZ, rearHalf), base(-1, rearZ, rearHalf), roof(-1, shape.cabin[1]),
                    roof(1, shape.cabin[1]), finish.glass, {0, 1, -1});
    StripedPanel(roof(1, shape.cabin[2]), roof(-1, shape.cabin[2]), roof(-1, shape.cabin[1]), roof(1, shape.cabin[1]),
                 shape, tuning.paint, mesh);

    // Bands along the side, rear to front: C pillar, rear window, B pillar, front window, A pillar.
    constexpr std::array<float, 6> kBands{0.0f, 0.1f, 0.47f, 0.53f, 0.93f, 1.0f};
    for (float side : {-1.0f, 1.0f}) {
        const glm::vec3 lowRear = base(side, rearZ, rearHalf);
        const glm::vec3 lowFront = base(side, frontZ, frontHalf);
        const glm::vec3 highRear = roof(side, shape.cabin[1]);
        const glm::vec3 highFront = roof(side, shape.cabin[2]);
        // Tilted slightly upward to suit sides that lean in towards the roof.
        const glm::vec3 out{side, 0.3f, 0};
        for (std::size_t i = 0; i + 1 < kBands.size(); ++i) {
            const float u0 = kBands[i];
            const float u1 = kBands[i + 1];
            // The same fraction is used along the foot and the roof edge, so the pillars lean
            // gradually from the rear window's slope to the windscreen's.
            const glm::vec3 b0 = glm::mix(lowRear, lowFront, u0);
            const glm::vec3 b1 = glm::mix(lowRear, lowFront, u1);
            const glm::vec3 t0 = glm::mix(highRear, highFront, u0);
            const glm::vec3 t1 = glm::mix(highRear, highFront, u1);
            const glm::vec3 m0 = glm::mix(b0, t0, kSillBand);
            const glm::vec3 m1 = glm::mix(b1, t1, kSillBand);
            mesh.QuadFacing(b0, b1, m1, m0, tuning.paint, out);
            // Even bands are pillars and odd ones windows, so the glass covers 0.1 to 0.47 and
            // 0.53 to 0.93 of the length. Changing kBands must keep this alternation.
            mesh.QuadFacing(m0, m1, t1, t0, i % 2 == 0 ? tuning.paint : finish.glass, out);
        }
    }
}

/// A plate with dark marks for its characters, facing along `facing` (+1 front, −1 rear).
void PlateMesh(const glm::vec3& center, float facing, const BodyFinish& finish, MeshBuilder& mesh) {
    mesh.Box(center, {0.5f, 0.12f, 0.02f}, kPlate);
    for (int i = 0; i < 5; ++i) {
        // Five marks centred on the plate, from -0.17 to 0.17 m.
        const float x = (static_cast<float>(i) - 2.0f) * 0.085f;
        // The marks reach 0.013 m from the plate's centre and its face lies at 0.01, so they stand
        // 3 mm proud and are not hidden inside it.
        mesh.Box(center + glm::vec3{x, 0, facing * 0.011f}, {0.045f, 0.07f, 0.004f}, finish.trim);
    }
}

}  // namespace

LampSpots CarBodyMesh(const CarTuning& tuning, const BodyFinish& finish, MeshBuilder& mesh) {
    const CarShape& shape = tuning.shape;
    const LowerShell shell(tuning);
    ShellMesh(shell, tuning, finish, mesh);
    ArchLips(shell, shape, tuning.paint, mesh);
    CabinMesh(shell, tuning, finish, mesh);

    const float half = shape.length / 2.0f;
    const float endWidth = shell.HalfWidth(half) * 2.0f;
    // The bumper is 0.16 high, so adding half of that puts its lower edge level with the raised
    // underside at the ends.
    const float bumperY = shape.sill + kBumperLift + 0.08f;
    mesh.Box({0, bumperY, half + 0.02f}, {endWidth * 0.98f, 0.16f, 0.12f}, finish.trim);
    mesh.Box({0, bumperY, -half - 0.02f}, {endWidth * 0.98f, 0.16f, 0.12f}, finish.trim);
    // The bumper's face is 0.08 m beyond the body and the plate is 0.02 thick, so a centre at 0.09
    // sets its back against that face.
    PlateMesh({0, bumperY, half + 0.09f}, 1.0f, finish, mesh);
    // Prefers 0.17 m above the bumper's centre but keeps 0.2 below the tail's top, and the next
    // line stops it sinking under the bumper's centre. With bumperY 0.34, a tail of 0.9 gives
    // 0.51, one of 0.6 gives 0.4 and one of 0.5 gives 0.34.
    const float rearPlateY = std::min(bumperY + 0.17f, shape.tail - 0.2f);
    PlateMesh({0, std::max(rearPlateY, bumperY), -half - 0.09f}, -1.0f, finish, mesh);

    const float lampX = endWidth / 2.0f - 0.28f;
    // Lamps sit just under the body's top line, but at least 0.06 m above the bumper's upper edge
    // when the nose or tail is low. Both spots have the x of one side; the body is symmetrical
    // about x = 0.
    return {{lampX, std::max(shape.nose - 0.08f, bumperY + 0.14f), half + 0.01f},
            {lampX, std::max(shape.tail - 0.09f, bumperY + 0.14f), -half - 0.01f}};
}

}  // namespace gf
