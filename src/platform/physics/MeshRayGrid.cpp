#include "platform/physics/MeshRayGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include <BulletCollision/CollisionShapes/btOptimizedBvh.h>

#include "platform/physics/RayLeafTests.h"

namespace gf::detail {
namespace {

/// Cells of a grid at most (a larger mesh gets larger cells).
constexpr btScalar kMaxCells = 16384;
/// Cells a triangle is listed in, about (a road triangle, long and thin, crosses many).
constexpr std::size_t kListedPerTriangle = 8;
/// Above this many entries per triangle the cells are doubled in size (huge triangles).
constexpr std::size_t kMaxEntriesPerTriangle = 24;

/// Meshes reaching farther from the origin than this (metres) keep Bullet's walk.
constexpr btScalar kFarthest = 1e6f;

/// Above this many triangles per listed cell, layers of triangles lie over each other and the
/// grid would test too many: Bullet's tree is kept for such a mesh.
constexpr std::size_t kMaxMeanPerCell = 48;

/// A triangle as the grid sees it: its leaf in the tree, its bounds and its shadow on the ground
/// plane, grown so that every point Bullet's triangle test accepts (it allows a point a
/// ten-thousandth of the triangle's size outside an edge) lies well inside, with room for rounding.
struct Leaf {
    /// An edge's normal on the ground plane and the triangle's extent along it.
    struct Edge {
        btScalar nx, nz, low, high;
    };
    MeshRayGrid::Index node;
    Edge edges[3];
    btScalar grow;
    btScalar minX, minY, minZ, maxX, maxY, maxZ;
};

Leaf LeafOf(int node, const btVector3 corners[3]) {
    Leaf leaf{};
    leaf.node = static_cast<MeshRayGrid::Index>(node);
    btScalar edge = 0, size = 0;
    for (int i = 0; i < 3; ++i) {
        const btVector3& p = corners[i];
        const btVector3& q = corners[(i + 1) % 3];
        edge = std::max(edge, (q - p).length());
        size = std::max({size, std::fabs(p.x()), std::fabs(p.y()), std::fabs(p.z())});
        Leaf::Edge& e = leaf.edges[i];
        e.nx = p.z() - q.z();
        e.nz = q.x() - p.x();
        e.low = BT_LARGE_FLOAT;
        e.high = -BT_LARGE_FLOAT;
        for (int k = 0; k < 3; ++k) {
            const btScalar d = e.nx * corners[k].x() + e.nz * corners[k].z();
            e.low = std::min(e.low, d);
            e.high = std::max(e.high, d);
        }
    }
    leaf.grow = 1e-3f * edge + 1e-2f + 1e-5f * size;
    btVector3 low = corners[0], high = corners[0];
    for (int i = 1; i < 3; ++i) {
        low.setMin(corners[i]);
        high.setMax(corners[i]);
    }
    leaf.minX = low.x() - leaf.grow;
    leaf.minY = low.y() - leaf.grow;
    leaf.minZ = low.z() - leaf.grow;
    leaf.maxX = high.x() + leaf.grow;
    leaf.maxY = high.y() + leaf.grow;
    leaf.maxZ = high.z() + leaf.grow;
    return leaf;
}

/// Whether the triangle's shadow on the ground plane, grown by its margin, meets the cell with
/// centre (cx, cz) and half side `half`: separated along no edge's normal (its bounds are
/// checked by the caller).
bool Meets(const Leaf& leaf, btScalar cx, btScalar cz, btScalar half) {
    const btScalar reach = half + leaf.grow;
    for (const Leaf::Edge& e : leaf.edges) {
        const btScalar centre = e.nx * cx + e.nz * cz, radius = (std::fabs(e.nx) + std::fabs(e.nz)) * reach;
        if (centre - radius > e.high || centre + radius < e.low) return false;
    }
    return true;
}

/// Narrows [t0, t1] to where from + t·delta lies within [low, high] on one axis.
bool Clip(btScalar from, btScalar delta, btScalar low, btScalar high, btScalar& t0, btScalar& t1) {
    if (delta == 0) return from >= low && from <= high;
    btScalar a = (low - from) / delta, b = (high - from) / delta;
    if (a > b) std::swap(a, b);
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
    return t0 <= t1;
}

}  // namespace

/// One query: Bullet's leaf tests for the segment, and the probe that collects hits from Bullet's
/// triangle test without shortening the ray.
struct MeshRayGrid::Ray : btTriangleRaycastCallback {
    Ray(const btTriangleRaycastCallback& report, std::vector<GridHit>& found)
        : btTriangleRaycastCallback(report.m_from, report.m_to, report.m_flags), leafTest(m_from, m_to),
          hits(found) {
        m_hitFraction = report.m_hitFraction;
    }

    btScalar reportHit(const btVector3& normal, btScalar fraction, int, int) override {
        reported = GridHit{fraction, normal, node};
        return m_hitFraction;
    }

    /// Keeps the hit just reported, once.
    void Keep() {
        for (const GridHit& hit : hits) {
            if (hit.node == reported->node) return;  // met again in a later cell
        }
        hits.push_back(*reported);
        nearest = std::min(nearest, reported->fraction);
    }

    LeafRayTest leafTest;
    std::vector<GridHit>& hits;
    std::optional<GridHit> reported;
    bool point = false;  ///< the segment's shadow on the ground plane is next to nothing (a wheel ray)
    int node = -1;
    btScalar nearest = std::numeric_limits<btScalar>::infinity();
};

std::unique_ptr<MeshRayGrid> MeshRayGrid::Build(btBvhTriangleMeshShape& shape, const btScalar* vertices,
                                                const int* indices, int triangles) {
    btOptimizedBvh* tree = shape.getOptimizedBvh();
    if (!tree || !tree->isQuantized() || triangles <= 0) return nullptr;
    const btQuantizedBvhNode* nodes = &tree->getQuantizedNodeArray()[0];
    const int count = nodes[0].isLeafNode() ? 1 : nodes[0].getEscapeIndex();
    if (static_cast<std::size_t>(count) > kMaxEntries) return nullptr;  // node numbers must fit an entry
    auto grid = std::unique_ptr<MeshRayGrid>(new MeshRayGrid());
    grid->tree_ = tree;
    grid->nodes_ = nodes;
    grid->vertices_ = vertices;
    grid->indices_ = indices;

    std::vector<Leaf> leaves;  // in tree order
    leaves.reserve(static_cast<std::size_t>(triangles));
    btScalar minX = BT_LARGE_FLOAT, minZ = BT_LARGE_FLOAT, maxX = -BT_LARGE_FLOAT, maxZ = -BT_LARGE_FLOAT;
    for (int n = 0; n < count; ++n) {
        if (!nodes[n].isLeafNode()) continue;
        btVector3 corners[3];
        const int* corner = indices + 3 * nodes[n].getTriangleIndex();
        for (int j = 0; j < 3; ++j) {
            const btScalar* v = vertices + 3 * corner[j];
            corners[j] = btVector3(v[0], v[1], v[2]);
        }
        leaves.push_back(LeafOf(n, corners));
        grid->grow_ = std::max(grid->grow_, leaves.back().grow);
        grid->minY_ = std::min(grid->minY_, leaves.back().minY);
        grid->maxY_ = std::max(grid->maxY_, leaves.back().maxY);
        minX = std::min(minX, leaves.back().minX);
        minZ = std::min(minZ, leaves.back().minZ);
        maxX = std::max(maxX, leaves.back().maxX);
        maxZ = std::max(maxZ, leaves.back().maxZ);
    }
    const btScalar width = maxX - minX, depth = maxZ - minZ;
    if (!(width < BT_LARGE_FLOAT && depth < BT_LARGE_FLOAT)) return nullptr;  // not finite
    if (!(std::max({std::fabs(minX), std::fabs(minZ), std::fabs(maxX), std::fabs(maxZ)}) < kFarthest)) return nullptr;
    // Calls `visit(cell)` for each cell a leaf meets.
    const auto forCells = [&grid](const Leaf& leaf, auto&& visit) {
        const auto cellOf = [&](btScalar at, btScalar origin, int side) {
            return std::clamp(static_cast<int>(std::floor((at - origin) * grid->inverseCell_)), 0, side - 1);
        };
        const int x0 = cellOf(leaf.minX, grid->minX_, grid->columns_), x1 = cellOf(leaf.maxX, grid->minX_, grid->columns_);
        const int z0 = cellOf(leaf.minZ, grid->minZ_, grid->rows_), z1 = cellOf(leaf.maxZ, grid->minZ_, grid->rows_);
        for (int z = z0; z <= z1; ++z) {
            for (int x = x0; x <= x1; ++x) {
                const btScalar cx = grid->minX_ + grid->cell_ * (static_cast<btScalar>(x) + 0.5f);
                const btScalar cz = grid->minZ_ + grid->cell_ * (static_cast<btScalar>(z) + 0.5f);
                if (Meets(leaf, cx, cz, 0.5f * grid->cell_))
                    visit(static_cast<std::size_t>(z) * static_cast<std::size_t>(grid->columns_) +
                          static_cast<std::size_t>(x));
            }
        }
    };
    // Each leaf's cells, leaf by leaf in tree order; cells twice as large while the lists grow
    // too long (huge triangles).
    std::vector<std::pair<std::uint32_t, Index>> listed;  // (cell, node)
    listed.reserve(kListedPerTriangle * leaves.size());
    for (btScalar cell = std::max(kCellSide, std::sqrt(width * depth / kMaxCells));; cell *= 2.0f) {
        // Cells on a lattice of the cell side through the origin, so grids of one cell side line
        // up; they reach past the grown triangles.
        grid->cell_ = cell;
        grid->inverseCell_ = 1.0f / cell;
        grid->originColumn_ = static_cast<int>(std::floor(minX / cell));
        grid->originRow_ = static_cast<int>(std::floor(minZ / cell));
        grid->minX_ = cell * static_cast<btScalar>(grid->originColumn_);
        grid->minZ_ = cell * static_cast<btScalar>(grid->originRow_);
        grid->columns_ = static_cast<int>(std::floor((maxX - grid->minX_) / cell)) + 1;
        grid->rows_ = static_cast<int>(std::floor((maxZ - grid->minZ_) / cell)) + 1;
        listed.clear();
        for (const Leaf& leaf : leaves) {
            forCells(leaf, [&](std::size_t c) { listed.emplace_back(static_cast<std::uint32_t>(c), leaf.node); });
        }
        if ((listed.size() <= kMaxEntriesPerTriangle * leaves.size() && listed.size() <= kMaxEntries) ||
            (grid->columns_ <= 2 && grid->rows_ <= 2))
            break;
    }
    if (listed.size() > kMaxEntries) return nullptr;
    // Counted per cell, then each cell's start moved past its entries while they are placed (in
    // tree order, so each list ascends), then back.
    const std::size_t cells = static_cast<std::size_t>(grid->columns_) * static_cast<std::size_t>(grid->rows_);
    std::vector<Index>& start = grid->cellStart_;
    start.assign(cells + 1, 0);
    for (const auto& [c, node] : listed) ++start[c + 1];
    std::size_t filled = 0;
    for (std::size_t c = 0; c < cells; ++c) {
        filled += start[c + 1] != 0;
        start[c + 1] = static_cast<Index>(start[c + 1] + start[c]);
    }
    if (listed.size() > kMaxMeanPerCell * filled) return nullptr;
    grid->entries_.resize(listed.size());
    for (const auto& [c, node] : listed) grid->entries_[start[c]++] = node;
    for (std::size_t c = cells; c > 0; --c) start[c] = start[c - 1];
    start[0] = 0;
    return grid;
}

void MeshRayGrid::TestCell(std::size_t cell, Ray& ray) const {
    for (std::size_t i = cellStart_[cell], end = cellStart_[cell + 1]; i < end; ++i) {
        const int n = static_cast<int>(entries_[i]);
        const btQuantizedBvhNode& leaf = nodes_[n];
        // First test of Bullet's walk at a leaf: the leaf's quantized box against the ray's.
        if (!ray.leafTest.BoxesMeet(*tree_, leaf)) continue;
        btVector3 corners[3];
        Corners(n, corners);
        if (ShadowsApart(ray.m_from, ray.m_to, ray.point, kPointShadow * cell_, TriangleShadow::Of(corners), grow_))
            continue;
        ray.node = n;
        ray.processTriangle(corners, leaf.getPartId(), leaf.getTriangleIndex());
        if (!ray.reported) continue;
        // Bullet's second leaf test, the ray against the leaf's box, decides whether its walk
        // would have met this hit at all (its ancestors' boxes hold the leaf's, so they pass).
        if (ray.leafTest.RayMeetsBox(*tree_, leaf)) ray.Keep();
        ray.reported.reset();
    }
}

bool MeshRayGrid::Raycast(btTriangleRaycastCallback& report, GridStop stop, std::vector<GridHit>& hits,
                          btScalar longest) const {
    hits.clear();
    const btVector3& from = report.m_from;
    const btScalar dx = report.m_to.x() - from.x(), dy = report.m_to.y() - from.y(), dz = report.m_to.z() - from.z();
    btScalar t0 = 0, t1 = 1;
    if (!Clip(from.x(), dx, minX_, minX_ + cell_ * static_cast<btScalar>(columns_), t0, t1) ||
        !Clip(from.z(), dz, minZ_, minZ_ + cell_ * static_cast<btScalar>(rows_), t0, t1))
        return true;
    // Over the grid the segment stays above or below every triangle: nothing to hit.
    const btScalar y0 = from.y() + dy * t0, y1 = from.y() + dy * t1, slack = 1e-3f + 1e-5f * std::fabs(dy);
    if (std::min(y0, y1) - slack > maxY_ || std::max(y0, y1) + slack < minY_) return true;
    if ((std::fabs(dx) + std::fabs(dz)) * (t1 - t0) * inverseCell_ > longest) return false;
    Ray ray(report, hits);
    ray.point = std::fabs(dx) + std::fabs(dz) <= kPointShadow * cell_;
    // Cell by cell along the segment's shadow on the ground plane, nearest first.
    int column = std::clamp(static_cast<int>(std::floor((from.x() + dx * t0 - minX_) * inverseCell_)), 0, columns_ - 1);
    int row = std::clamp(static_cast<int>(std::floor((from.z() + dz * t0 - minZ_) * inverseCell_)), 0, rows_ - 1);
    const btScalar perX = dx == 0 ? 0 : 1 / dx, perZ = dz == 0 ? 0 : 1 / dz;
    for (int steps = columns_ + rows_; steps > 0; --steps) {
        TestCell(static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(column),
                 ray);
        const btScalar nextX = dx == 0 ? t1 : (minX_ + cell_ * static_cast<btScalar>(column + (dx > 0)) - from.x()) * perX;
        const btScalar nextZ = dz == 0 ? t1 : (minZ_ + cell_ * static_cast<btScalar>(row + (dz > 0)) - from.z()) * perZ;
        const btScalar exit = std::min(std::min(nextX, nextZ), t1);
        // A triangle not yet listed is hit, if at all, beyond this cell: its reach is grown past
        // the cells it crosses.
        if (!hits.empty() && (stop == GridStop::AtFirst || (stop == GridStop::AtNearest && ray.nearest <= exit))) break;
        if (exit >= t1) break;
        if (nextX < nextZ) {
            column += dx > 0 ? 1 : -1;
        } else {
            row += dz > 0 ? 1 : -1;
        }
        if (column < 0 || column >= columns_ || row < 0 || row >= rows_) break;
    }
    // In tree order, through the same test Bullet's triangle callback makes before it reports.
    for (std::size_t i = 1; i < hits.size(); ++i) {
        for (std::size_t j = i; j > 0 && hits[j].node < hits[j - 1].node; --j) std::swap(hits[j], hits[j - 1]);
    }
    HandOn(hits.data(), hits.data() + hits.size(), report);
    return true;
}

GridMeshShape::GridMeshShape(btStridingMeshInterface* mesh, const btScalar* vertices, const int* indices,
                             int triangles, bool withGrid)
    : btBvhTriangleMeshShape(mesh, true) {
    if (withGrid) grid_ = MeshRayGrid::Build(*this, vertices, indices, triangles);
}

}  // namespace gf::detail
