#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "platform/physics/MeshRayGrid.h"
#include "platform/physics/RayLeafTests.h"

namespace gf::detail {

/// One ray grid over the static mesh sections of a scene that share a pose (a track's surfaces,
/// verges and walls), made of the sections' own grids, whose cells lie on one lattice. A short ray
/// reads the few cells under it once, instead of the grid of every section whose bounds it meets.
/// Each listed triangle goes through the tests the section's own grid makes (Bullet's triangle
/// test and its two leaf tests), and the hits are kept per section in tree order, to be handed on
/// section by section in whatever order the caller meets the sections: each section then reports
/// what its own grid's cast would.
///
/// A section belongs to the grid while it is not moved and not removed: its collision object's
/// user index 2 is its member number (-2: looked at and left out; Bullet's -1: never looked at).
class StaticRayGrid {
public:
    StaticRayGrid() = default;
    StaticRayGrid(const StaticRayGrid&) = delete;
    StaticRayGrid& operator=(const StaticRayGrid&) = delete;

    /// A grid over those of `objects` that are static solid mesh sections with a grid of the
    /// common cell side, at the pose of the first of them; the others are marked left out.
    void Build(const std::vector<btCollisionObject*>& objects);
    /// Whether a rebuild would take in sections the grid does not hold (or it was dropped).
    bool Wanted() const { return wanted_; }
    /// Notes an object a ray met outside the grid: a section never looked at makes a rebuild wanted.
    void Notice(const btCollisionObject& object);
    /// An object leaves the scene: a member drops the grid until it is built again.
    void Forget(const btCollisionObject& object);

    /// Collects the hits of the segment (world frame) nearer than `reach` with every member, for
    /// btTriangleRaycastCallback `flags`; false when there is no grid or the segment's shadow is
    /// longer than a cell (then each section casts on its own).
    bool Collect(const btVector3& from, const btVector3& to, unsigned flags, btScalar reach);
    /// The member `object` is, or -1 (not one, or moved since the grid was built).
    int MemberOf(const btCollisionObject& object) const {
        const int member = object.getUserIndex2();
        if (member < 0 || static_cast<std::size_t>(member) >= members_.size()) return -1;
        return members_[static_cast<std::size_t>(member)].object == &object ? member : -1;
    }
    /// The collected hits with a member, in its tree's order.
    void HitsOf(int member, const GridHit*& first, const GridHit*& last) const {
        std::size_t begin = 0;
        while (begin < hits_.size() && hitMembers_[begin] != member) ++begin;
        std::size_t end = begin;
        while (end < hits_.size() && hitMembers_[end] == member) ++end;
        first = hits_.data() + begin;
        last = hits_.data() + end;
    }
    /// The member's own grid (which hands its hits on).
    const MeshRayGrid& GridOf(int member) const { return *members_[static_cast<std::size_t>(member)].grid; }
    /// The last collected segment in the members' frame.
    const btVector3& LocalFrom() const { return from_; }
    const btVector3& LocalTo() const { return to_; }

    std::size_t Members() const { return members_.size(); }
    std::size_t Entries() const { return entries_.size(); }

    /// Cells on a side of a block; only blocks with listed cells are stored.
    static constexpr int kBlockSide = 8;

    /// Hits room kept from the start: a short ray meets a few triangles.
    static constexpr std::size_t kHitsKept = 32;
    /// Segments whose hits are remembered (by a hash of the segment), and hits per segment.
    static constexpr std::size_t kRecentSegments = 256;
    static constexpr std::size_t kRecentHits = 3;

private:
    struct Member {
        const btCollisionObject* object;
        const MeshRayGrid* grid;
        btVector3 sure;  ///< its tree's LeafRayTest::SureMargin
        btScalar grow;   ///< its grid's Grow()
    };
    /// A listed triangle as the cells' loop reads it: its shadow, and whose it is.
    struct Listing {
        TriangleShadow shadow;
        std::uint16_t member, node;
    };
    /// Collects hits from Bullet's triangle test without shortening the segment.
    struct Probe : btTriangleRaycastCallback {
        Probe();
        void Aim(const btVector3& from, const btVector3& to, unsigned flags, btScalar reach, btScalar shadow);
        btScalar reportHit(const btVector3& normal, btScalar fraction, int, int) override;

        LeafRayTest leafTest{btVector3(0, 0, 0), btVector3(0, 0, 0)};
        GridHit hit{};
        bool reported = false;
        btScalar spread = 0;  ///< the shadow's length, |x| + |z|
        /// Short enough to be tested as its start, with the margin widened by its spread.
        bool point = false;
    };
    /// A collected segment and its hits: a wheel at rest casts the same segment step after step,
    /// and the grid answers it the same way until it is built again.
    struct Recent {
        btVector3 from, to;  ///< as asked, in the world frame
        btVector3 localFrom, localTo;
        unsigned flags = 0;
        btScalar reach = 0;
        std::uint32_t count = 0;
        bool kept = false;
        GridHit hits[kRecentHits];
        int members[kRecentHits];
    };
    Recent& RecentFor(const btVector3& from, const btVector3& to);
    void Clear();
    /// Puts the triangles listed in one lattice cell through the section grids' tests.
    void TestCell(int column, int row);
    /// Turns the entries (member << 16 | leaf node) into listings_ indices, one listing a triangle.
    void ListTriangles();

    std::vector<Member> members_;
    btTransform pose_ = btTransform::getIdentity(), toLocal_ = btTransform::getIdentity();
    int column0_ = 0, row0_ = 0;           ///< the lattice cell of the grid's first cell
    int columns_ = 0, rows_ = 0;           ///< lattice cells covered
    int blockColumns_ = 0, blockRows_ = 0;
    std::vector<std::uint32_t> blockSlot_;  ///< per block, its slot in cellStart_, or kNoBlock
    std::vector<std::uint32_t> cellStart_;  ///< per slot kBlockSide² offsets into entries_, then one end
    std::vector<std::uint32_t> entries_;    ///< listings_ indices, by member, then node
    std::vector<Listing> listings_;         ///< each listed triangle once
    std::vector<GridHit> hits_;             ///< the last collected hits, by member, then node
    std::vector<int> hitMembers_;
    std::vector<Recent> recent_ = std::vector<Recent>(kRecentSegments);
    btVector3 from_, to_;
    Probe probe_;
    bool wanted_ = true;
};

}  // namespace gf::detail
