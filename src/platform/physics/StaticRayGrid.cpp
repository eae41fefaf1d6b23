#include "platform/physics/StaticRayGrid.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "platform/math/FloatBits.h"

namespace gf::detail {
namespace {

constexpr std::uint32_t kNoBlock = std::numeric_limits<std::uint32_t>::max();
constexpr int kBlockCells = StaticRayGrid::kBlockSide * StaticRayGrid::kBlockSide;
/// Blocks a grid may span (about 100 km² of lattice); a scene spread wider keeps the sections'
/// own grids.
constexpr std::size_t kMaxBlocks = std::size_t{1} << 20;
/// Segments whose ends reach farther from the origin than this (metres) are left to the sections.
constexpr btScalar kFarthest = 1e6f;
/// Member numbers and leaf nodes share an entry.
constexpr std::size_t kMaxMembers = 65535;
constexpr int kMemberShift = 16;
/// A segment whose shadow is no longer than this (|x| + |z|, metres) has its triangles tested
/// against its start with the margin widened by the shadow's length: a tilted wheel's ray.
constexpr btScalar kPointSpread = 0.5f;
/// A member's listed cell, as a cell of a block of the grid.
struct Listed {
    std::uint32_t member, cell, block, inBlock;
};
/// User index 2 of an object looked at by a build and left out.
constexpr int kLeftOut = -2;

/// Poses alike bit for bit: then a member's frame gives every section the same segment.
bool SamePose(const btTransform& a, const btTransform& b) {
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            if (FloatBits(a.getBasis()[r][c]) != FloatBits(b.getBasis()[r][c])) return false;
        }
        if (FloatBits(a.getOrigin()[r]) != FloatBits(b.getOrigin()[r])) return false;
    }
    return true;
}

/// The section grid of an object, when it is a mesh section with one.
const MeshRayGrid* SectionGrid(const btCollisionObject& object) {
    const btCollisionShape* shape = object.getCollisionShape();
    if (!shape || shape->getShapeType() != TRIANGLE_MESH_SHAPE_PROXYTYPE) return nullptr;
    return static_cast<const GridMeshShape*>(shape)->RayGrid();
}

}  // namespace

StaticRayGrid::Probe::Probe() : btTriangleRaycastCallback(btVector3(0, 0, 0), btVector3(0, 0, 0)) {}

void StaticRayGrid::Probe::Aim(const btVector3& from, const btVector3& to, unsigned flags, btScalar reach,
                               btScalar shadow) {
    m_from = from;
    m_to = to;
    m_flags = flags;
    m_hitFraction = reach;
    leafTest = LeafRayTest(from, to);
    spread = shadow;
    point = shadow <= kPointSpread;
}

btScalar StaticRayGrid::Probe::reportHit(const btVector3& normal, btScalar fraction, int, int) {
    reported = true;
    hit = GridHit{fraction, normal, 0};
    return m_hitFraction;
}

void StaticRayGrid::Clear() {
    members_.clear();
    blockSlot_.clear();
    cellStart_.clear();
    entries_.clear();
    listings_.clear();
    hits_.clear();
    hitMembers_.clear();
    for (Recent& recent : recent_) recent.kept = false;
    columns_ = rows_ = blockColumns_ = blockRows_ = 0;
}

void StaticRayGrid::Build(const std::vector<btCollisionObject*>& objects) {
    Clear();
    wanted_ = false;
    hits_.reserve(kHitsKept);
    hitMembers_.reserve(kHitsKept);
    int column1 = 0, row1 = 0;
    for (btCollisionObject* object : objects) {
        const MeshRayGrid* grid = SectionGrid(*object);
        const bool fits = grid && object->isStaticObject() && object->hasContactResponse() &&
                          grid->CellSize() == MeshRayGrid::kCellSide && members_.size() < kMaxMembers &&
                          (members_.empty() || SamePose(object->getWorldTransform(), pose_));
        if (!fits) {
            object->setUserIndex2(kLeftOut);
            continue;
        }
        if (members_.empty()) {
            pose_ = object->getWorldTransform();
            toLocal_ = pose_.inverse();
            column0_ = grid->OriginColumn();
            row0_ = grid->OriginRow();
            column1 = column0_ + grid->Columns();
            row1 = row0_ + grid->Rows();
        }
        object->setUserIndex2(static_cast<int>(members_.size()));
        members_.push_back({object, grid, LeafRayTest::SureMargin(grid->Tree()), grid->Grow()});
        column0_ = std::min(column0_, grid->OriginColumn());
        row0_ = std::min(row0_, grid->OriginRow());
        column1 = std::max(column1, grid->OriginColumn() + grid->Columns());
        row1 = std::max(row1, grid->OriginRow() + grid->Rows());
    }
    if (members_.empty()) return;
    columns_ = column1 - column0_;
    rows_ = row1 - row0_;
    blockColumns_ = (columns_ + kBlockSide - 1) / kBlockSide;
    blockRows_ = (rows_ + kBlockSide - 1) / kBlockSide;
    const std::size_t blocks = static_cast<std::size_t>(blockColumns_) * static_cast<std::size_t>(blockRows_);
    if (blocks > kMaxBlocks) {
        for (const Member& m : members_) const_cast<btCollisionObject*>(m.object)->setUserIndex2(kLeftOut);
        Clear();
        return;
    }
    // Each listed cell of each member, as a lattice cell of this grid: (block, cell in block).
    std::vector<Listed> listed;
    for (std::size_t m = 0; m < members_.size(); ++m) {
        const MeshRayGrid& grid = *members_[m].grid;
        for (int row = 0; row < grid.Rows(); ++row) {
            for (int column = 0; column < grid.Columns(); ++column) {
                const std::size_t cell =
                    static_cast<std::size_t>(row) * static_cast<std::size_t>(grid.Columns()) + static_cast<std::size_t>(column);
                if (grid.CellBegin(cell) == grid.CellEnd(cell)) continue;
                const int x = grid.OriginColumn() + column - column0_, z = grid.OriginRow() + row - row0_;
                const std::size_t block =
                    static_cast<std::size_t>(z / kBlockSide) * static_cast<std::size_t>(blockColumns_) + static_cast<std::size_t>(x / kBlockSide);
                listed.push_back({static_cast<std::uint32_t>(m), static_cast<std::uint32_t>(cell),
                                   static_cast<std::uint32_t>(block),
                                   static_cast<std::uint32_t>((z % kBlockSide) * kBlockSide + x % kBlockSide)});
            }
        }
    }
    blockSlot_.assign(blocks, kNoBlock);
    for (const Listed& l : listed) blockSlot_[l.block] = 0;
    std::uint32_t slots = 0;
    for (std::uint32_t& slot : blockSlot_) {
        if (slot != kNoBlock) slot = slots++;
    }
    // Counted per cell, each cell's start moved past its entries while they are placed, then back.
    cellStart_.assign(static_cast<std::size_t>(slots) * kBlockCells + 1, 0);
    const auto at = [&](const Listed& l) {
        return static_cast<std::size_t>(blockSlot_[l.block]) * kBlockCells + static_cast<std::size_t>(l.inBlock);
    };
    for (const Listed& l : listed) {
        const MeshRayGrid& grid = *members_[l.member].grid;
        cellStart_[at(l) + 1] += static_cast<std::uint32_t>(grid.CellEnd(l.cell) - grid.CellBegin(l.cell));
    }
    for (std::size_t c = 1; c < cellStart_.size(); ++c) cellStart_[c] += cellStart_[c - 1];
    entries_.resize(cellStart_.back());
    for (const Listed& l : listed) {
        const MeshRayGrid& grid = *members_[l.member].grid;
        std::uint32_t& next = cellStart_[at(l)];
        for (const MeshRayGrid::Index* node = grid.CellBegin(l.cell); node != grid.CellEnd(l.cell); ++node)
            entries_[next++] = l.member << kMemberShift | *node;
    }
    for (std::size_t c = cellStart_.size() - 1; c > 0; --c) cellStart_[c] = cellStart_[c - 1];
    cellStart_[0] = 0;
    // The listings take the room the cell lists no longer need.
    listed.clear();
    listed.shrink_to_fit();
    ListTriangles();
}

void StaticRayGrid::ListTriangles() {
    // Each member's leaves in a table of its own, to find a triangle's listing from its entry.
    std::vector<std::size_t> base(members_.size() + 1, 0);
    for (const std::uint32_t entry : entries_) {
        const std::size_t member = entry >> kMemberShift, node = entry & 0xffffu;
        base[member + 1] = std::max(base[member + 1], node + 1);
    }
    for (std::size_t m = 1; m < base.size(); ++m) base[m] += base[m - 1];
    constexpr std::uint32_t kUnlisted = std::numeric_limits<std::uint32_t>::max();
    std::vector<std::uint32_t> listingOf(base.back(), kUnlisted);
    // Counted first, so the listings take their room once (the grid is built on the first step).
    std::size_t listed = 0;
    for (const std::uint32_t entry : entries_) {
        std::uint32_t& listing = listingOf[base[entry >> kMemberShift] + (entry & 0xffffu)];
        if (listing == kUnlisted) {
            listing = 0;
            ++listed;
        }
    }
    std::fill(listingOf.begin(), listingOf.end(), kUnlisted);
    listings_.reserve(listed);
    for (std::uint32_t& entry : entries_) {
        const std::uint32_t member = entry >> kMemberShift, node = entry & 0xffffu;
        std::uint32_t& listing = listingOf[base[member] + node];
        if (listing == kUnlisted) {
            listing = static_cast<std::uint32_t>(listings_.size());
            const MeshRayGrid& grid = *members_[member].grid;
            btVector3 corners[3];
            grid.Corners(static_cast<int>(node), corners);
            listings_.push_back({TriangleShadow::Of(corners), static_cast<std::uint16_t>(member),
                                 static_cast<std::uint16_t>(node)});
        }
        entry = listing;
    }
}

void StaticRayGrid::Notice(const btCollisionObject& object) {
    if (object.getUserIndex2() == -1 && object.isStaticObject() && SectionGrid(object)) wanted_ = true;
}

void StaticRayGrid::Forget(const btCollisionObject& object) {
    const int member = object.getUserIndex2();
    if (member < 0 || static_cast<std::size_t>(member) >= members_.size()) return;
    if (members_[static_cast<std::size_t>(member)].object != &object) return;
    Clear();
    wanted_ = true;
}

StaticRayGrid::Recent& StaticRayGrid::RecentFor(const btVector3& from, const btVector3& to) {
    std::uint32_t hash = FloatBits(from.x()) * 0x9e3779b1u;
    hash = (hash ^ FloatBits(from.z())) * 0x85ebca77u;
    hash = (hash ^ FloatBits(to.y())) * 0xc2b2ae3du;
    return recent_[(hash ^ hash >> 16) % kRecentSegments];
}

bool StaticRayGrid::Collect(const btVector3& from, const btVector3& to, unsigned flags, btScalar reach) {
    hits_.clear();
    hitMembers_.clear();
    if (members_.empty()) return false;
    // Only a segment alike bit for bit, asked alike, is answered from memory.
    Recent& recent = RecentFor(from, to);
    if (recent.kept && recent.flags == flags && FloatBits(recent.reach) == FloatBits(reach) &&
        std::memcmp(recent.from.m_floats, from.m_floats, 3 * sizeof(btScalar)) == 0 &&
        std::memcmp(recent.to.m_floats, to.m_floats, 3 * sizeof(btScalar)) == 0) {
        from_ = recent.localFrom;
        to_ = recent.localTo;
        hits_.assign(recent.hits, recent.hits + recent.count);
        hitMembers_.assign(recent.members, recent.members + recent.count);
        return true;
    }
    // The same arithmetic as a section's own cast, so the segment is the same bit for bit.
    from_ = toLocal_ * from;
    to_ = toLocal_ * to;
    const btScalar shadow = std::fabs(to_.x() - from_.x()) + std::fabs(to_.z() - from_.z());
    const btScalar far = std::max({std::fabs(from_.x()), std::fabs(from_.z()), std::fabs(to_.x()), std::fabs(to_.z())});
    if (!(shadow <= MeshRayGrid::kCellSide && far < kFarthest)) return false;
    probe_.Aim(from_, to_, flags, reach, shadow);
    // The lattice cells under the segment's shadow (at most two by two). Every hit lies within
    // its triangle's grown shadow, which every cell under the hit lists.
    constexpr btScalar inverse = 1.0f / MeshRayGrid::kCellSide;
    const auto cellOf = [&](btScalar at) {  // floor, for |at| below kFarthest
        const btScalar cells = at * inverse;
        const int cell = static_cast<int>(cells);
        return static_cast<btScalar>(cell) > cells ? cell - 1 : cell;
    };
    const int x0 = std::max(cellOf(std::min(from_.x(), to_.x())), column0_);
    const int x1 = std::min(cellOf(std::max(from_.x(), to_.x())), column0_ + columns_ - 1);
    const int z0 = std::max(cellOf(std::min(from_.z(), to_.z())), row0_);
    const int z1 = std::min(cellOf(std::max(from_.z(), to_.z())), row0_ + rows_ - 1);
    for (int z = z0; z <= z1; ++z) {
        for (int x = x0; x <= x1; ++x) TestCell(x, z);
    }
    // By member, then in tree order, as each member's own grid hands them on.
    for (std::size_t i = 1; i < hits_.size(); ++i) {
        for (std::size_t j = i; j > 0; --j) {
            const bool before = hitMembers_[j] != hitMembers_[j - 1] ? hitMembers_[j] < hitMembers_[j - 1]
                                                                     : hits_[j].node < hits_[j - 1].node;
            if (!before) break;
            std::swap(hits_[j], hits_[j - 1]);
            std::swap(hitMembers_[j], hitMembers_[j - 1]);
        }
    }
    recent.kept = hits_.size() <= kRecentHits;
    if (recent.kept) {
        recent.from = from;
        recent.to = to;
        recent.localFrom = from_;
        recent.localTo = to_;
        recent.flags = flags;
        recent.reach = reach;
        recent.count = static_cast<std::uint32_t>(hits_.size());
        std::copy(hits_.begin(), hits_.end(), recent.hits);
        std::copy(hitMembers_.begin(), hitMembers_.end(), recent.members);
    }
    return true;
}

void StaticRayGrid::TestCell(int column, int row) {
    Probe& probe = probe_;
    const int x = column - column0_, z = row - row0_;
    const std::uint32_t slot = blockSlot_[static_cast<std::size_t>(z / kBlockSide) * static_cast<std::size_t>(blockColumns_) +
                                          static_cast<std::size_t>(x / kBlockSide)];
    if (slot == kNoBlock) return;
    const std::size_t cell =
        static_cast<std::size_t>(slot) * kBlockCells + static_cast<std::size_t>((z % kBlockSide) * kBlockSide + x % kBlockSide);
    for (std::uint32_t i = cellStart_[cell], end = cellStart_[cell + 1]; i < end; ++i) {
        const Listing& listing = listings_[entries_[i]];
        const int member = listing.member, node = listing.node;
        const Member& section = members_[static_cast<std::size_t>(member)];
        if (ShadowsApart(from_, to_, probe.point, probe.spread, listing.shadow, section.grow)) continue;
        const MeshRayGrid& grid = *section.grid;
        btVector3 corners[3];
        grid.Corners(node, corners);
        const btQuantizedBvhNode& leaf = grid.LeafNode(node);
        probe.processTriangle(corners, leaf.getPartId(), leaf.getTriangleIndex());
        if (!probe.reported) continue;
        probe.reported = false;
        GridHit hit = probe.hit;
        // Bullet's two leaf tests decide whether its walk of the section's tree meets this hit.
        if (!probe.leafTest.Reaches(grid.Tree(), leaf, hit.fraction, section.sure)) continue;
        hit.node = node;
        bool again = false;  // listed in an earlier cell too
        for (std::size_t h = 0; h < hits_.size() && !again; ++h) again = hitMembers_[h] == member && hits_[h].node == node;
        if (again) continue;
        hits_.push_back(hit);
        hitMembers_.push_back(member);
    }
}

}  // namespace gf::detail
