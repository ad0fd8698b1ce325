// The runner as the wall cells see it: whose facing a cell's decay mark follows, whose cue player
// sounds the cell, and who dies on a decayed cell. The player implements it, above this layer.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"

namespace rw {

class CuePlayer;
class OuterWallCell;
class Transform;

class IWallRunner {
 public:
  virtual ~IWallRunner() = default;
  virtual Transform& RunnerTransform() = 0;
  virtual CuePlayer& GetCuePlayer() = 0;
  virtual void DeadByWallDecayed(OuterWallCell* deadWall) = 0;
};

// The runner as a wall cell holds it: the cells survive scene loads and the runner does not, so
// the reference resolves to null once the runner's component is gone.
class WallRunnerRef {
 public:
  WallRunnerRef() = default;
  WallRunnerRef(IWallRunner* runner) : _runner(runner), _alive(dynamic_cast<Component*>(runner)) {}  // NOLINT
  IWallRunner* Get() const { return _alive ? _runner : nullptr; }
  IWallRunner* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }

 private:
  IWallRunner* _runner = nullptr;
  Handle<Component> _alive;
};

}  // namespace rw
