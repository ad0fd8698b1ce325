// Wall placement along the paths, and the direction angle of the path rule.
#include "game/world/EntityPlacerBelongPath.h"

#include <algorithm>
#include <cmath>

#include "engine/ContactWorld.h"
#include "engine/FloatMath.h"
#include "engine/MathUtil.h"
#include "game/world/OuterWallCell.h"

namespace rw {

// Places one wall cell at evenly spaced points along each path, turned to the path's direction
// there, and shows or hides the whole set between levels. The first Init that finds a template
// builds the cells and keeps them in _allWalls; that Init and each later one then activate and
// initialise the stored cells. Reflesh resets and hides them, so it belongs between two Inits.
// Directions come from differences of nearby path points, with one-sided differences at the ends.
float EntityPlacerBelongPath::ToPathDeg2D(std::span<const Vec3> nodeControlPoints, float percent,
                                          float percentOffset) {
  const auto at = [&](float x) { return PathPointOnControlPoints(nodeControlPoints, x); };
  const float p = std::max(percent, 0.f);
  const float off = percentOffset;
  const bool atStart = MathUtil::Approximately(p, 0, off);
  const bool atEnd = MathUtil::Approximately(p, 1, off);
  Vec3 d;
  if ((atStart && off > 0) || (atEnd && off < 0)) {
    d = at(p + off) - at(p);
  } else if ((atStart && off < 0) || (atEnd && off > 0)) {
    // With p = 1 and an offset of 0.01 this is at(1) - at(0.99): it still faces increasing percent
    // but takes no sample beyond the last node.
    d = at(p) - at(p - off);
  } else {
    d = at(p + off) - at(p - off);
  }
  return FloatMath::Atan2(d.y, d.x);
}

void EntityPlacerBelongPath::OnCreate() {
  // When CheckInstance refuses this object it is neither kept across scenes nor tagged, and
  // _wallLayer stays -1.
  if (!CheckInstance()) return;
  Object().KeepAcrossScenes();
  Object().SetTag("WallPlacer");
  _wallLayer = ContactWorld::RegisterLayer("Wall");
}

void EntityPlacerBelongPath::Init() {
  // The flag is set only once a template exists, so an Init without one leaves creation to a later
  // call.
  if (!_hasFirstInited && _prefab) {
    _hasFirstInited = true;
    // The step divides by the cell count, not the count minus one: 3 cells sit at 0, 1/3 and 2/3.
    // On a closed path, percent 1 is the first node again, so no cell lands on top of the first.
    const float step = 1.f / static_cast<float>(_entityNums);
    for (const ScenePath& path : _path) {
      const std::span<const Vec3> nodes = path.Nodes();
      for (int j = 0; j < _entityNums; ++j) {
        OuterWallCell& cell = _prefab(GetWorld(), &GetTransform());
        const float p = static_cast<float>(j) * step;
        const Vec3 position = PathPoint(nodes, p);
        const float off = _percentOffset;
        Vec3 d;
        if (j == 0) {
          d = PathPoint(nodes, p + off) - position;
        } else if (j == _entityNums - 1) {
          d = position - PathPoint(nodes, p - off);
        } else {
          d = PathPoint(nodes, p + off) - PathPoint(nodes, p - off);
        }
        cell.GetTransform().SetPosition(position);
        cell.GetTransform().SetRotationZ(FloatMath::Atan2(d.y, d.x) * kRad2Deg);
        _allWalls.push_back(&cell);
      }
    }
  }
  // This runs for new and reused cells alike; activation undoes the hiding done by Reflesh.
  for (OuterWallCell* cell : _allWalls) {
    cell->Object().SetActive(true);
    cell->Init();
  }
}

// The ring survives into the scenes between levels, where it must not show.
void EntityPlacerBelongPath::Reflesh() {
  for (OuterWallCell* cell : _allWalls) {
    cell->Reflesh();
    cell->Object().SetActive(false);
  }
}

OuterWallCell* EntityPlacerBelongPath::GetWall(const SceneObject& go) const {
  // Compares addresses, so only the cell's own scene object matches, not a child such as its bomb.
  for (OuterWallCell* cell : _allWalls)
    if (&cell->Object() == &go) return cell;
  return nullptr;
}

}  // namespace rw
