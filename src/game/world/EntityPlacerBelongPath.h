// The wall placer: makes the ring's cells along the wall paths once, keeps them across scene
// loads, and re-initialises them for every level. Also holds the path rule's direction angle.
#pragma once

#include <functional>
#include <span>
#include <vector>

#include "engine/Vector.h"
#include "game/controller/SceneSingleton.h"
#include "game/world/ScenePath.h"

namespace rw {

class OuterWallCell;

class EntityPlacerBelongPath : public SceneSingleton<EntityPlacerBelongPath> {
 public:
  // The wall-cell template: builds one cell under `parent`.
  using Template = std::function<OuterWallCell&(World&, Transform* parent)>;

  // Direction of the path at `percent`, in radians, from two points `percentOffset` apart: a
  // positive offset faces increasing percent, a negative one the other way. Within |offset| of
  // either end a one-sided difference keeps both samples on the path. Negative percents count as 0.
  static float ToPathDeg2D(std::span<const Vec3> nodeControlPoints, float percent, float percentOffset);

  // Scene data.
  Template _prefab;
  std::vector<ScenePath> _path;
  int _entityNums = 3;
  float _percentOffset = 1e-4f;

  // Creates the cells the first time, then initialises every cell.
  void Init();
  // Resets every cell and hides the ring until the next Init.
  void Reflesh();
  // The cell whose scene object is `go`, or null.
  OuterWallCell* GetWall(const SceneObject& go) const;
  const std::vector<OuterWallCell*>& AllWalls() const { return _allWalls; }
  int WallLayer() const { return _wallLayer; }

 protected:
  void OnCreate() override;

 private:
  std::vector<OuterWallCell*> _allWalls;
  bool _hasFirstInited = false;
  int _wallLayer = -1;
};

}  // namespace rw
