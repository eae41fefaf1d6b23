#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

namespace gf::detail {

/// How far a grid ray query walks: to the cell that holds the nearest hit, to the first cell with
/// any hit, or through every cell (when every hit is wanted).
enum class GridStop { AtNearest, AtFirst, Never };

/// A hit of Bullet's own ray-triangle test, kept until the hits are handed on in tree order.
struct GridHit {
    btScalar fraction;
    btVector3 normal;
    int node;  ///< the triangle's leaf in the mesh's tree
};

/// A uniform grid over the ground plane (x, z) of a Bullet triangle mesh, for ray casts. Each cell
/// lists the triangles whose bounds (a little grown) reach into it, as leaves of the mesh's
/// quantized tree in the tree's order. A ray walks the cells it crosses, nearest first, and puts
/// each listed triangle through the same two tests Bullet's tree walk makes at a leaf (the leaf's
/// quantized box against the ray's, then the ray against the box) and then through Bullet's own
/// triangle test. The hits go to the caller's callback in the order Bullet's walk would meet them,
/// so every hit, tie and normal is the one Bullet reports; only the triangles far from the ray
/// are never looked at. A vertical wheel ray reads one cell.
class MeshRayGrid {
public:
    /// Cell offsets and entries (leaf node numbers) are this small: a mesh whose tree has more
    /// nodes keeps Bullet's walk.
    using Index = std::uint16_t;
    static constexpr std::size_t kMaxEntries = 65535;
    /// A grid over the shape's triangles (vertices: x, y, z per vertex; indices: three per
    /// triangle, as the shape reads them), or null when the shape has no quantized tree or its
    /// triangles are stacked too deep for a plane grid to help (then Bullet's walk serves).
    static std::unique_ptr<MeshRayGrid> Build(btBvhTriangleMeshShape& shape, const btScalar* vertices,
                                              const int* indices, int triangles);

    /// Casts `report`'s segment (m_from → m_to, in the mesh's frame), reporting hits nearer than
    /// its m_hitFraction exactly as btBvhTriangleMeshShape::performRaycast does; `hits` is a
    /// buffer the caller keeps. With AtFirst only whether there is a hit is Bullet's: the first
    /// hit found may be another triangle than the one Bullet's walk would meet first. False
    /// (nothing reported) for a ray whose shadow is longer than `longest` cells: over a long way
    /// Bullet's walk is quicker.
    bool Raycast(btTriangleRaycastCallback& report, GridStop stop, std::vector<GridHit>& hits,
                 btScalar longest = kLongestWalk) const;
    static constexpr btScalar kLongestWalk = 5.0f;
    /// The side of a cell: a few times a wheel's footprint, so the cell under a wheel lists the
    /// few triangles it can stand on (larger for a mesh too large or with too large triangles).
    static constexpr btScalar kCellSide = 1.5f;

    /// Hands `hits` (in tree order) on to `report` as Bullet's walk would: each one nearer than
    /// the report's m_hitFraction, which each report shortens.
    void HandOn(const GridHit* first, const GridHit* last, btTriangleRaycastCallback& report) const {
        report.m_hitFraction = HandOn(first, last, report.m_hitFraction, [&](const GridHit& hit, int part, int triangle) {
            return report.reportHit(hit.normal, hit.fraction, part, triangle);
        });
    }
    /// The same with the ray nearer than `reach` and `report(hit, part, triangle)` giving the
    /// new reach; returns the last.
    template <typename Report>
    btScalar HandOn(const GridHit* first, const GridHit* last, btScalar reach, Report&& report) const {
        for (const GridHit* hit = first; hit != last; ++hit) {
            if (hit->fraction < reach) {
                const btQuantizedBvhNode& leaf = nodes_[hit->node];
                reach = report(*hit, leaf.getPartId(), leaf.getTriangleIndex());
            }
        }
        return reach;
    }

    int Columns() const { return columns_; }
    int Rows() const { return rows_; }
    /// The corner of the first cell (y unused) and the side of a cell. Cells lie on a lattice of
    /// their side through the origin: the first cell is the lattice's (OriginColumn(), OriginRow()).
    btVector3 Origin() const { return {minX_, 0, minZ_}; }
    btScalar CellSize() const { return cell_; }
    int OriginColumn() const { return originColumn_; }
    int OriginRow() const { return originRow_; }
    /// Cell entries (a triangle listed in three cells counts three times).
    std::size_t Entries() const { return entries_.size(); }
    /// The leaves listed in a cell (columns × rows, row by row), ascending.
    const Index* CellBegin(std::size_t cell) const { return entries_.data() + cellStart_[cell]; }
    const Index* CellEnd(std::size_t cell) const { return entries_.data() + cellStart_[cell + 1]; }

    const btQuantizedBvh& Tree() const { return *tree_; }
    const btQuantizedBvhNode& LeafNode(int node) const { return nodes_[node]; }
    /// The corners of a leaf's triangle.
    void Corners(int node, btVector3 corners[3]) const {
        const int* corner = indices_ + 3 * nodes_[node].getTriangleIndex();
        for (int j = 0; j < 3; ++j) {
            const btScalar* v = vertices_ + 3 * corner[j];
            corners[j] = btVector3(v[0], v[1], v[2]);
        }
    }
    /// The largest margin of any triangle's reach past its bounds.
    btScalar Grow() const { return grow_; }


private:
    struct Ray;
    MeshRayGrid() = default;
    /// Puts the triangles listed in one cell through Bullet's leaf and triangle tests.
    void TestCell(std::size_t cell, Ray& ray) const;

    const btQuantizedBvh* tree_ = nullptr;
    const btQuantizedBvhNode* nodes_ = nullptr;
    const btScalar* vertices_ = nullptr;
    const int* indices_ = nullptr;
    btScalar minX_ = 0, minZ_ = 0, cell_ = 1, inverseCell_ = 1;
    int originColumn_ = 0, originRow_ = 0;
    btScalar grow_ = 0;  ///< the largest margin of any triangle's reach
    int columns_ = 0, rows_ = 0;
    std::vector<Index> cellStart_;  ///< columns × rows + 1 offsets into entries_, row by row
    std::vector<Index> entries_;    ///< leaf node numbers, ascending within a cell
    btScalar minY_ = BT_LARGE_FLOAT, maxY_ = -BT_LARGE_FLOAT;  ///< the height the grown triangles span
};

/// Bullet's triangle mesh shape with a ray grid over its triangles (none when the mesh is one
/// Bullet's tree serves better). The arrays must outlive the shape.
class GridMeshShape : public btBvhTriangleMeshShape {
public:
    GridMeshShape(btStridingMeshInterface* mesh, const btScalar* vertices, const int* indices, int triangles,
                  bool withGrid);
    const MeshRayGrid* RayGrid() const { return grid_.get(); }

private:
    std::unique_ptr<MeshRayGrid> grid_;
};

}  // namespace gf::detail
